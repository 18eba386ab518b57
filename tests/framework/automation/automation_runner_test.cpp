#include "app/framework/automation/automation_dump.h"
#include "app/framework/automation/automation_runner.h"
#include "app/framework/class_info.h"
#include "app/framework/controls/button.h"
#include "app/framework/controls/speed_button.h"
#include "app/framework/form.h"
#include "app/framework/platform/text_convert.h"
#include "app/framework/timer.h"
#include "imaging/file_bytes.h"
#include "tests/framework/support/framework_fixture.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>
#include <zlib.h>

namespace kalvo {
namespace {

namespace fs = std::filesystem;

// ---- A small JSON reader, to read the dump back independently of its writer ----

struct Json {
    enum Kind { Null, Boolean, Number, String, Array, Object } kind = Null;
    bool boolean = false;
    double number = 0;
    std::string text;
    std::vector<Json> items;
    std::vector<std::pair<std::string, Json>> members;

    const Json* Find(const std::string& key) const {
        for (const auto& [name, value] : members)
            if (name == key)
                return &value;
        return nullptr;
    }
    const Json& operator[](const std::string& key) const {
        if (const Json* value = Find(key))
            return *value;
        throw std::runtime_error("no member " + key);
    }
};

class JsonReader {
public:
    explicit JsonReader(std::string_view text) : text_(text) {}

    Json Document() {
        Json value = Value();
        Blanks();
        if (at_ != text_.size())
            Fail("text after the value");
        return value;
    }

private:
    [[noreturn]] void Fail(const std::string& what) const {
        throw std::runtime_error("JSON: " + what + " at " + std::to_string(at_));
    }
    void Blanks() {
        while (at_ < text_.size() && std::strchr(" \t\r\n", text_[at_]))
            ++at_;
    }
    bool Take(char ch) {
        Blanks();
        if (at_ < text_.size() && text_[at_] == ch) {
            ++at_;
            return true;
        }
        return false;
    }
    void Expect(char ch) {
        if (!Take(ch))
            Fail(std::string("expected ") + ch);
    }
    bool Word(std::string_view word) {
        if (text_.substr(at_, word.size()) != word)
            return false;
        at_ += word.size();
        return true;
    }
    Json Value() {
        Blanks();
        Json value;
        if (at_ >= text_.size())
            Fail("no value");
        const char ch = text_[at_];
        if (ch == '{') {
            value.kind = Json::Object;
            ++at_;
            if (!Take('}')) {
                do {
                    Blanks();
                    std::string key = Text();
                    Expect(':');
                    value.members.emplace_back(std::move(key), Value());
                } while (Take(','));
                Expect('}');
            }
        } else if (ch == '[') {
            value.kind = Json::Array;
            ++at_;
            if (!Take(']')) {
                do
                    value.items.push_back(Value());
                while (Take(','));
                Expect(']');
            }
        } else if (ch == '"') {
            value.kind = Json::String;
            value.text = Text();
        } else if (Word("true") || Word("false")) {
            value.kind = Json::Boolean;
            value.boolean = text_[at_ - 1] == 'e' && text_[at_ - 2] == 'u';
        } else if (Word("null")) {
        } else {
            value.kind = Json::Number;
            const std::size_t start = at_;
            while (at_ < text_.size() && std::strchr("+-0123456789.eE", text_[at_]))
                ++at_;
            if (start == at_)
                Fail("unexpected character");
            value.number = std::stod(std::string(text_.substr(start, at_ - start)));
        }
        return value;
    }
    unsigned Hex4() {
        if (at_ + 4 > text_.size())
            Fail("short \\u escape");
        const unsigned code = unsigned(std::stoul(std::string(text_.substr(at_, 4)), nullptr, 16));
        at_ += 4;
        return code;
    }
    std::string Text() {
        if (at_ >= text_.size() || text_[at_] != '"')
            Fail("expected a string");
        ++at_;
        std::string out;
        while (true) {
            if (at_ >= text_.size())
                Fail("unterminated string");
            const char ch = text_[at_++];
            if (ch == '"')
                return out;
            if (static_cast<unsigned char>(ch) < 0x20)
                Fail("raw control character in a string");
            if (ch != '\\') {
                out += ch;
                continue;
            }
            const char escape = at_ < text_.size() ? text_[at_++] : '\0';
            switch (escape) {
            case '"':
            case '\\':
            case '/':
                out += escape;
                break;
            case 'b':
                out += '\b';
                break;
            case 'f':
                out += '\f';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            case 't':
                out += '\t';
                break;
            case 'u': {
                unsigned code = Hex4();
                if (code >= 0xD800 && code < 0xDC00 && Word("\\u"))
                    code = 0x10000 + ((code - 0xD800) << 10) + (Hex4() - 0xDC00);
                out += WideToUtf8(code < 0x10000
                                      ? std::wstring(1, wchar_t(code))
                                      : std::wstring{wchar_t(0xD800 + ((code - 0x10000) >> 10)),
                                                     wchar_t(0xDC00 + (code & 0x3FF))});
                break;
            }
            default:
                Fail("bad escape");
            }
        }
    }

    std::string_view text_;
    std::size_t at_ = 0;
};

Json ReadJson(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
    return JsonReader(std::string(bytes.begin(), bytes.end())).Document();
}

// The object of that component name, searching the whole tree.
const Json* FindNamed(const Json& node, const std::string& name) {
    if (node.kind == Json::Object && node.Find("name") && node["name"].text == name)
        return &node;
    const std::vector<Json>* list = node.kind == Json::Array ? &node.items : nullptr;
    if (node.kind == Json::Object && node.Find("children"))
        list = &node["children"].items;
    if (list)
        for (const Json& item : *list)
            if (const Json* found = FindNamed(item, name))
                return found;
    return nullptr;
}

std::vector<std::string> ChildNames(const Json& object) {
    std::vector<std::string> names;
    for (const Json& child : object["children"].items)
        names.push_back(child["name"].text);
    return names;
}

std::vector<int> Bounds(const Json& object) {
    std::vector<int> bounds;
    for (const Json& number : object["bounds"].items)
        bounds.push_back(int(number.number));
    return bounds;
}

std::vector<int> WindowBounds(HWND window) {
    RECT r{};
    GetWindowRect(window, &r);
    return {int(r.left), int(r.top), int(r.right - r.left), int(r.bottom - r.top)};
}

// ---- PNG files as the screenshot writes them (8-bit RGB rows) ----

struct Png {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> rows; // a filter byte, then R, G, B per pixel

    TColor Pixel(int x, int y) const {
        const std::uint8_t* p =
            rows.data() + std::size_t(y) * (std::size_t(width) * 3 + 1) + 1 + std::size_t(x) * 3;
        return RGBColor(p[0], p[1], p[2]);
    }
};

Png ReadPng(const fs::path& file) {
    const std::vector<std::uint8_t> bytes = ReadFileBytes(file);
    const auto u32 = [&bytes](std::size_t at) {
        return std::uint32_t(bytes.at(at)) << 24 | std::uint32_t(bytes.at(at + 1)) << 16 |
               std::uint32_t(bytes.at(at + 2)) << 8 | bytes.at(at + 3);
    };
    if (bytes.size() < 8 || std::memcmp(bytes.data(), "\x89PNG\r\n\x1a\n", 8) != 0)
        throw std::runtime_error("not a PNG file");
    Png png;
    std::vector<std::uint8_t> packed;
    for (std::size_t at = 8; at + 8 <= bytes.size();) {
        const std::uint32_t length = u32(at);
        const std::string type(bytes.begin() + long(at) + 4, bytes.begin() + long(at) + 8);
        const std::size_t data = at + 8;
        if (type == "IHDR") {
            png.width = int(u32(data));
            png.height = int(u32(data + 4));
            if (bytes.at(data + 8) != 8 || bytes.at(data + 9) != 2)
                throw std::runtime_error("not 8-bit RGB");
        } else if (type == "IDAT") {
            packed.insert(packed.end(), bytes.begin() + long(data),
                          bytes.begin() + long(data + length));
        }
        at = data + length + 4;
    }
    uLongf size = uLongf((std::size_t(png.width) * 3 + 1) * std::size_t(png.height));
    png.rows.resize(size);
    if (uncompress(png.rows.data(), &size, packed.data(), uLong(packed.size())) != Z_OK ||
        size != png.rows.size())
        throw std::runtime_error("bad image data");
    return png;
}

// ---- Controls of the test ----

// A windowless control that fills itself with one colour. It publishes the properties the
// dump reports where a class has them, and for set: Partner (a component), PaintedColor (the
// Color when it last painted, read-only), Ask (a message box with that text, its answer kept)
// and Fault (the setter raises what the value names).
class TSwatch : public TGraphicControl {
public:
    using TGraphicControl::TGraphicControl;
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TSwatch>("TSwatch", &TGraphicControl::StaticClassInfo())
                .Boolean(
                    "Checked", [](const TSwatch& s) { return s.checked; },
                    [](TSwatch& s, bool on) { s.checked = on; })
                .Integer(
                    "ItemIndex", [](const TSwatch& s) { return s.item_index; },
                    [](TSwatch& s, int index) { s.item_index = index; })
                .Integer(
                    "Position", [](const TSwatch& s) { return s.position; },
                    [](TSwatch& s, int position) { s.position = position; })
                .Property({"Items",
                           pkStrings,
                           nullptr,
                           {},
                           [](const TComponent& c) {
                               std::string text = "strings {";
                               for (const std::wstring& item : static_cast<const TSwatch&>(c).items)
                                   text += " " + QuoteString(item);
                               return text + " }";
                           }})
                .Property({"Partner",
                           pkComponent,
                           nullptr,
                           [](TComponent& c, const TFormValue& v, TReadContext& context) {
                               context.ResolveLater(v, [&c](TComponent* partner) {
                                   static_cast<TSwatch&>(c).partner = partner;
                               });
                           },
                           {}})
                .Property({"PaintedColor",
                           pkColor,
                           nullptr,
                           {},
                           [](const TComponent& c) {
                               return ColorName(static_cast<const TSwatch&>(c).painted);
                           }})
                .String(
                    "Ask", [](const TSwatch&) { return std::wstring(); },
                    [](TSwatch& s, const std::wstring& text) {
                        s.answer = MessageBoxW(s.Parent()->Handle(), text.c_str(), L"Question",
                                               MB_OKCANCEL);
                    })
                .String(
                    "Fault", [](const TSwatch&) { return std::wstring(); },
                    [](TSwatch&, const std::wstring& fault) {
                        if (fault == L"definition")
                            throw EFormDefinitionError("inner.form", 7, "a bad definition");
                        if (fault == L"range")
                            throw std::out_of_range("out of range");
                        if (fault == L"other")
                            throw 42;
                    })
                .Build();
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    TColor colour = RGBColor(255, 0, 0);
    bool checked = false;
    int item_index = -1;
    int position = 0;
    std::vector<std::wstring> items;
    TComponent* partner = nullptr;
    TColor painted = 0;
    int answer = 0;

protected:
    void Paint(HDC dc) override {
        painted = Color();
        RECT all{0, 0, Width(), Height()};
        HBRUSH brush = CreateSolidBrush(colour);
        FillRect(dc, &all, brush);
        DeleteObject(brush);
    }
};

// A control over a system class chosen by the test, with what its notifications said.
class TSystemWindow : public TWinControl {
public:
    TSystemWindow(TComponent* owner, const wchar_t* window_class, DWORD style)
        : TWinControl(owner), window_class_(window_class), style_(style) {
        TabStop = true;
    }
    std::vector<std::wstring> entries;
    std::vector<int> notified; // the selection when each selection notification came

protected:
    void CreateParams(TCreateParams& params) override {
        TWinControl::CreateParams(params);
        params.ClassName = window_class_;
        params.Style |= style_;
    }
    void CreateWnd() override {
        TWinControl::CreateWnd();
        const bool combo = window_class_ == L"COMBOBOX";
        for (const std::wstring& entry : entries)
            SendMessageW(Handle(), combo ? CB_ADDSTRING : LB_ADDSTRING, 0, LPARAM(entry.c_str()));
    }
    void WndProc(TMessage& message) override {
        if (message.Msg == CN_COMMAND &&
            (HIWORD(message.WParam) == CBN_SELCHANGE || HIWORD(message.WParam) == LBN_SELCHANGE))
            notified.push_back(int(SendMessageW(
                Handle(), window_class_ == L"COMBOBOX" ? CB_GETCURSEL : LB_GETCURSEL, 0, 0)));
        TWinControl::WndProc(message);
    }

private:
    std::wstring window_class_;
    DWORD style_;
};

// The main form of most tests:
//   Back, Front  windowless swatches, Front partly over Back
//   Go, Stop     buttons; Hidden (invisible) and Disabled buttons
//   Field        an EDIT window
//   Choice       a drop-down list (COMBOBOX); List, a list box with LBS_NOTIFY
struct Scene {
    TForm main{nullptr};
    TSwatch back{&main};
    TButton go{&main};
    TSwatch front{&main};
    TButton stop{&main};
    TSystemWindow field{&main, L"EDIT", WS_BORDER | ES_AUTOHSCROLL};
    TButton hidden{&main};
    TButton disabled{&main};
    TSystemWindow choice{&main, L"COMBOBOX", CBS_DROPDOWNLIST | WS_VSCROLL};
    TSystemWindow list{&main, L"LISTBOX", WS_BORDER | LBS_NOTIFY};
    std::map<std::string, int> clicks;

    Scene() {
        main.SetName("Main");
        main.SetText(L"Automation");
        main.BorderStyle = bsSingle;
        main.SetBounds(40, 40, 0, 0);
        main.SetClientSize(400, 260);
        Place(back, "Back", {10, 10, 60, 40});
        Place(go, "Go", {100, 10, 75, 25});
        Place(front, "Front", {50, 35, 40, 30});
        Place(stop, "Stop", {100, 50, 75, 25});
        Place(field, "Field", {10, 100, 150, 22});
        Place(hidden, "Hidden", {200, 10, 75, 25});
        Place(disabled, "Disabled", {200, 50, 75, 25});
        Place(choice, "Choice", {200, 100, 120, 120});
        Place(list, "List", {200, 140, 120, 80});
        front.colour = RGBColor(0, 0, 255);
        go.SetText(L"Go");
        stop.SetText(L"Stop");
        hidden.SetVisible(false);
        disabled.SetEnabled(false);
        choice.entries = {L"red", L"green", L"blue"};
        list.entries = {L"one", L"two", L"three", L"four"};
    }
    void Place(TControl& control, const char* name, RECT bounds) {
        control.SetName(name);
        control.SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
        control.SetParent(&main);
        control.OnClick = [this, name](TComponent*) {
            ++clicks[name];
        };
    }
};

std::string Quoted(const fs::path& path) {
    return "\"" + WideToUtf8(path.generic_wstring()) + "\"";
}

class AutomationTest : public test::FrameworkTest {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() /
                  ("kalvo-automation-" +
                   std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override {
        StopAutomation();
        std::error_code ignored;
        fs::remove_all(folder_, ignored);
    }

    fs::path File(const char* name) const { return folder_ / name; }

    // Runs a script in this process through the loop of `loop` (made the application for the
    // time of the run) until it ends; the log starts empty.
    TAutomationOutcome RunWith(TApplication& loop, const std::string& script,
                               TAutomationOptions options = {}) {
        TApplication* const saved = Application;
        Application = &loop;
        fs::remove(File("log.txt"));
        std::optional<TAutomationOutcome> outcome;
        options.ExitOnFailure = false;
        options.LogPath = File("log.txt").wstring();
        options.OnFinished = [&](const TAutomationOutcome& result) {
            outcome = result;
            finished_ = true;
        };
        finished_ = false;
        StartAutomation(Utf8ToWide(script), std::move(options));
        while (!loop.Terminated())
            loop.HandleMessage(true);
        EXPECT_FALSE(AutomationRunning());
        StopAutomation();
        Application = saved;
        return outcome.value_or(TAutomationOutcome{false, -1, "the script did not end"});
    }
    // The same with a loop of its own.
    TAutomationOutcome Run(const std::string& script, TAutomationOptions options = {}) {
        TApplication loop;
        return RunWith(loop, script, std::move(options));
    }

    std::string RawLog() const {
        const std::vector<std::uint8_t> bytes = ReadFileBytes(File("log.txt"));
        return std::string(bytes.begin(), bytes.end());
    }
    // The log without its two timing lines (the process's age and the time from the
    // script's start, which vary), when it has them.
    std::string Log() const {
        std::string log = RawLog();
        for (const char* timing : {"process age at the first step: ",
                                   "time from the script's start to the first step: "}) {
            if (log.rfind(timing, 0) != 0)
                break;
            const std::size_t end = log.find('\n');
            log = end == std::string::npos ? std::string() : log.substr(end + 1);
        }
        return log;
    }

    fs::path folder_;
    bool finished_ = false;
};

#define EXPECT_PASSED(outcome)                                                                     \
    EXPECT_TRUE((outcome).Passed) << (outcome).Line << ": " << (outcome).Message

// Clicks reach windowed and windowless controls; an unqualified name is looked up in the
// active form first (Other stays on top of the z-order but is not active), a qualified one in
// its form only.
TEST_F(AutomationTest, ClickReachesWindowedAndWindowlessControlsByName) {
    Scene scene;
    TForm other(nullptr);
    other.SetName("Other");
    other.FormStyle = fsStayOnTop;
    other.SetBounds(500, 40, 200, 120);
    TButton other_go(&other);
    other_go.SetName("Go");
    other_go.SetParent(&other);
    int other_clicks = 0;
    other_go.OnClick = [&](TComponent*) {
        ++other_clicks;
    };
    other.Show();
    scene.main.Show();
    SetForegroundWindow(scene.main.Handle());
    ASSERT_EQ(GetActiveWindow(), scene.main.Handle());

    const TAutomationOutcome outcome = Run("click Go\n"
                                           "click Other.Go\n"
                                           "click Other.Go\n"
                                           "click Back\n"
                                           "click Main.Front\n"
                                           "wait-idle\n"
                                           "quit\n");
    EXPECT_PASSED(outcome);
    EXPECT_EQ(scene.clicks["Go"], 1);
    EXPECT_EQ(other_clicks, 2);
    EXPECT_EQ(scene.clicks["Back"], 1);
    EXPECT_EQ(scene.clicks["Front"], 1);
    // The log opens with the process's age and the time from the script's start, each a
    // number of milliseconds.
    std::string log = RawLog();
    for (const std::string timing :
         {"process age at the first step: ", "time from the script's start to the first step: "}) {
        ASSERT_EQ(log.rfind(timing, 0), 0u) << log;
        const std::size_t ms = log.find(" ms\n");
        ASSERT_NE(ms, std::string::npos) << log;
        const std::string number = log.substr(timing.size(), ms - timing.size());
        EXPECT_FALSE(number.empty());
        EXPECT_EQ(number.find_first_not_of("0123456789"), std::string::npos) << number;
        log = log.substr(ms + 4);
    }
    EXPECT_EQ(log, "1: click Go\n2: click Other.Go\n3: click Other.Go\n4: click Back\n"
                   "5: click Main.Front\n6: wait-idle\n7: quit\nautomation: passed\n");
}

// Characters arrive in an EDIT window one UTF-16 unit at a time (the last character needs
// two), and the control has the focus afterwards.
TEST_F(AutomationTest, TypeSendsTheTextToTheControlsWindow) {
    Scene scene;
    scene.main.Show();
    // As the script writes it: quotes escaped, non-ASCII as UTF-8.
    const std::string text = "\"Gr\xC3\xBC\xC3\x9F"
                             "e \\\"x\\\" \xF0\x9F\x98\x80\"";
    const std::string script = "type Main.Field " + text + "\n" + "wait-idle\n" +
                               "expect Main.Field.Text = " + text + "\n" +
                               "expect Field.Focused = true\n"
                               "expect Go.Focused = false\n"
                               "expect Back.Focused = false\n"
                               "expect Main.Caption = \"Automation\"\n"
                               "expect Main.Font.Name = \"Tahoma\"\n"
                               "expect Main.Go.Anchors = [akLeft, akTop]\n"
                               "expect Hidden.Showing = false\n"
                               "expect Go.Showing = true\n"
                               "quit\n";
    const TAutomationOutcome outcome = Run(script);
    EXPECT_PASSED(outcome);
    EXPECT_EQ(scene.field.Text(), L"Gr\u00FC\u00DFe \"x\" \xD83D\xDE00");
    EXPECT_EQ(GetFocus(), scene.field.Handle());
}

// pick selects and notifies as a user's pick does: a combo box and a list box with
// LBS_NOTIFY tell their parent, with the selection already made.
TEST_F(AutomationTest, PickSelectsAnEntryAndNotifies) {
    Scene scene;
    scene.main.Show();
    const TAutomationOutcome outcome = Run("pick Choice 2\n"
                                           "pick Main.List 1\n"
                                           "pick List 3\n"
                                           "wait-idle\n"
                                           "quit\n");
    EXPECT_PASSED(outcome);
    EXPECT_EQ(SendMessageW(scene.choice.Handle(), CB_GETCURSEL, 0, 0), 2);
    EXPECT_EQ(SendMessageW(scene.list.Handle(), LB_GETCURSEL, 0, 0), 3);
    EXPECT_EQ(scene.choice.notified, std::vector<int>{2});
    EXPECT_EQ(scene.list.notified, (std::vector<int>{1, 3}));
}

// set assigns through the properties' setters, as a definition does: integers, booleans (in
// any case), strings, enumerations, sets, dotted paths and references to components of the
// form; expect reads the values back, and the controls and windows show them.
TEST_F(AutomationTest, SetAssignsPublishedPropertiesThroughTheirSetters) {
    Scene scene;
    scene.main.Show();
    const TAutomationOutcome outcome = Run("set Go.Left 120\n"
                                           "set Main.Go.Caption \"Hello \\\"you\\\"\"\n"
                                           "set Go.Enabled False\n"
                                           "set Hidden.Visible TRUE\n"
                                           "set Main.Stop.Align alBottom\n"
                                           "set Go.Anchors [akRight, akBottom]\n"
                                           "set Main.Back.Position -5\n"
                                           "set Back.Checked true\n"
                                           "set Main.Back.Font.Name \"Courier New\"\n"
                                           "set Back.Partner Front\n"
                                           "set Main.Caption \"Set\"\n"
                                           "expect Go.Left = 120\n"
                                           "expect Go.Caption = \"Hello \\\"you\\\"\"\n"
                                           "expect Go.Enabled = false\n"
                                           "expect Hidden.Visible = true\n"
                                           "expect Hidden.Showing = true\n"
                                           "expect Stop.Align = alBottom\n"
                                           "expect Main.Go.Anchors = [akRight, akBottom]\n"
                                           "expect Back.Position = -5\n"
                                           "expect Back.Checked = true\n"
                                           "expect Back.Font.Name = \"Courier New\"\n"
                                           "expect Main.Caption = \"Set\"\n"
                                           "quit\n");
    EXPECT_PASSED(outcome);
    const auto window_text = [](HWND window) {
        wchar_t text[64] = {};
        GetWindowTextW(window, text, 64);
        return std::wstring(text);
    };
    EXPECT_EQ(scene.go.Left(), 120);
    EXPECT_EQ(window_text(scene.go.Handle()), L"Hello \"you\"");
    EXPECT_FALSE(IsWindowEnabled(scene.go.Handle()));
    EXPECT_TRUE(IsWindowVisible(scene.hidden.Handle()));
    EXPECT_EQ(scene.go.Anchors(), TAnchors(akRight | akBottom));
    RECT client{};
    GetClientRect(scene.main.Handle(), &client);
    EXPECT_EQ(scene.stop.Align(), alBottom);
    EXPECT_EQ(scene.stop.Width(), client.right) << "the form laid Stop out along its bottom";
    EXPECT_EQ(scene.stop.Top() + scene.stop.Height(), client.bottom);
    EXPECT_EQ(scene.back.position, -5);
    EXPECT_TRUE(scene.back.checked);
    EXPECT_EQ(scene.back.Font().Name(), L"Courier New");
    EXPECT_EQ(scene.back.partner, &scene.front);
    EXPECT_EQ(window_text(scene.main.Handle()), L"Set");
}

// What a set causes is handled before the next step: the repaint it asked for has been done.
// A setter that opens a message box opens it from the queue, so the script goes on inside its
// loop and answers it.
TEST_F(AutomationTest, SetLetsTheProgramHandleWhatTheChangeCaused) {
    Scene scene;
    scene.main.Show();
    EXPECT_PASSED(Run("wait-idle\n"
                      "expect Back.PaintedColor = clBtnFace\n"
                      "set Back.Color clLime\n"
                      "expect Back.PaintedColor = clLime\n"
                      "set Back.Color 0x123456\n"
                      "expect Back.PaintedColor = 1193046\n"
                      "set Back.Ask \"Go on?\"\n"
                      "expect Back.Showing = true\n"
                      "key Escape\n"
                      "wait-idle\n"
                      "quit\n"));
    EXPECT_EQ(scene.back.answer, IDCANCEL);
}

// A click opens a modal form; the script goes on inside its loop and the keys reach the
// form's default and cancel buttons, or close it (Alt+F4, mrCancel without a click).
TEST_F(AutomationTest, KeysReachAModalFormOpenedByAClick) {
    struct Case {
        const char* key;
        int result;
        int ok_clicks;
        int cancel_clicks;
    };
    for (const Case c : {Case{"Enter", mrOk, 1, 0}, Case{"Escape", mrCancel, 0, 1},
                         Case{"Alt+F4", mrCancel, 0, 0}}) {
        SCOPED_TRACE(c.key);
        TApplication loop;
        Scene scene;
        // The dialog belongs to the application, which is where the runner finds it.
        TForm* dialog = loop.CreateForm<TForm>();
        dialog->SetName("Dialog");
        dialog->BorderStyle = bsDialog;
        dialog->SetBounds(120, 120, 260, 120);
        TButton* ok = new TButton(dialog);
        TButton* cancel = new TButton(dialog);
        int ok_clicks = 0, cancel_clicks = 0;
        for (auto [button, name, counter] :
             {std::tuple{ok, "Ok", &ok_clicks}, std::tuple{cancel, "Cancel", &cancel_clicks}}) {
            button->SetName(name);
            button->SetParent(dialog);
            button->OnClick = [counter = counter](TComponent*) {
                ++*counter;
            };
        }
        ok->SetBounds(20, 40, 75, 25);
        ok->SetDefault(true);
        ok->ModalResult = mrOk;
        cancel->SetBounds(110, 40, 75, 25);
        cancel->SetCancel(true);
        cancel->ModalResult = mrCancel;
        int result = -1;
        scene.go.OnClick = [&](TComponent*) {
            result = dialog->ShowModal();
        };
        scene.main.Show();

        EXPECT_PASSED(RunWith(loop, std::string("click Main.Go\n"
                                                "wait-idle\n"
                                                "expect Dialog.Showing = true\n"
                                                "expect Ok.Focused = true\n") +
                                        "key " + c.key +
                                        "\n"
                                        "wait-idle\n"
                                        "expect Dialog.Showing = false\n"
                                        "quit\n"));
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(ok_clicks, c.ok_clicks);
        EXPECT_EQ(cancel_clicks, c.cancel_clicks);
    }
}

// Tab and Shift+Tab move the focus through the form as in a dialog; letters become characters
// once (the loop translates the keys, Shift making capitals); Space presses the focused
// button.
TEST_F(AutomationTest, TabAndShiftTabMoveTheFocus) {
    Scene scene;
    scene.main.Show();
    const TAutomationOutcome outcome = Run("click Stop\n"
                                           "wait-idle\n"
                                           "expect Stop.Focused = true\n"
                                           "key Shift+Tab\n"
                                           "wait-idle\n"
                                           "expect Go.Focused = true\n"
                                           "key Tab\n"
                                           "key Tab\n"
                                           "wait-idle\n"
                                           "expect Field.Focused = true\n"
                                           "key Shift+G\n"
                                           "key o\n"
                                           "key 1\n"
                                           "wait-idle\n"
                                           "expect Field.Text = \"Go1\"\n"
                                           "key Shift+Tab\n"
                                           "key Space\n"
                                           "wait-idle\n"
                                           "quit\n");
    EXPECT_PASSED(outcome);
    EXPECT_EQ(scene.clicks["Stop"], 2) << "the click, then Space";
    EXPECT_EQ(scene.clicks["Go"], 0);
    EXPECT_EQ(GetKeyState(VK_SHIFT) & 0x8000, 0) << "Shift is released afterwards";
}

// A message box opened by a click runs its own loop; the script dumps it and answers it.
TEST_F(AutomationTest, KeysAnswerAMessageBoxOpenedByAClick) {
    struct Case {
        const char* key;
        int answer;
    };
    for (const Case c : {Case{"Enter", IDOK}, Case{"Escape", IDCANCEL}}) {
        SCOPED_TRACE(c.key);
        Scene scene;
        int answer = 0;
        scene.go.OnClick = [&](TComponent*) {
            answer = MessageBoxW(scene.main.Handle(), L"Continue?", L"Question", MB_OKCANCEL);
        };
        scene.main.Show();
        EXPECT_PASSED(Run("click Go\nwait-idle\ndump " + Quoted(File("box.json")) + "\nkey " +
                          c.key + "\nwait-idle\nquit\n"));
        EXPECT_EQ(answer, c.answer);

        // The box is in the dump with its buttons; the form it belongs to is disabled.
        const Json windows = ReadJson(File("box.json"));
        const Json* box = nullptr;
        for (const Json& window : windows.items)
            if (window["class"].text == "#32770")
                box = &window;
        ASSERT_NE(box, nullptr);
        EXPECT_EQ((*box)["text"].text, "Question");
        EXPECT_TRUE((*box)["visible"].boolean);
        std::vector<std::string> buttons;
        bool message_shown = false;
        for (const Json& child : (*box)["children"].items) {
            if (child["class"].text == "Button")
                buttons.push_back(child["text"].text);
            message_shown |= child["text"].text == "Continue?";
        }
        std::sort(buttons.begin(), buttons.end()); // their stacking is the system's affair
        EXPECT_EQ(buttons, (std::vector<std::string>{"Cancel", "OK"}));
        EXPECT_TRUE(message_shown);
        const Json* main = FindNamed(windows, "Main");
        ASSERT_NE(main, nullptr);
        EXPECT_FALSE((*main)["enabled"].boolean);
    }
}

// The dump: every form with bounds, state and published values; children from the back to
// the front (windowless first, then windows in the window manager's order); text escaped.
TEST_F(AutomationTest, DumpDescribesEveryWindowAndControl) {
    Scene scene;
    scene.back.checked = true;
    scene.back.item_index = 2;
    scene.back.position = 42;
    scene.back.items = {L"one", L"two \"2\" \\ \u00E9"};
    const std::wstring awkward = L"Stop \"now\" \\ \x01\t\n \u00FC \xD83D\xDE00";
    TForm other(nullptr);
    other.SetName("Other");
    other.FormStyle = fsStayOnTop;
    other.SetBounds(500, 40, 200, 120);
    other.Show();
    scene.main.Show();
    SetWindowTextW(scene.stop.Handle(), awkward.c_str());
    // The windows' stacking, from the back: Stop, Field, Hidden, Disabled, Choice, List, Go.
    for (TWinControl* control : std::initializer_list<TWinControl*>{
             &scene.stop, &scene.field, &scene.hidden, &scene.disabled, &scene.choice, &scene.list,
             &scene.go})
        SetWindowPos(control->Handle(), HWND_TOP, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);

    const TAutomationOutcome outcome =
        Run("type Field abc\nwait-idle\ndump " + Quoted(File("windows.json")) + "\nquit\n");
    EXPECT_PASSED(outcome);
    const Json windows = ReadJson(File("windows.json"));
    ASSERT_EQ(windows.kind, Json::Array);

    const Json* main = FindNamed(windows, "Main");
    const Json* other_json = FindNamed(windows, "Other");
    ASSERT_NE(main, nullptr);
    ASSERT_NE(other_json, nullptr);
    EXPECT_EQ((*main)["class"].text, "TForm");
    EXPECT_EQ((*main)["text"].text, "Automation");
    EXPECT_EQ(Bounds(*main), WindowBounds(scene.main.Handle()));
    EXPECT_FALSE((*main)["topmost"].boolean);
    EXPECT_TRUE((*other_json)["topmost"].boolean);
    EXPECT_EQ(Bounds(*other_json), WindowBounds(other.Handle()));
    EXPECT_EQ(ChildNames(*main),
              (std::vector<std::string>{"Back", "Front", "Stop", "Field", "Hidden", "Disabled",
                                        "Choice", "List", "Go"}));

    const Json& back = *FindNamed(*main, "Back");
    EXPECT_EQ(back["class"].text, "TSwatch");
    EXPECT_EQ(Bounds(back), (std::vector<int>{10, 10, 60, 40}));
    EXPECT_TRUE(back["checked"].boolean);
    EXPECT_EQ(back["itemIndex"].number, 2);
    EXPECT_EQ(back["position"].number, 42);
    ASSERT_EQ(back["items"].items.size(), 2u);
    EXPECT_EQ(back["items"].items[1].text, "two \"2\" \\ \xC3\xA9");
    EXPECT_EQ(back.Find("children"), nullptr);
    EXPECT_EQ(back.Find("topmost"), nullptr);
    EXPECT_EQ(FindNamed(*main, "Front")->Find("checked")->boolean, false);

    const Json& go = *FindNamed(*main, "Go");
    EXPECT_EQ(go["class"].text, "TButton");
    EXPECT_EQ(go["text"].text, "Go");
    EXPECT_EQ(Bounds(go), (std::vector<int>{100, 10, 75, 25}));
    EXPECT_TRUE(go["visible"].boolean);
    EXPECT_TRUE(go["enabled"].boolean);
    EXPECT_FALSE(go["focused"].boolean);
    EXPECT_EQ(go.Find("checked"), nullptr);
    EXPECT_EQ(go["children"].items.size(), 0u);
    EXPECT_EQ(FindNamed(*main, "Stop")->operator[]("text").text, WideToUtf8(awkward));
    EXPECT_FALSE(FindNamed(*main, "Hidden")->operator[]("visible").boolean);
    EXPECT_FALSE(FindNamed(*main, "Disabled")->operator[]("enabled").boolean);
    EXPECT_TRUE(FindNamed(*main, "Field")->operator[]("focused").boolean);
    EXPECT_EQ(FindNamed(*main, "Field")->operator[]("text").text, "abc");
}

// Removes a dump extension at the end of a test, passed or not.
class ExtensionScope {
public:
    explicit ExtensionScope(TDumpExtension extension)
        : id_(AddDumpExtension(std::move(extension))) {}
    ~ExtensionScope() { RemoveDumpExtension(id_); }
    ExtensionScope(const ExtensionScope&) = delete;
    ExtensionScope& operator=(const ExtensionScope&) = delete;
    int Id() const { return id_; }

private:
    int id_;
};

std::vector<std::string> Keys(const Json& object) {
    std::vector<std::string> keys;
    for (const auto& [key, value] : object.members)
        keys.push_back(key);
    return keys;
}

// Extensions add their keys to the controls they speak of, after the dump's own keys and
// before "children", in the order the extensions were added; removed, they leave the dump as
// it was.
TEST_F(AutomationTest, DumpExtensionsAddKeysBeforeTheChildren) {
    Scene scene;
    scene.main.Show();
    test::PumpMessages();
    const std::string plain = DumpControlJson(scene.main);
    ExtensionScope skin([](TControl& control, TDumpKeys& keys) {
        if (control.Name() == "Go") {
            keys.String("skinSection", "BUTTON");
            keys.Integer("sectionIndex", 12);
        } else if (control.Name() == "Back") {
            keys.Integer("sectionIndex", -1);
        } else if (control.Name() == "Main") {
            keys.Object("skinManager", [](TDumpValues& manager) {
                manager.String("skinName", "Topaz \"internal\"");
                manager.String("skinInfo", "6.14");
                manager.Boolean("active", true);
                manager.Integer("hueOffset", -120);
            });
        }
    });
    ExtensionScope second([](TControl& control, TDumpKeys& keys) {
        if (control.Name() == "Go")
            keys.Boolean("second", false);
    });
    EXPECT_PASSED(Run("dump " + Quoted(File("windows.json")) + "\nquit\n"));
    const Json windows = ReadJson(File("windows.json"));
    const Json* main = FindNamed(windows, "Main");
    ASSERT_NE(main, nullptr);
    const std::vector<std::string> common = {"class",   "name",    "text",   "bounds",
                                             "visible", "enabled", "focused"};
    const auto with = [&common](std::vector<std::string> more) {
        std::vector<std::string> keys = common;
        keys.insert(keys.end(), more.begin(), more.end());
        return keys;
    };
    EXPECT_EQ(Keys(*main),
              with({"position", "topmost", "clientOrigin", "skinManager", "children"}));
    const Json& manager = (*main)["skinManager"];
    EXPECT_EQ(Keys(manager),
              (std::vector<std::string>{"skinName", "skinInfo", "active", "hueOffset"}));
    EXPECT_EQ(manager["skinName"].text, "Topaz \"internal\"");
    EXPECT_EQ(manager["skinInfo"].text, "6.14");
    EXPECT_TRUE(manager["active"].boolean);
    EXPECT_EQ(manager["hueOffset"].number, -120);

    const Json& go = *FindNamed(*main, "Go");
    EXPECT_EQ(Keys(go), with({"skinSection", "sectionIndex", "second", "children"}));
    EXPECT_EQ(go["skinSection"].text, "BUTTON");
    EXPECT_EQ(go["sectionIndex"].number, 12);
    EXPECT_FALSE(go["second"].boolean);
    const Json& back = *FindNamed(*main, "Back");
    EXPECT_EQ(Keys(back), with({"checked", "itemIndex", "items", "position", "sectionIndex"}));
    EXPECT_EQ(back["sectionIndex"].number, -1);
    EXPECT_EQ(Keys(*FindNamed(*main, "Stop")), with({"children"}));

    RemoveDumpExtension(skin.Id());
    RemoveDumpExtension(second.Id());
    EXPECT_EQ(DumpControlJson(scene.main), plain);
}

// An extension that writes a key its object already has, or an object inside an object, fails
// the dump step with the reason, and no file is written.
TEST_F(AutomationTest, DumpExtensionsCannotRepeatKeysOrNestDeeper) {
    struct Case {
        std::function<void(TDumpKeys&)> write;
        std::string message;
    };
    const Case cases[] = {
        {[](TDumpKeys& keys) { keys.String("name", "Other"); },
         "the dump writes the key \"name\" twice in one object"},
        {[](TDumpKeys& keys) { keys.Integer("children", 0); },
         "the dump writes the key \"children\" twice in one object"},
        {[](TDumpKeys& keys) {
             keys.Integer("index", 1);
             keys.Boolean("index", true);
         },
         "the dump writes the key \"index\" twice in one object"},
        {[](TDumpKeys& keys) {
             keys.Object("skin", [](TDumpValues& skin) {
                 skin.String("name", "a");
                 skin.String("name", "b");
             });
         },
         "the dump writes the key \"name\" twice in one object"},
        {[](TDumpKeys& keys) {
             keys.Object("skin", [](TDumpValues& skin) {
                 dynamic_cast<TDumpKeys&>(skin).Object("inner", [](TDumpValues&) {});
             });
         },
         "the dump takes objects one level deep only"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Scene scene;
        scene.main.Show();
        ExtensionScope extension([&c](TControl& control, TDumpKeys& keys) {
            if (control.Name() == "Go")
                c.write(keys);
        });
        const TAutomationOutcome outcome =
            Run("click Go\ndump " + Quoted(File("windows.json")) + "\nquit\n");
        EXPECT_FALSE(outcome.Passed);
        EXPECT_EQ(outcome.Line, 2);
        EXPECT_EQ(outcome.Message, c.message);
        EXPECT_FALSE(fs::exists(File("windows.json")));
    }
}

// Screenshots of the active window, of a form and of a windowless control (the part of its
// parent where it is, Front included where it covers Back).
TEST_F(AutomationTest, ScreenshotsWriteWhatTheWindowShows) {
    Scene scene;
    scene.main.Show();
    const TAutomationOutcome outcome =
        Run("screenshot " + Quoted(File("active.png")) + "\n" + "screenshot " +
            Quoted(File("form.png")) + " Main\n" + "screenshot " + Quoted(File("back.png")) +
            " Back\n" + "screenshot " + Quoted(File("go.png")) + " Main.Go\n" + "quit\n");
    EXPECT_PASSED(outcome);
    const std::vector<int> bounds = WindowBounds(scene.main.Handle());
    for (const char* name : {"active.png", "form.png"}) {
        const Png png = ReadPng(File(name));
        EXPECT_EQ(png.width, bounds[2]) << name;
        EXPECT_EQ(png.height, bounds[3]) << name;
    }
    const Png back = ReadPng(File("back.png"));
    ASSERT_EQ(back.width, 60);
    ASSERT_EQ(back.height, 40);
    EXPECT_EQ(back.Pixel(0, 0), RGBColor(255, 0, 0));
    EXPECT_EQ(back.Pixel(39, 24), RGBColor(255, 0, 0));
    EXPECT_EQ(back.Pixel(40, 25), RGBColor(0, 0, 255)) << "Front covers this corner";
    EXPECT_EQ(back.Pixel(59, 39), RGBColor(0, 0, 255));
    const Png go = ReadPng(File("go.png"));
    EXPECT_EQ(go.width, 75);
    EXPECT_EQ(go.height, 25);
}

// ---- The pointer ----

// A component whose Mark property, when a script sets it, says so: `set Probe.Mark "x"` puts
// a mark among the events a test records, where the steps before it have had their effect.
class TProbe : public TComponent {
public:
    using TComponent::TComponent;
    static const TClassInfo& StaticClassInfo() {
        static const TClassInfo info =
            TClassBuilder<TProbe>("TProbe", &TComponent::StaticClassInfo())
                .String(
                    "Mark", [](const TProbe&) { return std::wstring(); },
                    [](TProbe& probe, const std::wstring& mark) {
                        if (probe.OnMark)
                            probe.OnMark(WideToUtf8(mark));
                    })
                .Build();
        return info;
    }
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    std::function<void(const std::string&)> OnMark;
};

// The screen's bottom-right corner, where no window of the tests goes.
POINT ScreenCorner() {
    return {GetSystemMetrics(SM_XVIRTUALSCREEN) + GetSystemMetrics(SM_CXVIRTUALSCREEN) - 1,
            GetSystemMetrics(SM_YVIRTUALSCREEN) + GetSystemMetrics(SM_CYVIRTUALSCREEN) - 1};
}

// A form with a windowed button (Go) and a windowless one (Speed) that records what they hear
// of the mouse: "enter Go", "leave Speed", "click Go", and the marks set through Probe.
struct PointerScene {
    TForm main{nullptr};
    TButton go{&main};
    TSpeedButton speed{&main};
    TProbe probe{&main};
    std::vector<std::string> events;

    PointerScene() {
        main.SetName("Main");
        main.BorderStyle = bsSingle;
        main.SetBounds(60, 60, 0, 0);
        main.SetClientSize(300, 120);
        probe.SetName("Probe");
        probe.OnMark = [this](const std::string& mark) {
            events.push_back("| " + mark);
        };
        Place(go, "Go", {20, 20, 90, 30});
        Place(speed, "Speed", {150, 20, 90, 30});
        go.SetText(L"Go");
        speed.SetText(L"Speed");
    }
    void Place(TControl& control, const std::string& name, RECT bounds) {
        control.SetName(name);
        control.SetBounds(bounds.left, bounds.top, bounds.right, bounds.bottom);
        control.SetParent(&main);
        control.OnMouseEnter = [this, name](TComponent*) {
            events.push_back("enter " + name);
        };
        control.OnMouseLeave = [this, name](TComponent*) {
            events.push_back("leave " + name);
        };
        control.OnClick = [this, name](TComponent*) {
            events.push_back("click " + name);
        };
    }
    // Shown with the pointer away from it, so that nothing has entered before the script runs.
    void Show() {
        const POINT corner = ScreenCorner();
        SetCursorPos(corner.x, corner.y);
        main.Show();
        test::PumpMessages();
        events.clear();
    }
    // The events between the marks, each stretch sorted: the order in which two windows hear
    // of one move is the system's affair.
    std::vector<std::vector<std::string>> Stretches() const {
        std::vector<std::vector<std::string>> stretches(1);
        for (const std::string& event : events) {
            if (event.rfind("| ", 0) == 0) {
                stretches.emplace_back();
                continue;
            }
            stretches.back().push_back(event);
        }
        for (auto& stretch : stretches)
            std::sort(stretch.begin(), stretch.end());
        return stretches;
    }
};

using Stretches = std::vector<std::vector<std::string>>;

// hover moves the real pointer: a control with a window and a windowless one each hear the
// mouse enter, and leave when unhover takes the pointer off the program's windows or hover
// takes it to the other control; a second hover on the same control changes nothing. Each
// step has had its effect when the next one runs.
TEST_F(AutomationTest, HoverAndUnhoverReachWindowedAndWindowlessControls) {
    PointerScene scene;
    scene.Show();
    EXPECT_PASSED(Run("hover Go\n"
                      "set Probe.Mark \"1\"\n"
                      "unhover\n"
                      "set Probe.Mark \"2\"\n"
                      "hover Main.Speed\n"
                      "set Probe.Mark \"3\"\n"
                      "unhover\n"
                      "set Probe.Mark \"4\"\n"
                      "hover Go\n"
                      "hover Speed\n"
                      "set Probe.Mark \"5\"\n"
                      "hover Go\n"
                      "set Probe.Mark \"6\"\n"
                      "hover Go\n"
                      "set Probe.Mark \"7\"\n"
                      "unhover\n"
                      "set Probe.Mark \"8\"\n"
                      "quit\n"));
    EXPECT_EQ(scene.Stretches(), (Stretches{{"enter Go"},
                                            {"leave Go"},
                                            {"enter Speed"},
                                            {"leave Speed"},
                                            {"enter Go", "enter Speed", "leave Go"},
                                            {"enter Go", "leave Speed"},
                                            {},
                                            {"leave Go"},
                                            {}}));
    EXPECT_FALSE(scene.go.MouseInControl());
    EXPECT_FALSE(scene.speed.MouseInControl());
    // The pointer rests where no window of the program is.
    POINT at{};
    GetCursorPos(&at);
    HWND under = WindowFromPoint(at);
    DWORD process = 0;
    GetWindowThreadProcessId(under, &process);
    EXPECT_NE(process, GetCurrentProcessId());
}

// mouse-down and mouse-up are a click in two halves: the button looks pressed in between, and
// the click comes with the release. A release over another control goes to the window that
// captured the mouse at the press, as the system sends it, and makes no click.
TEST_F(AutomationTest, MouseDownAndUpClickInTwoHalves) {
    PointerScene scene;
    scene.Show();
    scene.probe.OnMark = [&scene](const std::string& mark) {
        const bool go_pushed =
            (SendMessageW(scene.go.Handle(), BM_GETSTATE, 0, 0) & BST_PUSHED) != 0;
        scene.events.push_back("| " + mark + (scene.speed.Pressed() ? " Speed pressed" : "") +
                               (go_pushed ? " Go pushed" : ""));
    };
    EXPECT_PASSED(Run("mouse-down Speed\n"
                      "set Probe.Mark \"down\"\n"
                      "mouse-up Main.Speed\n"
                      "set Probe.Mark \"up\"\n"
                      "mouse-down Go\n"
                      "set Probe.Mark \"down\"\n"
                      "mouse-up Go\n"
                      "set Probe.Mark \"up\"\n"
                      "mouse-down Speed\n"
                      "mouse-up Go\n"
                      "set Probe.Mark \"apart\"\n"
                      "mouse-down Go\n"
                      "mouse-up Speed\n"
                      "set Probe.Mark \"apart\"\n"
                      "unhover\n"
                      "quit\n"));
    std::vector<std::string> clicks_and_marks;
    for (const std::string& event : scene.events)
        if (event.rfind("enter ", 0) != 0 && event.rfind("leave ", 0) != 0)
            clicks_and_marks.push_back(event);
    EXPECT_EQ(clicks_and_marks, (std::vector<std::string>{"| down Speed pressed", "click Speed",
                                                          "| up", "| down Go pushed", "click Go",
                                                          "| up", "| apart", "| apart"}));
    EXPECT_EQ(GetCapture(), nullptr);
}

// Pointer steps fail, naming the control, where a user could not reach it.
TEST_F(AutomationTest, PointerStepsFailWhereTheUserCouldNotPoint) {
    struct Case {
        std::string step;
        std::string message;
    };
    const Case cases[] = {
        {"hover Nobody", "no form has a component named Nobody"},
        {"hover Main.Hidden", "Main.Hidden is not showing"},
        {"mouse-down Disabled", "Disabled is disabled"},
        {"mouse-up Back", "Back is covered by Front"},
        {"hover Covered", "Covered is covered by the window of Other"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Scene scene;
        // A form of its own over Covered, a button of Main.
        TButton covered(&scene.main);
        covered.SetName("Covered");
        covered.SetBounds(300, 200, 60, 40);
        covered.SetParent(&scene.main);
        TForm other(nullptr);
        other.SetName("Other");
        other.FormStyle = fsStayOnTop;
        scene.main.Show();
        RECT client{};
        GetClientRect(covered.Handle(), &client);
        POINT centre{client.right / 2, client.bottom / 2};
        ClientToScreen(covered.Handle(), &centre);
        other.SetBounds(centre.x - 20, centre.y - 20, 40, 40);
        other.BorderStyle = bsNone;
        other.Show();
        test::PumpMessages();
        scene.front.SetBounds(20, 15, 50, 50); // over the centre of Back
        const TAutomationOutcome outcome = Run(c.step + "\nquit\n");
        EXPECT_FALSE(outcome.Passed);
        EXPECT_EQ(outcome.Line, 1);
        EXPECT_EQ(outcome.Message, c.message);
    }
}

// A screenshot of several frames lets the program run between them: a timer of the form keeps
// firing and the control repaints with what it changed, so each frame shows a later state.
TEST_F(AutomationTest, ScreenshotFramesLetTheProgramRunBetweenThem) {
    Scene scene;
    // The colour of Back after `ticks` ticks of the timer.
    const auto shade = [](int ticks) {
        return RGBColor(std::uint8_t(ticks & 0xFF), std::uint8_t((ticks >> 8) & 0xFF), 77);
    };
    const auto frame = [this](int index) {
        char name[32];
        std::snprintf(name, sizeof name, "x-%03d.png", index);
        return File(name);
    };
    scene.back.colour = shade(0);
    int ticks = 0;
    std::vector<int> frames_at_tick; // how many frames had been written at each tick
    TTimer timer(&scene.main);
    timer.SetInterval(10);
    timer.OnTimer = [&](TComponent*) {
        ++ticks;
        int written = 0;
        while (fs::exists(frame(written)))
            ++written;
        frames_at_tick.push_back(written);
        scene.back.colour = shade(ticks);
        scene.back.Invalidate();
    };
    scene.main.Show();
    EXPECT_PASSED(Run("screenshot " + Quoted(File("x.png")) +
                      " Back --frames 3 --interval 30\n"
                      "quit\n"));
    timer.SetEnabled(false);

    EXPECT_FALSE(fs::exists(File("x.png")));
    EXPECT_FALSE(fs::exists(frame(3)));
    // The timer fired while one frame was written and while two were.
    EXPECT_GT(std::count(frames_at_tick.begin(), frames_at_tick.end(), 1), 0);
    EXPECT_GT(std::count(frames_at_tick.begin(), frames_at_tick.end(), 2), 0);
    // Each frame shows Back as a later tick painted it.
    std::vector<int> painted_ticks;
    for (int index = 0; index < 3; ++index) {
        SCOPED_TRACE(index);
        const Png png = ReadPng(frame(index));
        ASSERT_EQ(png.width, 60);
        ASSERT_EQ(png.height, 40);
        const TColor colour = png.Pixel(5, 5);
        EXPECT_EQ(png.Pixel(59, 0), colour);
        ASSERT_EQ(GetBValue(colour), 77);
        painted_ticks.push_back(GetRValue(colour) | GetGValue(colour) << 8);
    }
    EXPECT_LT(painted_ticks[0], painted_ticks[1]);
    EXPECT_LT(painted_ticks[1], painted_ticks[2]);
    EXPECT_LE(painted_ticks[2], ticks);
}

// A frame that cannot be taken fails the step with its line, the first frame or a later one
// (Back hidden once the first frame is written), and the frames after it are not taken.
TEST_F(AutomationTest, ScreenshotFramesFailWithTheirStep) {
    struct Case {
        std::string file;
        bool hide_after_first;
        std::string message;
        int written;
    };
    const std::string missing = WideToUtf8((folder_ / "missing" / "x").generic_wstring());
    const std::string present = WideToUtf8((folder_ / "x").generic_wstring());
    const Case cases[] = {
        {missing + ".png", false, "cannot create " + missing + "-000.png", 0},
        {present + ".png", true, "Back is not showing", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        Scene scene;
        TTimer timer(&scene.main);
        timer.SetInterval(10);
        timer.OnTimer = [&](TComponent*) {
            if (c.hide_after_first && fs::exists(File("x-000.png")))
                scene.back.SetVisible(false);
        };
        scene.main.Show();
        const TAutomationOutcome outcome =
            Run("wait-idle\nscreenshot \"" + c.file + "\" Back --frames 3 --interval 50\nquit\n");
        EXPECT_FALSE(outcome.Passed);
        EXPECT_EQ(outcome.Line, 2);
        EXPECT_EQ(outcome.Message, c.message);
        EXPECT_EQ(fs::exists(File("x-000.png")), c.written > 0);
        EXPECT_FALSE(fs::exists(File("x-001.png")));
        fs::remove(File("x-000.png"));
    }
}

// Top-level windows of a class named through AddDumpedWindowClass are listed, while shown,
// with their class's dump name, their place on the screen and nothing more; the class is
// matched without regard to case, and naming it again renames its entries. Once removed, the
// windows are not listed.
TEST_F(AutomationTest, DumpListsShownWindowsOfANamedClass) {
    static const bool registered = [] {
        WNDCLASSW wc{};
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = GetModuleHandleW(nullptr);
        wc.lpszClassName = L"KalvoTestHalo";
        return RegisterClassW(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    struct Halo {
        HWND window;
        explicit Halo(bool shown)
            : window(CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE, L"KalvoTestHalo", L"",
                                     WS_POPUP | (shown ? WS_VISIBLE : 0), 310, 330, 90, 50, nullptr,
                                     nullptr, GetModuleHandleW(nullptr), nullptr)) {}
        ~Halo() { DestroyWindow(window); }
    };
    struct Named {
        ~Named() { RemoveDumpedWindowClass(L"KalvoTestHalo"); }
    } named;
    Scene scene;
    scene.main.Show();
    const Halo shown(true);
    const Halo hidden(false);
    ASSERT_NE(shown.window, nullptr);
    ASSERT_NE(hidden.window, nullptr);
    AddDumpedWindowClass(L"KalvoTestHalo", "first");
    AddDumpedWindowClass(L"kalvotesthalo", "halo");
    EXPECT_PASSED(Run("dump " + Quoted(File("named.json")) + "\nquit\n"));
    RemoveDumpedWindowClass(L"KALVOTESTHALO");
    EXPECT_PASSED(Run("dump " + Quoted(File("removed.json")) + "\nquit\n"));

    const auto classes = [](const Json& windows) {
        std::vector<std::string> names;
        for (const Json& window : windows.items)
            names.push_back(window["class"].text);
        std::sort(names.begin(), names.end());
        return names;
    };
    const Json named_windows = ReadJson(File("named.json"));
    EXPECT_EQ(classes(named_windows), (std::vector<std::string>{"TForm", "halo"}));
    for (const Json& window : named_windows.items) {
        if (window["class"].text != "halo")
            continue;
        EXPECT_EQ(Keys(window), (std::vector<std::string>{"class", "name", "bounds", "visible"}));
        EXPECT_EQ(window["name"].text, "");
        EXPECT_EQ(Bounds(window), WindowBounds(shown.window));
        EXPECT_EQ(Bounds(window), (std::vector<int>{310, 330, 90, 50}));
        EXPECT_TRUE(window["visible"].boolean);
    }
    EXPECT_EQ(classes(ReadJson(File("removed.json"))), std::vector<std::string>{"TForm"});
}

// The first failing step ends the script: it is reported with its line, the steps before it
// ran, the steps after it did not, and the log has every step run and the failure.
TEST_F(AutomationTest, FailuresNameTheLineAndStopTheScript) {
    struct Case {
        std::string step;
        std::string message;
        unsigned timeout_ms = 60000;
    };
    const Case cases[] = {
        {"click Nobody", "no form has a component named Nobody"},
        {"click Missing.Go", "there is no form named Missing"},
        {"click Main.Nobody", "the form Main has no component named Nobody"},
        {"click Main.Hidden", "Main.Hidden is not showing"},
        {"click Main.Disabled", "Main.Disabled is disabled"},
        {"type Main.Back x", "Main.Back has no window to type into"},
        {"pick Main.Go 0", "Main.Go is not a combo box or list box"},
        {"pick Choice 3", "Choice has 3 entries, no entry 3"},
        {"expect Main.Go.Caption = \"Stop\"",
         "expect Main.Go.Caption: expected \"Stop\", found \"Go\""},
        {"expect Go.Visible = false", "expect Go.Visible: expected false, found true"},
        {"expect Main.Stop.Focused = true", "expect Main.Stop.Focused: expected true, found false"},
        {"expect Go.Nothing = 1", "Go (TButton) has no published property Nothing"},
        {"expect Main.Go.OnClick = x", "the property OnClick of TButton cannot be read"},
        {"set Nobody.Left 1", "no form has a component named Nobody"},
        {"set Missing.Go.Left 1", "no form has a component named Missing"},
        {"set Go.Nothing 1", "Go (TButton) has no published property Nothing"},
        {"set Back.Items strings { \"a\" }", "the property Items of TSwatch cannot be set"},
        {"set Go.Left \"wide\"", "set Go.Left: expected an integer, found a string"},
        {"set Go.Left 3000000000", "set Go.Left: the number 3000000000 is too large"},
        {"set Go.Enabled yes", "set Go.Enabled: expected true or false, found a name"},
        {"set Go.Align alMiddle",
         "set Go.Align: 'alMiddle' is not one of alNone, alTop, alBottom, alLeft, alRight, "
         "alClient"},
        {"set Main.Go.Anchors [akLeft, akUp]",
         "set Main.Go.Anchors: 'akUp' is not a member of this set"},
        {"set Go.Font.Color clMauve", "set Go.Font.Color: 'clMauve' is not a colour name"},
        {"set Back.Partner Nobody", "set Back.Partner: Main has no component named 'Nobody'"},
        {"set Go.OnClick GoClick", "set Go.OnClick: a script cannot bind an event to a handler"},
        {"set Back.Fault \"definition\"", "set Back.Fault: a bad definition"},
        {"set Back.Fault \"range\"", "set Back.Fault: out of range"},
        {"set Back.Fault \"other\"", "an unknown error"},
        {"sleep 5000", "the script timed out after 400 ms", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.step);
        Scene scene;
        scene.main.Show();
        TAutomationOptions options;
        options.TimeoutMs = c.timeout_ms;
        const TAutomationOutcome outcome =
            Run("# before\n\nclick Main.Go\n" + c.step + "\nclick Main.Go\nquit\n", options);
        EXPECT_FALSE(outcome.Passed);
        EXPECT_EQ(outcome.Line, 4);
        EXPECT_EQ(outcome.Message, c.message);
        EXPECT_EQ(scene.clicks["Go"], 1);
        EXPECT_EQ(Log(), "3: click Main.Go\n4: " + c.step + "\nautomation: 4: " + c.message + "\n");
    }
}

// What fails before or after the steps: a script that cannot be read, one that ends without
// quit.
TEST_F(AutomationTest, ScriptsThatCannotRunOrDoNotQuitFail) {
    Scene scene;
    scene.main.Show();
    struct Case {
        std::string script;
        int line;
        std::string message;
    };
    const Case cases[] = {
        {"click Go\n\nkey Entr\nquit\n", 3, "unknown key 'Entr'"},
        {"click Go\n\n# nothing more\n", 3, "the script ended without quit"},
        {"", 0, "the script ended without quit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const TAutomationOutcome outcome = Run(c.script);
        EXPECT_FALSE(outcome.Passed);
        EXPECT_EQ(outcome.Line, c.line);
        EXPECT_EQ(outcome.Message, c.message);
        EXPECT_NE(Log().find("automation: " + std::to_string(c.line) + ": " + c.message + "\n"),
                  std::string::npos);
    }
    // A file name is read as a script file.
    const fs::path file = File("script.txt");
    const std::string text = "click Go\nquit\n";
    WriteFileBytes(file, {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()});
    EXPECT_PASSED(Run(WideToUtf8(file.wstring())));
    EXPECT_EQ(scene.clicks["Go"], 2);
}

// A program that keeps posting itself work never lets a timer message through, and so never
// idle: the overall timeout still ends the script (it does not depend on the timer), and
// wait-idle gives up after its own bound.
TEST_F(AutomationTest, TimeoutsHoldWhileTheQueueNeverEmpties) {
    constexpr UINT Work = WM_APP + 9;
    struct Case {
        const char* script;
        bool flood_on_first_runner_message; // else: the click on Go starts it
        std::string message;
    };
    const Case cases[] = {
        {"click Go\nquit\n", false, "the script timed out after 600 ms"},
        // The runner's first message in this script is wait-idle's first probe.
        {"wait-idle\nquit\n", true, "the program did not become idle within 300 ms"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        Scene scene;
        bool flooding = false;
        const auto flood = [&] {
            flooding = true;
            PostMessageW(scene.main.Handle(), Work, 0, 0);
        };
        scene.main.HookWindowProc([&](TMessage& message, const TWndMethod& next) {
            if (message.Msg != Work)
                return next(message);
            if (!finished_)
                PostMessageW(scene.main.Handle(), Work, 0, 0);
        });
        scene.go.OnClick = [&](TComponent*) {
            flood();
        };
        scene.main.Show();
        TApplication loop;
        loop.OnMessage = [&](MSG& msg) {
            wchar_t name[64] = {};
            if (c.flood_on_first_runner_message && !flooding && msg.hwnd &&
                GetClassNameW(msg.hwnd, name, 64) && std::wstring(name) == L"KalvoAutomation")
                flood();
            return false;
        };
        TAutomationOptions options;
        options.TimeoutMs = 600;
        options.IdleTimeoutMs = 300;
        const TAutomationOutcome outcome = RunWith(loop, c.script, options);
        EXPECT_TRUE(flooding);
        EXPECT_FALSE(outcome.Passed);
        EXPECT_EQ(outcome.Line, 1);
        EXPECT_EQ(outcome.Message, c.message);
    }
}

// The way in of the real program: the script named by KALVO_AUTOMATION runs in a process of
// its own (this test program, running only AutomationChild), which ends with the script's
// status: 0 after quit, 3 on failure, even while a message box waits for an answer.
TEST_F(AutomationTest, EnvironmentScriptEndsTheProcessWithItsStatus) {
    SetEnvironmentVariableW(L"KALVO_AUTOMATION", nullptr);
    EXPECT_FALSE(StartAutomationFromEnvironment());
    EXPECT_FALSE(AutomationRunning());

    struct Case {
        const char* script;
        const wchar_t* timeout_ms;
        DWORD exit_code;
        std::string last_line;
    };
    const Case cases[] = {
        {"click Go\nwait-idle\nexpect Main.Go.Caption = \"Nope\"\nquit\n", L"30000", 3,
         "automation: 3: expect Main.Go.Caption: expected \"Nope\", found \"Go\""},
        {"click Go\nwait-idle\nsleep 5000\nquit\n", L"1500", 3,
         "automation: 3: the script timed out after 1500 ms"},
        {"click Go\nwait-idle\nkey Enter\nwait-idle\nexpect Main.Go.Caption = \"Go\"\nquit\n",
         L"30000", 0, "automation: passed"},
    };
    wchar_t program[MAX_PATH] = {};
    GetModuleFileNameW(nullptr, program, MAX_PATH);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        const std::string script = c.script;
        WriteFileBytes(File("script.txt"),
                       {reinterpret_cast<const std::uint8_t*>(script.data()), script.size()});
        fs::remove(File("log.txt"));
        SetEnvironmentVariableW(L"KALVO_AUTOMATION", File("script.txt").wstring().c_str());
        SetEnvironmentVariableW(L"KALVO_AUTOMATION_LOG", File("log.txt").wstring().c_str());
        SetEnvironmentVariableW(L"KALVO_AUTOMATION_TIMEOUT", c.timeout_ms);
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE error = CreateFileW(File("stderr.txt").wstring().c_str(), GENERIC_WRITE, 0, &inherit,
                                   CREATE_ALWAYS, 0, nullptr);
        HANDLE output = CreateFileW(File("stdout.txt").wstring().c_str(), GENERIC_WRITE, 0,
                                    &inherit, CREATE_ALWAYS, 0, nullptr);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = output;
        startup.hStdError = error;
        std::wstring command = L"\"" + std::wstring(program) +
                               L"\" --gtest_filter=AutomationChild.RunsTheScriptFromTheEnvironment";
        PROCESS_INFORMATION process{};
        const BOOL started = CreateProcessW(program, command.data(), nullptr, nullptr, TRUE, 0,
                                            nullptr, nullptr, &startup, &process);
        for (const wchar_t* name :
             {L"KALVO_AUTOMATION", L"KALVO_AUTOMATION_LOG", L"KALVO_AUTOMATION_TIMEOUT"})
            SetEnvironmentVariableW(name, nullptr);
        CloseHandle(error);
        CloseHandle(output);
        ASSERT_TRUE(started);
        EXPECT_EQ(WaitForSingleObject(process.hProcess, 60000), WAIT_OBJECT_0);
        DWORD exit_code = 0;
        GetExitCodeProcess(process.hProcess, &exit_code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        EXPECT_EQ(exit_code, c.exit_code);
        const std::string log = Log();
        EXPECT_EQ(log.substr(0, 15), "1: click Go\n2: ") << log;
        EXPECT_NE(log.find("\n" + c.last_line + "\n"), std::string::npos) << log;
        const std::vector<std::uint8_t> errors = ReadFileBytes(File("stderr.txt"));
        const bool reported =
            std::string(errors.begin(), errors.end()).find(c.last_line) != std::string::npos;
        EXPECT_EQ(reported, c.exit_code != 0) << "stderr has the failure, and only a failure";
    }
}

// The program's side of the test above.
TEST(AutomationChild, RunsTheScriptFromTheEnvironment) {
    if (!GetEnvironmentVariableW(L"KALVO_AUTOMATION", nullptr, 0))
        GTEST_SKIP() << "runs as the child process of EnvironmentScriptEndsTheProcessWithItsStatus";
    TApplication application;
    Scene scene;
    scene.go.OnClick = [&](TComponent*) {
        MessageBoxW(scene.main.Handle(), L"Continue?", L"Question", MB_OKCANCEL);
    };
    scene.main.Show();
    ASSERT_TRUE(StartAutomationFromEnvironment());
    while (!application.Terminated())
        application.HandleMessage(true);
    StopAutomation();
}

} // namespace
} // namespace kalvo
