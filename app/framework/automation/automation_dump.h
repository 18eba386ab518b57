// The automation dump: what the program shows, as JSON, for tests to read.
//
// The dump is an array of the top-level windows of the calling thread, visible or hidden,
// that belong to the framework (TWinControl::FromHandle), and of the system's dialogs (window
// class #32770, as message boxes are) with their child windows as plain windows. Every
// element is an object:
//
//     class     ClassName() of the control, or the window class of a plain window
//     name      the component name ("" for a plain window)
//     text      the caption or text
//     bounds    [left, top, width, height]: screen coordinates for top-level windows, the
//               parent's client coordinates for the others
//     visible   the control's own visibility (the window's WS_VISIBLE when it has one)
//     enabled   the window's own enabled state (a window a modal loop disabled is false)
//     focused   whether the window has the keyboard focus
//     topmost   top-level windows only
//     clientOrigin  top-level windows only: [x, y], the client area's top-left on the screen
//     checked, itemIndex, items, position
//               where the class publishes Checked, ItemIndex, Items, Position: the values
//               as booleans, numbers and a list of strings
//     ...       the keys of the dump extensions (below), in the order they were added
//     children  windowed controls and plain windows: the same objects, from the back of the
//               z-order to the front (the last is drawn on top). A control's windowless
//               children come first, in the order it paints them, and its child windows
//               after them in the window manager's order. Child windows that a system class
//               makes for itself (a combo box's edit) are not listed.
//
// Top-level windows are also listed from the back to the front. Text is UTF-8; the JSON
// escapes quotes, backslashes and control characters.
//
// Top-level windows of a class named through AddDumpedWindowClass (windows that layers above
// the framework make for themselves, such as the skin's glow around a control) are listed
// too, while they are shown, with four keys only:
//
//     class     the name the layer gave for their class ("glow")
//     name      ""
//     bounds    [left, top, width, height] on the screen
//     visible   true
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>
#include <windows.h>

namespace kalvo {

class TControl;

// The keys an extension writes into one object of the dump. A key the object already has
// (one of the dump's own or one written before) raises std::logic_error, which fails the dump.
class TDumpValues {
public:
    virtual ~TDumpValues() = default;
    virtual void String(std::string_view key, std::string_view utf8) = 0;
    virtual void Integer(std::string_view key, long long value) = 0;
    virtual void Boolean(std::string_view key, bool value) = 0;
};

// A control's object: the same keys, and objects one level deep whose keys `fill` writes.
class TDumpKeys : public TDumpValues {
public:
    virtual void Object(std::string_view key,
                        const std::function<void(TDumpValues& object)>& fill) = 0;
};

// Adds keys to the objects of controls, for the layers above the framework that know more
// about a control than the framework does. The dump calls every extension for every control,
// after its own keys and before "children"; an extension writes nothing for a control it has
// nothing to say about. What it raises fails the dump.
using TDumpExtension = std::function<void(TControl& control, TDumpKeys& keys)>;

// Returns the number RemoveDumpExtension takes.
int AddDumpExtension(TDumpExtension extension);
void RemoveDumpExtension(int id);

// Lists the shown top-level windows of the window class `window_class` (compared without
// regard to case, as the system compares class names) as entries of the class `dump_class`.
// Naming a window class again replaces its dump class.
void AddDumpedWindowClass(std::wstring window_class, std::string dump_class);
void RemoveDumpedWindowClass(const std::wstring& window_class);

std::string DumpWindowsJson();

// The top-level windows of the calling thread, from the front of the z-order to the back.
std::vector<HWND> ThreadWindows();
// One control with its children, as it appears in the dump (not as a top-level window).
std::string DumpControlJson(TControl& control);

} // namespace kalvo
