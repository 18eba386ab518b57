/*
 * Turns the calling thread's windows into indented JSON for tests to read. DumpWindowsJson
 * collects the thread's top-level windows and orders them back to front. A TDumper walks each
 * window's tree and writes it into its TJsonWriter. Framework controls go through Control, other
 * windows through PlainWindow, and windows of registered classes through DumpedWindow. Registered
 * extensions add keys to every control's object through a TObjectKeys wrapped around the same
 * writer. The extension list and the dumped-class list are function-local statics that stay for
 * the whole process.
 */
#include "app/framework/automation/automation_dump.h"

#include "app/framework/class_info.h"
#include "app/framework/platform/text_convert.h"
#include "app/framework/win_control.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <set>
#include <stdexcept>
#include <string_view>
#include <utility>
#include <vector>

namespace kalvo {

namespace {

// Writes JSON with two blanks of indentation per level; short arrays of numbers and strings
// stay on one line.
class TJsonWriter {
public:
    void BeginObject() { Open('{'); }
    void EndObject() { Close('}'); }
    void BeginArray() { Open('['); }
    void EndArray() { Close(']'); }

    // Within an object, a key once.
    void Key(std::string_view key) {
        // Each open container has its own key set, so a repeated key throws before anything is
        // written. For example, an extension writing "name" collides with the dump's own "name".
        if (!keys_.back().emplace(key).second)
            throw std::logic_error("the dump writes the key \"" + std::string(key) +
                                   "\" twice in one object");
        Separate();
        Quote(key);
        out_ += ": ";
        after_key_ = true;
    }
    void String(std::string_view text) {
        Separate();
        Quote(text);
    }
    void Integer(long long value) {
        Separate();
        out_ += std::to_string(value);
    }
    void Boolean(bool value) {
        Separate();
        out_ += value ? "true" : "false";
    }
    template <std::size_t N> void Integers(const std::array<int, N>& values) {
        Separate();
        out_ += '[';
        for (std::size_t i = 0; i < values.size(); ++i)
            out_ += (i ? ", " : "") + std::to_string(values[i]);
        out_ += ']';
    }
    void Strings(const std::vector<std::string>& values) {
        Separate();
        out_ += '[';
        for (std::size_t i = 0; i < values.size(); ++i) {
            if (i)
                out_ += ", ";
            Quote(values[i]);
        }
        out_ += ']';
    }

    // Adds the final newline. The buffer is moved out, so the writer's text is used up after this
    // call.
    std::string Take() { return std::move(out_) + "\n"; }

private:
    void Open(char bracket) {
        Separate();
        out_ += bracket;
        empty_.push_back(true);
        // Arrays get a key set too, so empty_ and keys_ are pushed and popped together.
        keys_.emplace_back();
    }
    void Close(char bracket) {
        const bool empty = empty_.back();
        empty_.pop_back();
        keys_.pop_back();
        // An empty container closes on the same line, as {} or []. Otherwise the bracket goes on
        // its own line.
        if (!empty)
            NewLine();
        out_ += bracket;
    }
    // Before a key or a value: the comma and line break, unless a key was just written.
    void Separate() {
        // Trace: BeginObject writes "{". Key("a") adds no comma because the object is still empty,
        // then a newline, two blanks and "a": . Integer(1) only clears after_key_ and writes 1.
        // EndObject writes a newline at the outer indentation and "}". The result is {, then
        // "a": 1, then } on three lines.
        if (after_key_) {
            after_key_ = false;
            return;
        }
        // A value outside every container, such as the outermost bracket, starts without a comma
        // or newline.
        if (empty_.empty())
            return;
        if (!empty_.back())
            out_ += ',';
        empty_.back() = false;
        NewLine();
    }
    void NewLine() {
        out_ += '\n';
        // Close pops before calling NewLine, so a closing bracket lines up with its opening line.
        out_.append(empty_.size() * 2, ' ');
    }
    void Quote(std::string_view text) {
        out_ += '"';
        for (const char ch : text) {
            switch (ch) {
            case '"':
                out_ += "\\\"";
                break;
            case '\\':
                out_ += "\\\\";
                break;
            case '\b':
                out_ += "\\b";
                break;
            case '\f':
                out_ += "\\f";
                break;
            case '\n':
                out_ += "\\n";
                break;
            case '\r':
                out_ += "\\r";
                break;
            case '\t':
                out_ += "\\t";
                break;
            default:
                if (static_cast<unsigned char>(ch) < 0x20) {
                    char escaped[8];
                    std::snprintf(escaped, sizeof escaped, "\\u%04x", unsigned(ch));
                    out_ += escaped;
                } else {
                    out_ += ch; // UTF-8 bytes go as they are
                }
            }
        }
        out_ += '"';
    }

    std::string out_;
    std::vector<bool> empty_; // per open object or array: nothing written in it yet
    std::vector<std::set<std::string, std::less<>>> keys_; // per open object: its keys
    bool after_key_ = false;
};

std::string WindowClass(HWND window) {
    wchar_t name[256] = {};
    GetClassNameW(window, name, 256);
    return WideToUtf8(name);
}

std::string WindowText(HWND window) {
    // One extra unit leaves room for the terminator that GetWindowTextW writes. The resize keeps
    // only the units it reports as copied.
    std::wstring text(std::size_t(GetWindowTextLengthW(window)) + 1, L'\0');
    text.resize(std::size_t(GetWindowTextW(window, text.data(), int(text.size()))));
    return WideToUtf8(text);
}

bool IsTopLevel(HWND window) {
    return !(GetWindowLongPtrW(window, GWL_STYLE) & WS_CHILD);
}

std::array<int, 4> WindowBounds(HWND window) {
    RECT bounds{};
    GetWindowRect(window, &bounds);
    // The RECT is read as two POINTs, so a child's bounds are expressed in its parent's client
    // coordinates.
    if (!IsTopLevel(window))
        MapWindowPoints(HWND_DESKTOP, GetParent(window), reinterpret_cast<POINT*>(&bounds), 2);
    return {int(bounds.left), int(bounds.top), int(bounds.right - bounds.left),
            int(bounds.bottom - bounds.top)};
}

// Child windows from the back of the z-order to the front.
std::vector<HWND> ChildWindows(HWND parent) {
    std::vector<HWND> children;
    // GW_CHILD returns the topmost child and GW_HWNDLAST from it the bottommost, so walking
    // GW_HWNDPREV runs back to front. A window without children gives an empty list.
    HWND top = GetWindow(parent, GW_CHILD);
    for (HWND child = top ? GetWindow(top, GW_HWNDLAST) : nullptr; child;
         child = GetWindow(child, GW_HWNDPREV))
        children.push_back(child);
    return children;
}

struct TRegisteredExtension {
    int Id;
    TDumpExtension Extension;
};

std::vector<TRegisteredExtension>& Extensions() {
    static std::vector<TRegisteredExtension> extensions;
    return extensions;
}

struct TDumpedWindowClass {
    std::wstring WindowClass;
    std::string DumpClass;
};

std::vector<TDumpedWindowClass>& DumpedWindowClasses() {
    static std::vector<TDumpedWindowClass> classes;
    return classes;
}

bool SameClassName(const std::wstring& a, const std::wstring& b) {
    return CompareStringOrdinal(a.c_str(), int(a.size()), b.c_str(), int(b.size()), TRUE) ==
           CSTR_EQUAL;
}

// The dump class of a window whose window class was named through AddDumpedWindowClass, or
// null.
const std::string* DumpedClassOf(HWND window) {
    // Nothing is registered, so the class-name query is skipped.
    if (DumpedWindowClasses().empty())
        return nullptr;
    wchar_t name[256] = {};
    const int length = GetClassNameW(window, name, 256);
    // GetClassNameW returns 0 on failure, which gives an empty name that matches no registered
    // class.
    const std::wstring window_class(name, std::size_t(std::max(length, 0)));
    for (const TDumpedWindowClass& dumped : DumpedWindowClasses())
        if (SameClassName(dumped.WindowClass, window_class))
            return &dumped.DumpClass;
    return nullptr;
}

// The keys of one object, written as they come.
class TObjectKeys final : public TDumpKeys {
public:
    // nested is true only for the object that Object creates, which keeps extension objects one
    // level deep.
    explicit TObjectKeys(TJsonWriter& json, bool nested = false) : json_(json), nested_(nested) {}

    void String(std::string_view key, std::string_view utf8) override {
        json_.Key(key);
        json_.String(utf8);
    }
    void Integer(std::string_view key, long long value) override {
        json_.Key(key);
        json_.Integer(value);
    }
    void Boolean(std::string_view key, bool value) override {
        json_.Key(key);
        json_.Boolean(value);
    }
    void Object(std::string_view key,
                const std::function<void(TDumpValues& object)>& fill) override {
        if (nested_)
            throw std::logic_error("the dump takes objects one level deep only");
        json_.Key(key);
        json_.BeginObject();
        TObjectKeys object(json_, true);
        fill(object);
        json_.EndObject();
    }

private:
    TJsonWriter& json_;
    bool nested_;
};

class TDumper {
public:
    // Framework controls write the control's properties; other windows, such as a dialog's own
    // controls, are written as plain windows.
    void Window(HWND window) {
        if (TWinControl* control = TWinControl::FromHandle(window))
            Control(*control);
        else
            PlainWindow(window);
    }

    void Control(TControl& control) {
        auto* windowed = dynamic_cast<TWinControl*>(&control);
        // A windowless control, or one whose handle does not exist yet, has no window. Its bounds,
        // visibility and enabled state then come from the control, and focused is false.
        HWND window = windowed && windowed->HandleAllocated() ? windowed->Handle() : nullptr;
        json.BeginObject();
        json.Key("class");
        json.String(control.ClassName());
        json.Key("name");
        json.String(control.Name());
        json.Key("text");
        json.String(WideToUtf8(control.Text()));
        json.Key("bounds");
        json.Integers(window ? WindowBounds(window)
                             : std::array<int, 4>{control.Left(), control.Top(), control.Width(),
                                                  control.Height()});
        json.Key("visible");
        json.Boolean(window ? (GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0
                            : control.Visible());
        json.Key("enabled");
        json.Boolean(window ? IsWindowEnabled(window) != FALSE : control.Enabled());
        json.Key("focused");
        json.Boolean(window && window == focus_);
        Published(control, "checked", "Checked");
        Published(control, "itemIndex", "ItemIndex");
        Published(control, "items", "Items");
        Published(control, "position", "Position");
        if (window && IsTopLevel(window))
            Topmost(window);
        // A copy: an extension may add or remove extensions.
        const std::vector<TRegisteredExtension> extensions = Extensions();
        // All extensions write into one object with one key set, so a key that two extensions both
        // write fails the dump.
        TObjectKeys keys(json);
        for (const TRegisteredExtension& extension : extensions)
            extension.Extension(control, keys);
        // Only windowed controls carry a "children" key, even when it is empty.
        if (windowed)
            Children(*windowed, window);
        json.EndObject();
    }

    // A window of a class named through AddDumpedWindowClass: where it is, no more.
    void DumpedWindow(HWND window, const std::string& dump_class) {
        json.BeginObject();
        json.Key("class");
        json.String(dump_class);
        json.Key("name");
        json.String("");
        json.Key("bounds");
        json.Integers(WindowBounds(window));
        json.Key("visible");
        json.Boolean(IsWindowVisible(window) != FALSE);
        json.EndObject();
    }

    TJsonWriter json;

private:
    void PlainWindow(HWND window) {
        json.BeginObject();
        json.Key("class");
        json.String(WindowClass(window));
        json.Key("name");
        json.String("");
        json.Key("text");
        json.String(WindowText(window));
        json.Key("bounds");
        json.Integers(WindowBounds(window));
        json.Key("visible");
        json.Boolean((GetWindowLongPtrW(window, GWL_STYLE) & WS_VISIBLE) != 0);
        json.Key("enabled");
        json.Boolean(IsWindowEnabled(window) != FALSE);
        json.Key("focused");
        json.Boolean(window == focus_);
        if (IsTopLevel(window))
            Topmost(window);
        // A plain window always carries "children", and its child windows go back through Window.
        json.Key("children");
        json.BeginArray();
        for (HWND child : ChildWindows(window))
            Window(child);
        json.EndArray();
        json.EndObject();
    }

    // Top-level windows also say where their client area starts on the screen, which tests
    // that give real input through the display need.
    void Topmost(HWND window) {
        json.Key("topmost");
        json.Boolean((GetWindowLongPtrW(window, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0);
        POINT origin{0, 0};
        // Origin (0, 0) of the client area converted to screen coordinates.
        ClientToScreen(window, &origin);
        json.Key("clientOrigin");
        json.Integers(std::array<int, 2>{int(origin.x), int(origin.y)});
    }

    // Windowless children are painted by the parent, under every child window; the windows
    // stack as the window manager has them.
    void Children(TWinControl& parent, HWND window) {
        json.Key("children");
        json.BeginArray();
        // Windowless children come first, in Controls() order.
        for (TControl* child : parent.Controls())
            if (!dynamic_cast<TWinControl*>(child))
                Control(*child);
        std::set<TControl*> listed;
        if (window)
            for (HWND child_window : ChildWindows(window)) {
                TWinControl* child = TWinControl::FromHandle(child_window);
                // Only child windows whose control names this control as its Parent are listed,
                // once each. Windows the framework does not know, such as a system class's own
                // children, are skipped.
                if (child && child->Parent() == &parent && listed.insert(child).second)
                    Control(*child);
            }
        // Children whose windows do not exist yet, in the order they were added.
        for (TControl* child : parent.Controls())
            if (dynamic_cast<TWinControl*>(child) && !listed.count(child))
                Control(*child);
        json.EndArray();
    }

    // The value a published property's getter writes (the notation of form definitions),
    // read back with the definition parser and written as the JSON value it stands for.
    void Published(TComponent& component, const char* key, const char* property) {
        const TPropertyInfo* info = component.ClassInfo().FindProperty(property);
        if (!info || !info->Get)
            return;
        const std::string notation = info->Get(component);
        // The key is written before parsing, so every path below writes exactly one value for it.
        json.Key(key);
        try {
            // The getter's text is wrapped in a one-property definition so the definition parser
            // decides its kind. Integers, booleans, strings and identifiers, and string lists and
            // sets each map to their JSON form. Any other kind, or text the parser rejects, is
            // written as the raw text.
            const TFormObject object = ParseFormDefinition(
                "object Value : TValue {\n    Value = " + notation + "\n}\n", "value");
            // Only a single property with no child objects counts as a parsed value.
            if (object.Properties.size() == 1 && object.Children.empty()) {
                const TFormValue& value = object.Properties[0].Value;
                switch (value.Kind) {
                case fvInteger:
                    json.Integer(value.Integer);
                    return;
                case fvBoolean:
                    json.Boolean(value.Boolean);
                    return;
                case fvString:
                case fvIdentifier:
                    json.String(value.Text);
                    return;
                case fvStrings:
                case fvSet:
                    json.Strings(value.List);
                    return;
                default:
                    break;
                }
            }
        } catch (const EFormDefinitionError&) {
            // Not in the notation: the text as it is.
        }
        json.String(notation);
    }

    // The focus is read once, when the dumper is made, so every object in one dump compares with
    // the same window.
    HWND focus_ = GetFocus();
};

BOOL CALLBACK CollectWindow(HWND window, LPARAM list) {
    reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
    // Returning TRUE keeps the enumeration going to the last window.
    return TRUE;
}

} // namespace

int AddDumpExtension(TDumpExtension extension) {
    // Ids start at 1 and increase with each call, so a removed id is not handed out again.
    // Removing an unknown id changes nothing.
    static int last_id = 0;
    Extensions().push_back({++last_id, std::move(extension)});
    return last_id;
}

void RemoveDumpExtension(int id) {
    std::erase_if(Extensions(),
                  [id](const TRegisteredExtension& registered) { return registered.Id == id; });
}

void AddDumpedWindowClass(std::wstring window_class, std::string dump_class) {
    for (TDumpedWindowClass& dumped : DumpedWindowClasses())
        if (SameClassName(dumped.WindowClass, window_class)) {
            dumped.DumpClass = std::move(dump_class);
            return;
        }
    DumpedWindowClasses().push_back({std::move(window_class), std::move(dump_class)});
}

void RemoveDumpedWindowClass(const std::wstring& window_class) {
    std::erase_if(DumpedWindowClasses(), [&window_class](const TDumpedWindowClass& dumped) {
        return SameClassName(dumped.WindowClass, window_class);
    });
}

std::vector<HWND> ThreadWindows() {
    std::vector<HWND> windows;
    // EnumThreadWindows visits only this thread's top-level windows.
    EnumThreadWindows(GetCurrentThreadId(), CollectWindow, LPARAM(&windows));
    return windows;
}

std::string DumpWindowsJson() {
    std::vector<HWND> windows = ThreadWindows();
    // The enumeration runs from the front to the back.
    std::reverse(windows.begin(), windows.end());
    TDumper dumper;
    dumper.json.BeginArray();
    for (HWND window : windows) {
        // Framework windows and system dialogs are written in full. Windows of registered classes
        // appear only while visible. Every other top-level window is left out.
        if (TWinControl::FromHandle(window) || WindowClass(window) == "#32770")
            dumper.Window(window);
        else if (const std::string* dump_class = DumpedClassOf(window))
            if (IsWindowVisible(window))
                dumper.DumpedWindow(window, *dump_class);
    }
    dumper.json.EndArray();
    return dumper.json.Take();
}

std::string DumpControlJson(TControl& control) {
    // A single object, not wrapped in an array, with its own focus snapshot.
    TDumper dumper;
    dumper.Control(control);
    return dumper.json.Take();
}

} // namespace kalvo
