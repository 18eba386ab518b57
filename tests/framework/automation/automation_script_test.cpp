/*
 * Tests the reader of automation scripts and key names. ParseAutomationScript turns script text
 * into a TAutomationScript whose Steps each carry a command, its line, and the target, text,
 * number, key, frame options or parsed form value that the command takes. ParseKeyStroke turns a
 * key name with modifiers into a TKeyStroke. Each test feeds literal scripts and compares every
 * step, field by field, with a table of expected values. For bad input the tests catch
 * EAutomationScriptError and check its line, part of its reason, and the "line: reason" form of
 * what(); the tests share no state.
 */
#include "app/framework/automation/automation_script.h"

#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>
#include <windows.h>

namespace kalvo {
namespace {

// Comments, blank lines, leading blanks, tabs and CRLF endings produce no steps, but every
// physical line is counted, so the script has 15 lines and 12 steps.
TEST(AutomationScript, ReadsEveryCommandWithItsLineAndArguments) {
    const TAutomationScript script =
        ParseAutomationScript("\xEF\xBB\xBF# a comment\r\n"
                              "\n"
                              "   click Main.Ok\r\n"
                              "\t# an indented comment\n"
                              "type Name \"J\xC3\xBCrgen \\\"Q\\\" \\\\ x\\ny\"\n"
                              "key Shift+Tab\n"
                              "pick Choices 2\n"
                              "wait-idle\n"
                              "sleep 250\n"
                              "dump \"out dir/windows.json\"\n"
                              "screenshot shot.png\n"
                              "screenshot part.png Main.Logo\n"
                              "expect Main.Edit.Font.Name =   \"Tahoma, \\\"bold\\\"\"  \n"
                              "expect Button1.Anchors=[akLeft, akTop]\n"
                              "quit\n");
    // Of the 15 lines, the comment, the blank line and the indented comment are skipped, which
    // leaves 12 steps; the ASSERT also keeps the indexing below within range.
    ASSERT_EQ(script.Steps.size(), 12u);
    EXPECT_EQ(script.LineCount, 15);

    struct Expected {
        TScriptCommand command;
        int line;
        const char* target;
        const char* text;
        std::int64_t number;
    };
    const Expected expected[] = {
        {scClick, 3, "Main.Ok", "", 0},
        {scType, 5, "Name", "J\xC3\xBCrgen \"Q\" \\ x\ny", 0},
        {scKey, 6, "", "", 0},
        {scPick, 7, "Choices", "", 2},
        {scWaitIdle, 8, "", "", 0},
        {scSleep, 9, "", "", 250},
        {scDump, 10, "", "out dir/windows.json", 0},
        {scScreenshot, 11, "", "shot.png", 0},
        {scScreenshot, 12, "Main.Logo", "part.png", 0},
        {scExpect, 13, "Main.Edit.Font.Name", "\"Tahoma, \\\"bold\\\"\"", 0},
        {scExpect, 14, "Button1.Anchors", "[akLeft, akTop]", 0},
        {scQuit, 15, "", "", 0},
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TScriptStep& step = script.Steps[i];
        // Each failure then names the command line that produced the step.
        SCOPED_TRACE(step.Source);
        EXPECT_EQ(step.Command, expected[i].command);
        EXPECT_EQ(step.Line, expected[i].line);
        EXPECT_EQ(step.Target, expected[i].target);
        EXPECT_EQ(step.Text, expected[i].text);
        EXPECT_EQ(step.Number, expected[i].number);
    }
    // Source is the command line without its leading blanks and its CRLF ending.
    EXPECT_EQ(script.Steps[0].Source, "click Main.Ok");
    // Shift+Tab becomes the Tab virtual key with only the Shift flag set.
    EXPECT_EQ(script.Steps[2].Key.VirtualKey, VK_TAB);
    EXPECT_TRUE(script.Steps[2].Key.Shift);
    EXPECT_FALSE(script.Steps[2].Key.Alt);
}

// The pointer commands and screenshots of several frames, whose options may stand before or
// after the control's name.
TEST(AutomationScript, ReadsPointerCommandsAndFrameOptions) {
    // Arguments may be separated by a tab, as in mouse-up, and screenshot options may come before
    // or after the control name. 1000 frames and 60000 ms are accepted as the upper limits; the
    // error test shows that 1001 and 60001 are refused.
    const TAutomationScript script =
        ParseAutomationScript("hover Main.Speed\n"
                              "unhover\n"
                              "mouse-down Speed\n"
                              "mouse-up\tMain.Go\n"
                              "screenshot x.png --frames 3 --interval 30\n"
                              "screenshot \"a b.png\" Main.Speed --interval 1000 --frames 12\n"
                              "screenshot fade.png --frames 1000 --interval 60000 Main\n"
                              "screenshot one.png Main\n");
    struct Expected {
        TScriptCommand command;
        const char* target;
        const char* text;
        int frames;
        int interval;
    };
    // Without --frames and --interval, a screenshot keeps Frames and IntervalMs at 0.
    const Expected expected[] = {
        {scHover, "Main.Speed", "", 0, 0},
        {scUnhover, "", "", 0, 0},
        {scMouseDown, "Speed", "", 0, 0},
        {scMouseUp, "Main.Go", "", 0, 0},
        {scScreenshot, "", "x.png", 3, 30},
        {scScreenshot, "Main.Speed", "a b.png", 12, 1000},
        {scScreenshot, "Main", "fade.png", 1000, 60000},
        {scScreenshot, "Main", "one.png", 0, 0},
    };
    ASSERT_EQ(script.Steps.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const TScriptStep& step = script.Steps[i];
        SCOPED_TRACE(step.Source);
        // With no blank or comment lines, step i sits on line i + 1.
        EXPECT_EQ(step.Line, int(i + 1));
        EXPECT_EQ(step.Command, expected[i].command);
        EXPECT_EQ(step.Target, expected[i].target);
        EXPECT_EQ(step.Text, expected[i].text);
        EXPECT_EQ(step.Frames, expected[i].frames);
        EXPECT_EQ(step.IntervalMs, expected[i].interval);
    }
}

// Builds an expected value with every field given, so only the field relevant to the kind carries
// data; the wrappers below fill that one field and leave the rest empty.
TFormValue Value(TFormValueKind kind, std::int64_t integer, bool boolean, std::string text,
                 std::vector<std::string> list = {}) {
    TFormValue value;
    value.Kind = kind;
    value.Integer = integer;
    value.Boolean = boolean;
    value.Text = std::move(text);
    value.List = std::move(list);
    return value;
}
// For fvInteger values, such as 0x1F read as 31.
TFormValue Integer(std::int64_t number) {
    return Value(fvInteger, number, false, "");
}
TFormValue Boolean(bool on) {
    return Value(fvBoolean, 0, on, "");
}
// For the kinds that hold text: fvString, after quotes and escapes are undone, and fvIdentifier,
// the bare name.
TFormValue Text(TFormValueKind kind, std::string text) {
    return Value(kind, 0, false, std::move(text));
}
// For fvSet items and fvStrings entries.
TFormValue List(TFormValueKind kind, std::vector<std::string> list) {
    return Value(kind, 0, false, "", std::move(list));
}

// set keeps the value as written and reads it as a form definition does; the value's line is
// the script's.
TEST(AutomationScript, ReadsSetValuesInTheNotationOfDefinitions) {
    struct Case {
        const char* line;
        const char* target;
        const char* text;
        TFormValue value;
    };
    // A value is read as a form definition reads it. Hex 0x1F gives 31. Only lower-case true and
    // false are booleans, while False stays an identifier. Adjacent quoted strings join, so "one "
    // "two" gives "one two". Brackets give a set and strings { } a list. Text keeps the value as
    // written, with only trailing blanks removed.
    const Case cases[] = {
        {"set sSkinManager1.HueOffset 120", "sSkinManager1.HueOffset", "120", Integer(120)},
        {"set Main.Go.Left\t-5", "Main.Go.Left", "-5", Integer(-5)},
        {"set Go.Tag 0x1F", "Go.Tag", "0x1F", Integer(31)},
        {"set Go.Enabled false", "Go.Enabled", "false", Boolean(false)},
        {"set Go.Visible true", "Go.Visible", "true", Boolean(true)},
        // Booleans in other cases are names here; the runner reads them for boolean properties.
        {"set sSkinManager1.Active False", "sSkinManager1.Active", "False",
         Text(fvIdentifier, "False")},
        {"set sLabel1.Caption   \"Hello, \\\"you\\\"\"  ", "sLabel1.Caption",
         "\"Hello, \\\"you\\\"\"", Text(fvString, "Hello, \"you\"")},
        {"set Go.Caption \"one \" \"two\"", "Go.Caption", "\"one \" \"two\"",
         Text(fvString, "one two")},
        {"set Go.Font.Name \"Tahoma\"", "Go.Font.Name", "\"Tahoma\"", Text(fvString, "Tahoma")},
        {"set Go.Align alClient", "Go.Align", "alClient", Text(fvIdentifier, "alClient")},
        {"set Go.Anchors [akLeft, akTop]", "Go.Anchors", "[akLeft, akTop]",
         List(fvSet, {"akLeft", "akTop"})},
        {"set Go.Anchors []", "Go.Anchors", "[]", List(fvSet, {})},
        {"set Memo.Lines strings { \"a\" \"b c\" }", "Memo.Lines", "strings { \"a\" \"b c\" }",
         List(fvStrings, {"a", "b c"})},
    };
    std::string text;
    for (const Case& c : cases)
        text += std::string(c.line) + "\n\n";
    const TAutomationScript script = ParseAutomationScript(text);
    // Guards the indexing into Steps below, since one step is expected per case.
    ASSERT_EQ(script.Steps.size(), std::size(cases));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        const TScriptStep& step = script.Steps[i];
        SCOPED_TRACE(c.line);
        EXPECT_EQ(step.Command, scSet);
        EXPECT_EQ(step.Line, int(2 * i + 1));
        EXPECT_EQ(step.Target, c.target);
        EXPECT_EQ(step.Text, c.text);
        // On a mismatch, the message prints the parsed kind, integer, text and list size, so the
        // difference can be seen.
        EXPECT_TRUE(SameFormContent(step.Value, c.value))
            << "kind " << step.Value.Kind << ", integer " << step.Value.Integer << ", text "
            << step.Value.Text << ", " << step.Value.List.size() << " in the list";
        // The value's own Line is the script line of the set command; the expected values leave it
        // unset, so it is checked here instead.
        EXPECT_EQ(step.Value.Line, step.Line);
    }
}

TEST(AutomationScript, NamesKeysWithModifiers) {
    struct Case {
        const char* text;
        UINT virtual_key;
        bool extended, shift, ctrl, alt;
    };
    // Names ignore case ("escape", "ctrl+shift+End"). A letter maps to its upper-case character
    // code, so q gives 'Q', and a digit maps to its own character. End, Up and Home are marked
    // extended, while Enter, Space and the F keys are not.
    const Case cases[] = {
        {"Enter", VK_RETURN, false, false, false, false},
        {"escape", VK_ESCAPE, false, false, false, false},
        {"Alt+F4", VK_F4, false, false, false, true},
        {"ctrl+shift+End", VK_END, true, true, true, false},
        {"Up", VK_UP, true, false, false, false},
        {"Home", VK_HOME, true, false, false, false},
        {"Space", VK_SPACE, false, false, false, false},
        {"q", 'Q', false, false, false, false},
        {"Shift+Q", 'Q', false, true, false, false},
        {"7", '7', false, false, false, false},
        {"F12", VK_F12, false, false, false, false},
    };
    for (const Case& c : cases) {
        const TKeyStroke stroke = ParseKeyStroke(c.text);
        EXPECT_EQ(stroke.VirtualKey, c.virtual_key) << c.text;
        EXPECT_EQ(stroke.Extended, c.extended) << c.text;
        EXPECT_EQ(stroke.Shift, c.shift) << c.text;
        EXPECT_EQ(stroke.Ctrl, c.ctrl) << c.text;
        EXPECT_EQ(stroke.Alt, c.alt) << c.text;
    }
    // Refused: an empty name, an unknown name, an F key outside F1 to F12 or written with a
    // leading zero, a '+' with no key after it, an unknown or repeated modifier, two letters, a
    // lone '+', and a modifier with no key.
    for (const char* bad : {"", "Enterr", "F13", "F0", "F01", "Shift+", "Meta+A", "Alt+Alt+F4",
                            "AB", "+", "Shift+Shift"})
        EXPECT_THROW(ParseKeyStroke(bad), std::invalid_argument) << bad;
}

TEST(AutomationScript, ErrorsNameTheLine) {
    struct Case {
        const char* script;
        int line;
        const char* reason; // a part of the reason
    };
    // Only part of each reason is given. Among the set cases, a value followed by trailing text
    // such as a comment, a brace or a second value is "not a value", while a value followed by a
    // whole object or another property is "not one value". The last two scripts hold byte
    // sequences that are not valid UTF-8 inside quoted text.
    const Case cases[] = {
        {"quit\nclik Ok\n", 2, "unknown command 'clik'"},
        {"# x\n\nclick\n", 3, "click takes NAME"},
        {"click A B\n", 1, "click takes NAME"},
        {"click 1abc\n", 1, "not a control name"},
        {"click A.B.C\n", 1, "not a control name"},
        {"type Edit\n", 1, "type takes NAME TEXT"},
        {"type Edit \"open\n", 1, "no closing quote"},
        {"type Edit \"a\\tb\"\n", 1, "unknown escape \\t"},
        {"type Edit \"a\"b\n", 1, "a blank must follow the closing quote"},
        {"type Edit a\"b\n", 1, "a quote inside an argument"},
        {"key\n", 1, "key takes KEY"},
        {"\n\nkey Ctrl+Entr\n", 3, "unknown key 'Entr'"},
        {"pick List -1\n", 1, "INDEX must be a whole number"},
        {"pick List 2x\n", 1, "INDEX must be a whole number"},
        {"sleep\n", 1, "sleep takes MS"},
        {"sleep 99999999\n", 1, "at most"},
        {"wait-idle now\n", 1, "wait-idle takes no arguments"},
        {"dump\n", 1, "dump takes FILE.json"},
        {"dump \"\"\n", 1, "needs a file name"},
        {"screenshot a.png B c\n", 1, "screenshot takes FILE.png [NAME]"},
        {"quit\nscreenshot a.png --frames\n", 2, "--frames needs a number: --frames N"},
        {"screenshot a.png --frames --interval 30\n", 1, "--frames needs a number"},
        {"screenshot a.png --frames 0 --interval 30\n", 1,
         "--frames takes a number of pictures from 1 to 1000, not '0'"},
        {"screenshot a.png --frames 1001 --interval 30\n", 1, "from 1 to 1000, not '1001'"},
        {"screenshot a.png --frames -2 --interval 30\n", 1, "not '-2'"},
        {"screenshot a.png --frames 3x --interval 30\n", 1, "not '3x'"},
        {"screenshot a.png --frames 3 --interval 0\n", 1,
         "--interval takes milliseconds from 1 to 60000, not '0'"},
        {"screenshot a.png --frames 3 --interval 60001\n", 1, "not '60001'"},
        {"screenshot a.png --frames 3\n", 1, "--frames needs --interval MS as well"},
        {"screenshot a.png --interval 30\n", 1, "--interval needs --frames N as well"},
        {"screenshot a.png --frames 3 --interval 30 --frames 4\n", 1, "--frames is given twice"},
        {"\n\nscreenshot a.png --fps 30\n", 3,
         "unknown option '--fps' (screenshot takes --frames N and --interval MS)"},
        {"screenshot --frames 3 --interval 30\n", 1,
         "screenshot takes FILE.png [NAME] [--frames N --interval MS]"},
        {"screenshot a.png B c --frames 3 --interval 30\n", 1, "screenshot takes FILE.png"},
        {"screenshot a.png 1B --frames 3 --interval 30\n", 1, "not a control name"},
        {"hover\n", 1, "hover takes NAME"},
        {"hover A B\n", 1, "hover takes NAME"},
        {"hover A.B.C\n", 1, "not a control name"},
        {"unhover A\n", 1, "unhover takes no arguments"},
        {"click A\nmouse-down\n", 2, "mouse-down takes NAME"},
        {"mouse-up A B\n", 1, "mouse-up takes NAME"},
        {"mouse-up 9\n", 1, "not a control name"},
        {"mouse-move A\n", 1, "unknown command 'mouse-move'"},
        {"expect Button1.Caption\n", 1, "expect takes NAME.PROPERTY = VALUE"},
        {"expect Button1 = 1\n", 1, "is not NAME.PROPERTY"},
        {"expect Button1.Caption =\n", 1, "needs a value"},
        {"expect A B.C = 1\n", 1, "is not NAME.PROPERTY"},
        {"set\n", 1, "set takes NAME.PROPERTY VALUE"},
        {"quit\nset Go.Caption\n", 2, "set takes NAME.PROPERTY VALUE"},
        {"set Go.Caption   \t\n", 1, "set takes NAME.PROPERTY VALUE"},
        {"set Go 1\n", 1, "'Go' is not NAME.PROPERTY"},
        {"set Go. 1\n", 1, "'Go.' is not NAME.PROPERTY"},
        {"set Go.Left 1 2\n", 1, "'1 2' is not a value"},
        {"set Go.Left 12abc\n", 1, "'12abc' is not a value"},
        {"set Go.Caption \"open\n", 1, "'\"open' is not a value"},
        {"set Go.Left = 5\n", 1, "'= 5' is not a value"},
        {"set Go.Left 5 # five\n", 1, "'5 # five' is not a value"},
        {"set Go.Left 5 }\n", 1, "'5 }' is not a value"},
        {"set Go.Left 5 object X : TButton { }\n", 1,
         "'5 object X : TButton { }' is not one value"},
        {"set Go.Left 5 Top = 6\n", 1, "'5 Top = 6' is not one value"},
        {"quit now\n", 1, "quit takes no arguments"},
        {"click A\ntype B \"\xC3\x28\"\n", 2, "not valid UTF-8"},
        {"click A\ntype B \"\xED\xA0\x80\"\n", 2, "not valid UTF-8"},
    };
    for (const Case& c : cases) {
        try {
            ParseAutomationScript(c.script);
            // Reaching this line means a bad script was accepted; ADD_FAILURE records that without
            // stopping, so the remaining cases still run.
            ADD_FAILURE() << "no error for: " << c.script;
        } catch (const EAutomationScriptError& error) {
            EXPECT_EQ(error.Line(), c.line) << c.script;
            // The reason is matched as a substring because it may carry more than the table gives,
            // such as the usage text after the command name.
            EXPECT_NE(error.Reason().find(c.reason), std::string::npos)
                << c.script << " gave: " << error.Reason();
            // what() joins the line number and the reason, for example "2: " followed by the
            // reason for the misspelled clik.
            EXPECT_EQ(std::string(error.what()), std::to_string(c.line) + ": " + error.Reason());
        }
    }
}

} // namespace
} // namespace kalvo
