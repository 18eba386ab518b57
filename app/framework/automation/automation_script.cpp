/*
 * Turns the text of an automation script into a list of steps and rejects any malformed line.
 * ParseAutomationScript splits the text into physical lines, checks each for well-formed UTF-8,
 * skips blank and comment lines, and hands the rest to ParseLine. ParseLine reads the command and
 * its arguments through TLineReader and fills one TScriptStep, checking the argument count,
 * control names, numbers and options for that command. Every error is thrown as
 * EAutomationScriptError with the script line. Key names go through ParseKeyStroke, and set values
 * go through the form-definition parser.
 */
#include "app/framework/automation/automation_script.h"

#include <algorithm>
#include <charconv>
#include <limits>

namespace kalvo {

// The what() text reads "LINE: reason", for example "4: unknown command 'clik'"; the line and the
// bare reason are also kept apart for callers that format them their own way.
EAutomationScriptError::EAutomationScriptError(int line, const std::string& reason)
    : std::runtime_error(std::to_string(line) + ": " + reason), line_(line), reason_(reason) {}

namespace {

bool IsBlank(char ch) {
    return ch == ' ' || ch == '\t';
}

// Only spaces and tabs count as blanks here; a lone '\r' is removed by ParseAutomationScript
// before any trimming.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

char Lower(char ch) {
    return ch >= 'A' && ch <= 'Z' ? char(ch - 'A' + 'a') : ch;
}

// ASCII-only, case-insensitive comparison; bytes outside A to Z are compared as they are.
bool SameText(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(),
                                              [](char x, char y) { return Lower(x) == Lower(y); });
}

// Well-formed UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool ValidUtf8(std::string_view text) {
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        std::size_t length = 0;
        std::uint32_t code = 0;
        if (lead < 0x80) {
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            length = 2;
            code = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            length = 3;
            code = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            length = 4;
            code = lead & 0x07;
        } else {
            return false;
        }
        // A lead byte whose continuation bytes would run past the end of the line fails instead of
        // being read out of range.
        if (i + length > text.size())
            return false;
        for (std::size_t k = 1; k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80)
                return false;
            code = (code << 6) | (next & 0x3F);
        }
        // Indexed by sequence length, this gives the smallest code point each length may encode.
        // For example, C0 80 decodes to 0, which is below 0x80, so it is rejected as an overlong
        // form.
        const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
        if (code < least[length] || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
            return false;
        i += length;
    }
    return true;
}

bool IsIdentifier(std::string_view text) {
    if (text.empty())
        return false;
    const auto letter = [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || ch == '_';
    };
    if (!letter(text.front()))
        return false;
    return std::all_of(text.begin(), text.end(),
                       [&](char ch) { return letter(ch) || (ch >= '0' && ch <= '9'); });
}

// Identifiers joined by dots: at least `least` and at most `most` of them.
bool IsDottedPath(std::string_view text, std::size_t least, std::size_t most) {
    // An empty part fails, so "a..b", ".a" and "a." are all rejected; "Main.OK" counts 2 parts.
    std::size_t parts = 0;
    while (true) {
        // When no dot is left, npos makes substr take the whole rest as the last part.
        const std::size_t dot = text.find('.');
        if (!IsIdentifier(text.substr(0, dot)))
            return false;
        ++parts;
        if (dot == std::string_view::npos)
            break;
        text.remove_prefix(dot + 1);
    }
    return parts >= least && parts <= most;
}

struct TKeyName {
    const char* Name;
    std::uint16_t VirtualKey;
    bool Extended;
};

// Virtual-key codes as Windows numbers them.
constexpr TKeyName KeyNames[] = {
    {"Enter", 0x0D, false}, {"Escape", 0x1B, false},    {"Tab", 0x09, false},
    {"Space", 0x20, false}, {"Backspace", 0x08, false}, {"Delete", 0x2E, true},
    {"Insert", 0x2D, true}, {"Home", 0x24, true},       {"End", 0x23, true},
    {"PageUp", 0x21, true}, {"PageDown", 0x22, true},   {"Left", 0x25, true},
    {"Up", 0x26, true},     {"Right", 0x27, true},      {"Down", 0x28, true},
};
// F1 to F12 are numbered from this value upward in ParseKeyStroke.
constexpr std::uint16_t VirtualKeyF1 = 0x70;

// Reads the arguments of one script line from left to right. Each failure throws
// EAutomationScriptError carrying the line the reader was built with.
class TLineReader {
public:
    TLineReader(int line, std::string_view text) : line_(line), rest_(text) {}

    [[noreturn]] void Fail(const std::string& reason) const {
        throw EAutomationScriptError(line_, reason);
    }

    // The next argument, unquoted and unescaped; false at the end of the line.
    bool Next(std::string& argument) {
        rest_ = Trim(rest_);
        // At the end of the line, argument is left as the previous call set it; callers must go by
        // the returned false.
        if (rest_.empty())
            return false;
        argument.clear();
        // Unquoted arguments run up to the next blank. For example, in `type Main.Edit hello` the
        // second argument is "hello".
        if (rest_.front() != '"') {
            const auto end = std::find_if(rest_.begin(), rest_.end(), IsBlank);
            argument.assign(rest_.begin(), end);
            // A quote inside a bare word, such as ab"c, is rejected rather than half-parsed.
            if (argument.find('"') != std::string::npos)
                Fail("a quote inside an argument: quote the whole argument");
            rest_.remove_prefix(argument.size());
            return true;
        }
        std::size_t i = 1;
        for (;; ++i) {
            if (i >= rest_.size())
                Fail("the quoted argument has no closing quote");
            const char ch = rest_[i];
            if (ch == '"')
                break;
            if (ch != '\\') {
                argument += ch;
                continue;
            }
            // A backslash as the last character means the closing quote was swallowed by the
            // escape, as in "abc\".
            if (++i >= rest_.size())
                Fail("the quoted argument has no closing quote");
            switch (rest_[i]) {
            case '"':
                argument += '"';
                break;
            case '\\':
                argument += '\\';
                break;
            case 'n':
                argument += '\n';
                break;
            default:
                Fail(std::string("unknown escape \\") + rest_[i] + " (use \\\", \\\\ or \\n)");
            }
        }
        // Drops the text up to and including the closing quote. A quoted argument must then end at
        // a blank or at the end of the line, so "ab"c fails.
        rest_.remove_prefix(i + 1);
        if (!rest_.empty() && !IsBlank(rest_.front()))
            Fail("a blank must follow the closing quote");
        return true;
    }

    std::vector<std::string> All() {
        std::vector<std::string> arguments;
        std::string argument;
        while (Next(argument))
            arguments.push_back(argument);
        return arguments;
    }

    // What is left of the line after the arguments read so far. Its leading blanks are still
    // present, since trimming happens only at the next Next.
    std::string_view Rest() const { return rest_; }

private:
    int line_;
    std::string_view rest_;
};

// Accepts only plain decimal digits. An empty text, a sign, trailing characters such as "10ms", or
// a value that overflows std::int64_t all fail.
std::int64_t Number(const TLineReader& reader, const std::string& text, const char* what) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    if (text.empty() || error != std::errc() || stop != end || value < 0)
        reader.Fail(std::string(what) + " must be a whole number from 0, not '" + text + "'");
    return value;
}

// One value in the notation of form definitions, read by their parser inside an object of its
// own. The object closes on the same line, so a comment after the value fails as well.
TFormValue ParseValue(const TLineReader& reader, int line, const std::string& text) {
    TFormObject object;
    try {
        object = ParseFormDefinition("object Value : TValue { Value = " + text + " }", "set");
    } catch (const EFormDefinitionError& error) {
        reader.Fail("'" + text + "' is not a value: " + error.Reason());
    }
    // Guards against a text that parses but yields more than the single Value property, or any
    // child object.
    if (object.Properties.size() != 1 || !object.Children.empty())
        reader.Fail("'" + text + "' is not one value");
    TFormValue value = std::move(object.Properties.front().Value);
    // The step's script line replaces any line the parser took from the one-line wrapper text.
    value.Line = line;
    return value;
}

void CheckName(const TLineReader& reader, const std::string& name) {
    if (!IsDottedPath(name, 1, 2))
        reader.Fail("'" + name + "' is not a control name (NAME or FORM.NAME)");
}

constexpr int MaxFrames = 1000; // the pictures are numbered with three digits
constexpr int MaxFrameIntervalMs = 60000;

// The options of screenshot, taken out of `args`: --frames N and --interval MS, together.
void ParseFrameOptions(const TLineReader& reader, std::vector<std::string>& args,
                       TScriptStep& step) {
    bool frames = false;
    bool interval = false;
    std::vector<std::string> rest;
    // Options may stand anywhere among the arguments. Everything that starts with "--" is read as
    // an option, so a plain argument cannot begin with "--".
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& option = args[i];
        if (option.rfind("--", 0) != 0) {
            rest.push_back(option);
            continue;
        }
        const bool is_frames = option == "--frames";
        if (!is_frames && option != "--interval")
            reader.Fail("unknown option '" + option +
                        "' (screenshot takes --frames N and --interval MS)");
        bool& given = is_frames ? frames : interval;
        if (given)
            reader.Fail(option + " is given twice");
        given = true;
        const char* what = is_frames ? "N" : "MS";
        // A following option does not count as the number, so "--frames --interval 5" fails here.
        if (i + 1 >= args.size() || args[i + 1].rfind("--", 0) == 0)
            reader.Fail(option + " needs a number: " + option + " " + what);
        const std::string& text = args[++i];
        const int most = is_frames ? MaxFrames : MaxFrameIntervalMs;
        std::int64_t value = 0;
        const char* end = text.data() + text.size();
        const auto [stop, error] = std::from_chars(text.data(), end, value);
        // Values must lie from 1 to the bound. For example, "--frames 0" or "--interval 60001"
        // fail, and from_chars reading a leading '-' ends up below 1.
        if (error != std::errc() || stop != end || value < 1 || value > most)
            reader.Fail(option + " takes " + (is_frames ? "a number of pictures" : "milliseconds") +
                        " from 1 to " + std::to_string(most) + ", not '" + text + "'");
        (is_frames ? step.Frames : step.IntervalMs) = int(value);
    }
    // The two options come only as a pair: both or neither.
    if (frames != interval)
        reader.Fail(frames ? "--frames needs --interval MS as well"
                           : "--interval needs --frames N as well");
    // Only the non-option arguments remain, so screenshot's arity check sees the file name and the
    // optional control name alone.
    args = std::move(rest);
}

// Expects a trimmed line that is neither empty nor a comment, as ParseAutomationScript passes it,
// so the command read below is present.
TScriptStep ParseLine(int line, std::string_view text) {
    TLineReader reader(line, text);
    TScriptStep step;
    step.Line = line;
    step.Source = std::string(text);
    std::string command;
    reader.Next(command);

    if (command == "expect") {
        // The value is the rest of the line as written: it may hold blanks, quotes and commas.
        const std::string_view rest = reader.Rest();
        // The split is at the first '='. For example, "expect Main.Edit.Text = a=b" gives the
        // target "Main.Edit.Text" and the value "a=b".
        const std::size_t equals = rest.find('=');
        if (equals == std::string_view::npos)
            reader.Fail("expect takes NAME.PROPERTY = VALUE");
        step.Command = scExpect;
        step.Target = std::string(Trim(rest.substr(0, equals)));
        step.Text = std::string(Trim(rest.substr(equals + 1)));
        if (!IsDottedPath(step.Target, 2, std::numeric_limits<std::size_t>::max()))
            reader.Fail("'" + step.Target + "' is not NAME.PROPERTY");
        if (step.Text.empty())
            reader.Fail("expect needs a value after '='");
        return step;
    }

    if (command == "set") {
        // The value, like expect's, is the rest of the line: it may hold blanks and quotes.
        if (!reader.Next(step.Target) || Trim(reader.Rest()).empty())
            reader.Fail("set takes NAME.PROPERTY VALUE");
        step.Command = scSet;
        // Rest still starts with the blank after the target, hence the trim.
        step.Text = std::string(Trim(reader.Rest()));
        if (!IsDottedPath(step.Target, 2, std::numeric_limits<std::size_t>::max()))
            reader.Fail("'" + step.Target + "' is not NAME.PROPERTY");
        // The text is checked here at parse time, so a malformed value fails the whole script
        // before any step runs.
        step.Value = ParseValue(reader, line, step.Text);
        return step;
    }

    // All the remaining commands take whole arguments, quoted or not, so they are read up front
    // and then checked by count.
    std::vector<std::string> args = reader.All();
    // The usage text goes into the failure message, for example "pick takes NAME INDEX".
    const auto arity = [&](std::size_t least, std::size_t most, const char* usage) {
        if (args.size() < least || args.size() > most)
            reader.Fail(command + " takes " + usage);
    };
    if (command == "click") {
        arity(1, 1, "NAME");
        step.Command = scClick;
        step.Target = args[0];
        CheckName(reader, step.Target);
    } else if (command == "hover" || command == "mouse-down" || command == "mouse-up") {
        arity(1, 1, "NAME");
        step.Command = command == "hover"        ? scHover
                       : command == "mouse-down" ? scMouseDown
                                                 : scMouseUp;
        step.Target = args[0];
        CheckName(reader, step.Target);
    } else if (command == "unhover") {
        arity(0, 0, "no arguments");
        step.Command = scUnhover;
    } else if (command == "type") {
        arity(2, 2, "NAME TEXT (quote a text with blanks)");
        step.Command = scType;
        step.Target = args[0];
        step.Text = args[1];
        CheckName(reader, step.Target);
    } else if (command == "key") {
        arity(1, 1, "KEY");
        step.Command = scKey;
        // ParseKeyStroke reports bad keys as std::invalid_argument; this turns them into a script
        // error on this line.
        try {
            step.Key = ParseKeyStroke(args[0]);
        } catch (const std::invalid_argument& error) {
            reader.Fail(error.what());
        }
    } else if (command == "pick") {
        arity(2, 2, "NAME INDEX");
        step.Command = scPick;
        step.Target = args[0];
        CheckName(reader, step.Target);
        // Number already rejects negatives; the upper bound keeps the index within 32 bits.
        step.Number = Number(reader, args[1], "INDEX");
        if (step.Number > std::numeric_limits<std::int32_t>::max())
            reader.Fail("INDEX " + args[1] + " is too large");
    } else if (command == "wait-idle") {
        arity(0, 0, "no arguments");
        step.Command = scWaitIdle;
    } else if (command == "sleep") {
        arity(1, 1, "MS");
        step.Command = scSleep;
        step.Number = Number(reader, args[0], "MS");
        // Caps a single sleep at one hour.
        if (step.Number > 3600000)
            reader.Fail("sleep takes at most 3600000 ms");
    } else if (command == "dump") {
        arity(1, 1, "FILE.json");
        step.Command = scDump;
        step.Text = args[0];
    } else if (command == "screenshot") {
        // Must run before arity, since arity would otherwise count the option words and their
        // numbers.
        ParseFrameOptions(reader, args, step);
        arity(1, 2, "FILE.png [NAME] [--frames N --interval MS]");
        step.Command = scScreenshot;
        step.Text = args[0];
        if (args.size() == 2) {
            step.Target = args[1];
            CheckName(reader, step.Target);
        }
    } else if (command == "quit") {
        arity(0, 0, "no arguments");
        step.Command = scQuit;
    } else {
        reader.Fail("unknown command '" + command + "'");
    }
    // Catches a quoted empty file name, `""`, which passes the arity check as one argument.
    if ((step.Command == scDump || step.Command == scScreenshot) && step.Text.empty())
        reader.Fail(command + " needs a file name");
    return step;
}

} // namespace

// Matching is case-insensitive for modifiers and names. For example, "ctrl+Shift+f5" sets Ctrl and
// Shift and gives 0x70 + 5 - 1 = 0x74. Named keys are tried before single characters and F-keys.
TKeyStroke ParseKeyStroke(std::string_view text) {
    TKeyStroke stroke;
    std::string_view key = text;
    // Modifiers come first, each once; a '+' key itself is not among the names.
    for (std::size_t plus; (plus = key.find('+')) != std::string_view::npos;) {
        const std::string_view modifier = key.substr(0, plus);
        // Everything before each '+' must be a modifier. "Ctrl+" leaves an empty key and fails as
        // an unknown key below.
        bool* flag = SameText(modifier, "Shift")  ? &stroke.Shift
                     : SameText(modifier, "Ctrl") ? &stroke.Ctrl
                     : SameText(modifier, "Alt")  ? &stroke.Alt
                                                  : nullptr;
        if (!flag)
            throw std::invalid_argument("unknown modifier '" + std::string(modifier) +
                                        "' (Shift, Ctrl or Alt)");
        if (*flag)
            throw std::invalid_argument("the modifier " + std::string(modifier) + " is repeated");
        *flag = true;
        key.remove_prefix(plus + 1);
    }
    // "Space" and the other entries are matched whole, so they never reach the single-character
    // rule.
    for (const TKeyName& name : KeyNames)
        if (SameText(key, name.Name)) {
            stroke.VirtualKey = name.VirtualKey;
            stroke.Extended = name.Extended;
            return stroke;
        }
    // Digits map to their own character codes: '7' gives 0x37.
    if (key.size() == 1) {
        const char ch = key.front();
        if (ch >= '0' && ch <= '9') {
            stroke.VirtualKey = std::uint16_t(ch);
            return stroke;
        }
        if ((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) {
            // Letters are upper-cased, so "q" and "Q" both give the code of 'Q'.
            stroke.VirtualKey = std::uint16_t(Lower(ch) - 'a' + 'A');
            return stroke;
        }
    }
    // A lone "F" was already taken as a letter above, so only "F" followed by digits gets here.
    if (key.size() >= 2 && Lower(key.front()) == 'f') {
        int number = 0;
        const auto [stop, error] = std::from_chars(key.data() + 1, key.data() + key.size(), number);
        // Rejects "F0", "F13" and leading zeros such as "F05".
        if (error == std::errc() && stop == key.data() + key.size() && number >= 1 &&
            number <= 12 && key[1] != '0') {
            stroke.VirtualKey = std::uint16_t(VirtualKeyF1 + number - 1);
            return stroke;
        }
    }
    throw std::invalid_argument("unknown key '" + std::string(key) + "'");
}

// Line numbers count every physical line, blank and comment lines included, so failures point at
// the line as shown in an editor.
TAutomationScript ParseAutomationScript(std::string_view text) {
    // These three leading bytes, when present, are dropped before line one is read.
    if (text.substr(0, 3) == "\xEF\xBB\xBF")
        text.remove_prefix(3);
    TAutomationScript script;
    int line = 0;
    while (!text.empty()) {
        ++line;
        const std::size_t end = text.find('\n');
        std::string_view source = text.substr(0, end);
        // A final '\n' leaves the text empty, so "quit\n" counts one line, not two.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (!source.empty() && source.back() == '\r')
            source.remove_suffix(1);
        // The check runs before trimming and skipping, so comment lines must also be well-formed.
        if (!ValidUtf8(source))
            throw EAutomationScriptError(line, "the line is not valid UTF-8");
        source = Trim(source);
        // Only a '#' at the start of the trimmed line begins a comment; elsewhere it is part of
        // the arguments.
        if (source.empty() || source.front() == '#')
            continue;
        script.Steps.push_back(ParseLine(line, source));
    }
    // Counts all lines read, including any trailing blank or comment lines after the last step.
    script.LineCount = line;
    return script;
}

} // namespace kalvo
