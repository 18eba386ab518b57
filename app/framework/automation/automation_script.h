// Automation scripts: the text that drives the program the way a user would, for tests of the
// real program. This part only reads the text; automation_runner.h runs it.
//
// One command per line; blank lines and lines whose first non-blank character is '#' are
// ignored. Arguments are separated by blanks (spaces or tabs) and may be written in double
// quotes to contain blanks, with the escapes \" \\ and \n. The file is UTF-8; a byte order
// mark at its start is skipped; lines end with LF or CR LF.
//
//     click NAME                   a left click at the centre of the control
//     hover NAME                   the mouse pointer moves to the centre of the control
//     unhover                      the mouse pointer moves off every window of the program
//     mouse-down NAME              the left button goes down at the centre of the control
//     mouse-up NAME                the left button goes up at the centre of the control
//     type NAME TEXT               focus the control's window, then one character per UTF-16 unit
//     key KEY                      a key with optional modifiers: Enter, Shift+Tab, Alt+F4, A
//     pick NAME INDEX              choose entry INDEX (from 0) of a combo box or list box
//     wait-idle                    until no input, paint or posted message is waiting
//     sleep MS                     let the program run for MS milliseconds
//     dump FILE.json               every window of the program, as JSON
//     screenshot FILE.png [NAME]   the active window, or the named control or form
//         [--frames N --interval MS]  N pictures MS ms apart: FILE-000.png, FILE-001.png...
//     expect NAME.PROPERTY = VALUE a published property (or Focused, Showing) read as text
//     set NAME.PROPERTY VALUE      assign a published property through its setter
//     quit                         end with success: the program closes
//
// NAME is a component name, optionally qualified by its form's name: FORM.NAME. In expect, the
// text after '=' (without surrounding blanks) is the VALUE exactly as written, compared with
// the notation of form definitions: 42, true, "text" (quotes and escapes included), alClient,
// [akLeft, akTop].
//
// In set, NAME.PROPERTY is resolved as in expect, when the step runs, and the rest of the line
// is one value in the notation of form definitions (42, -5, "text", alClient, [akLeft, akTop],
// strings { "a" "b" }), read by the definition parser when the script is read; a value it
// does not take fails there. A boolean property also takes true and false in any case (True,
// FALSE). The value goes through the property's setter, as when a form is read; a component
// property names another component of the same form; events cannot be set. A read-only
// property, or a value the setter refuses, fails the step. The next step waits until the
// messages the change posted have been handled, as after input.
//
// hover and unhover move the system's pointer, as the user's mouse does, and the program
// receives the motion as real input: the control under the pointer hears the mouse enter, the
// one it left hears it leave (a control with a window of its own through the window's
// mouse tracking, a windowless one through its parent). The step ends once the move has been
// handled and the windows the pointer left have heard of it. unhover takes the pointer to a
// corner of the screen that no window of the program covers.
//
// mouse-down and mouse-up are the two halves of click: the pointer moves to the control's
// centre first (as hover moves it), then the button message goes to the window under it, or
// to the window that captured the mouse (a button pressed on one control and released on
// another goes where the system would send it). A press and a release on the same control
// make one click, with any steps between them (a screenshot of the pressed look).
//
// screenshot with --frames N (1 to 1000) and --interval MS (1 to 60000) takes N pictures
// MS milliseconds apart, named FILE-000.png, FILE-001.png, ... where FILE is the given name
// without its ".png". The program runs normally between them (its timers and animations go
// on); the times are as exact as the system's timer, so a frame may come a little late. The
// step ends when the last picture has been written. The two options go together, anywhere
// after the command (an argument that starts with -- is taken for an option).
//
// KEY names a key, not a character: Enter, Escape, Tab, Space, Backspace, Delete, Insert,
// Home, End, PageUp, PageDown, Up, Down, Left, Right, F1 to F12, a letter or a digit, each
// optionally preceded by Shift+, Ctrl+ and Alt+ (in any order). Names are not case-sensitive;
// `key a` and `key A` press the same key (Shift+A gives a capital letter).
#pragma once

#include "app/framework/forms/form_definition.h"

#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace kalvo {

enum TScriptCommand : std::uint8_t {
    scClick,
    scHover,
    scUnhover,
    scMouseDown,
    scMouseUp,
    scType,
    scKey,
    scPick,
    scWaitIdle,
    scSleep,
    scDump,
    scScreenshot,
    scExpect,
    scSet,
    scQuit
};

// A key of the keyboard and the modifiers held while it is pressed.
struct TKeyStroke {
    std::uint16_t VirtualKey = 0; // the Windows virtual-key code
    bool Extended = false;        // a key of the extended block (arrows, Home, End, ...)
    bool Shift = false;
    bool Ctrl = false;
    bool Alt = false;
};

struct TScriptStep {
    TScriptCommand Command = scQuit;
    int Line = 0;
    std::string Source; // the line as written, without surrounding blanks
    // click, hover, mouse-down, mouse-up, type, pick, screenshot: the control (NAME or
    // FORM.NAME; empty for a screenshot of the active window). expect, set: the whole dotted
    // path of the property, resolved when it runs, since FORM.NAME.Font.Name and
    // NAME.Font.Name cannot be told apart by the text alone.
    std::string Target;
    // type: the text (UTF-8); dump, screenshot: the file name; expect: the expected value;
    // set: the value as written.
    std::string Text;
    TFormValue Value;        // set: the value as read
    std::int64_t Number = 0; // pick: the index; sleep: milliseconds
    TKeyStroke Key;          // key
    // screenshot: the number of pictures of --frames (0 without it: one picture, FILE.png)
    // and the milliseconds of --interval between them.
    int Frames = 0;
    int IntervalMs = 0;
};

struct TAutomationScript {
    std::vector<TScriptStep> Steps;
    int LineCount = 0; // lines in the file: where "ended without quit" is reported
};

class EAutomationScriptError : public std::runtime_error {
public:
    EAutomationScriptError(int line, const std::string& reason);
    int Line() const { return line_; }
    const std::string& Reason() const { return reason_; }

private:
    int line_;
    std::string reason_;
};

// Reads a whole script; the first line that breaks the rules raises EAutomationScriptError
// with its line number.
TAutomationScript ParseAutomationScript(std::string_view text);

// A key description as in the script (Shift+Tab); raises std::invalid_argument otherwise.
TKeyStroke ParseKeyStroke(std::string_view text);

} // namespace kalvo
