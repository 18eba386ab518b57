// The control skin state and the skinned containers in a real window: the commands the
// manager broadcasts and how far they walk, the sections controls take, the colour and the
// background a container shows its children, the group box's caption band, labels, the
// cache's life, and GDI and USER objects over many skin changes.
#include "app/framework/form.h"
#include "app/framework/form_reader.h"
#include "app/framework/controls/control_paint.h"
#include "app/framework/controls/panel.h"
#include "controls/s_group_box.h"
#include "controls/s_label.h"
#include "controls/s_panel.h"
#include "controls/skinned_classes.h"
#include "imaging/bmp_codec.h"
#include "imaging/dib_section_win32.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_manager_win32.h"
#include "skin/skin_package.h"
#include "tests/controls/internal_skin_text.h"
#include "tests/controls/skin_window_fixture.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <set>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace kalvo {
namespace {

using namespace test;
using SkinnedContainersTest = SkinWindowTest;

// Section names are stored upper-cased and an empty one as "UNKNOWN"; a control whose
// definition names none takes its kind's section, or its class name for a kind without one.
TEST_F(SkinnedContainersTest, SectionNamesAndTheirDefaults) {
    Read("    object Panel1 : TsPanel {\n    }\n"
         "    object Group1 : TsGroupBox {\n        SkinData.SkinSection = \"thinbox\"\n    }\n");
    auto& panel = Get<TsPanel>("Panel1");
    EXPECT_EQ(panel.SkinData().SkinSection(), L"PANEL");
    EXPECT_EQ(panel.SkinData().SectionIndex, Manager().SkinModel().FindSection("PANEL"));
    auto& group = Get<TsGroupBox>("Group1");
    EXPECT_EQ(group.SkinData().SkinSection(), L"THINBOX");
    EXPECT_GE(group.SkinData().SectionIndex, 0);

    group.SkinData().SetSkinSection(L"");
    EXPECT_EQ(group.SkinData().SkinSection(), L"UNKNOWN");
    EXPECT_EQ(group.SkinData().SectionIndex, -1);
    EXPECT_FALSE(group.SkinData().Skinned());

    // A kind the table does not know: the owner's class name.
    class TsFileDirEdit : public TComponent {
    public:
        using TComponent::TComponent;
        const char* ClassName() const override { return "TsFileDirEdit"; }
    } owner(nullptr);
    TsCommonData data(&owner, ckFileDirEdit);
    data.Loaded();
    EXPECT_EQ(data.SkinSection(), L"TSFILEDIREDIT");
    EXPECT_EQ(data.SectionIndex, -1);
}

// Command 1 reaches every control once: a skinned container answers query 7 and passes it on
// itself, so the broadcast does not walk into it a second time; an unskinned container is
// walked; a windowless label gets it directly.
TEST_F(SkinnedContainersTest, TheBroadcastReachesEveryControlOnce) {
    TForm& form = Read("    object Outer : TsPanel {\n        Width = 300\n        Height = 200\n"
                       "        object Inner : TsPanel {\n"
                       "            object Button1 : TsButton {\n            }\n"
                       "            object Label1 : TsLabel {\n            }\n        }\n"
                       "        object Plain : TPanel {\n            Left = 200\n"
                       "            object Button2 : TsButton {\n            }\n        }\n"
                       "    }\n");
    std::map<std::string, int> heard;
    for (const char* name : {"Outer", "Inner", "Button1", "Label1", "Plain", "Button2"})
        Get<TControl>(name).HookWindowProc([&heard, name](TMessage& message, const TWndMethod& next) {
            if (message.Msg == SM_ALPHACMD && AlphaCommandOf(message.WParam) == acNewSkin)
                ++heard[name];
            next(message);
        });
    (void)form;
    Manager().SetSkinName(L"Test");
    EXPECT_EQ(heard, (std::map<std::string, int>{
                         {"Outer", 1}, {"Inner", 1}, {"Button1", 1}, {"Label1", 1}, {"Button2", 1}}));
    EXPECT_EQ(heard.count("Plain"), 0u) << "an unskinned container is walked, not told";
}

// The colour a container shows its children (command 21): its own colour when opaque, its
// parent's when fully transparent, and per channel (T * (P - C) + C * 256) shr 8 between:
// white at 80 over black gives (80 * -255 + 255 * 256) shr 8 = 175.
TEST_F(SkinnedContainersTest, TheColourForChildren) {
    Read("    object Black : TPanel {\n        Width = 300\n        Height = 200\n"
         "        Color = 0\n"
         "        object White80 : TsPanel {\n            SkinData.SkinSection = \"WHITE80\"\n"
         "        }\n"
         "        object Opaque : TsPanel {\n            Top = 100\n        }\n    }\n"
         "    object Coloured : TPanel {\n        Left = 300\n        Color = 3368601\n"
         "        object Clear : TsPanel {\n            SkinData.SkinSection = \"CHECKBOX\"\n"
         "        }\n    }\n");
    const auto answer = [&](const char* name) {
        return TColor(SendAlphaCommand(Get<TControl>(name), acGetColorForChildren));
    };
    EXPECT_EQ(answer("White80"), TColor(0xAFAFAF));
    EXPECT_EQ(answer("Clear"), TColor(3368601));
    EXPECT_EQ(answer("Opaque"), PanelColor);
    // The colour the control itself shows: 80 % of its white over the black, rounded.
    EXPECT_EQ(Get<TsPanel>("White80").SkinData().StateColor(0), TColor(0xCCCCCC));
    EXPECT_EQ(Get<TsPanel>("Clear").SkinData().StateColor(0), TColor(3368601));
    EXPECT_EQ(Get<TsPanel>("Opaque").SkinData().StateColor(0), PanelColor);
}

// The background a child is shown: a transparent box with a thin frame passes the query on to
// its parent (the parent's picture, at the box's place), one with 13 + 13 pixels of frame
// answers with its own picture.
TEST_F(SkinnedContainersTest, TransparentBoxesAndTheBackgroundQuery) {
    Read("    object Back : TsPanel {\n        Width = 400\n        Height = 300\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n"
         "        object Thin : TsGroupBox {\n            Left = 20\n            Top = 30\n"
         "            SkinData.SkinSection = \"THINBOX\"\n        }\n"
         "        object Thick : TsGroupBox {\n            Left = 210\n            Top = 40\n"
         "            SkinData.SkinSection = \"THICKBOX\"\n        }\n    }\n");
    auto& back = Get<TsPanel>("Back");
    auto& thin = Get<TsGroupBox>("Thin");
    auto& thick = Get<TsGroupBox>("Thick");
    TBackgroundQuery query;
    QueryBackground(query, thin, false);
    EXPECT_EQ(query.Kind, bqBitmap);
    EXPECT_EQ(query.Bitmap, back.SkinData().CacheBitmap.get());
    EXPECT_EQ(query.OffsetX, 20);
    EXPECT_EQ(query.OffsetY, 30);

    QueryBackground(query, thick, false);
    EXPECT_EQ(query.Kind, bqBitmap);
    EXPECT_EQ(query.Bitmap, thick.SkinData().CacheBitmap.get());
    EXPECT_EQ(query.OffsetX, 0);
    EXPECT_EQ(query.OffsetY, 0);
    // The picture it answers with is its own: its frame over the parent's gradient.
    ASSERT_EQ(thick.SkinData().CacheBitmap->Width(), thick.Width());
    EXPECT_EQ(thick.SkinData().CacheBitmap->Pixel(thick.Width() - 3, thick.Height() - 3),
              ThickFrame);
}

// The caption band of a group box in 8-point Tahoma: one line plus 2 pixels high, from x = 6
// and the caption's width plus 8 wide; the frame starts half the band down, and the band
// shows the parent (CHECKBOX is transparent) with the caption over it.
TEST_F(SkinnedContainersTest, TheGroupBoxCaptionBand) {
    Read("    object Back : TsPanel {\n        Width = 400\n        Height = 300\n"
         "        object Group1 : TsGroupBox {\n            Left = 10\n            Top = 10\n"
         "            Width = 200\n            Height = 100\n            Caption = \"Folder\"\n"
         "            SkinData.SkinSection = \"THINBOX\"\n        }\n"
         "        object Group2 : TsGroupBox {\n            Left = 10\n            Top = 150\n"
         "            Width = 200\n            Height = 100\n"
         "            SkinData.SkinSection = \"THINBOX\"\n        }\n    }\n");
    auto& group = Get<TsGroupBox>("Group1");
    ASSERT_EQ(group.Font().Name(), L"Tahoma");
    const SIZE line = MeasureText(group.Font().Handle(), L"W", DT_SINGLELINE);
    const SIZE caption = MeasureText(group.Font().Handle(), L"Folder", DT_SINGLELINE);
    // Windows' Tahoma is 13 pixels high at 8 points (a band of 15, the frame from y = 7);
    // Wine's own Tahoma is 12.
    EXPECT_TRUE(line.cy == 13 || line.cy == 12) << line.cy;
    const int band = std::max<int>(4, line.cy) + 2;
    const RECT rect = group.CaptionRect();
    EXPECT_EQ(rect.left, 6);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 6 + caption.cx + 8);
    EXPECT_EQ(rect.bottom, band);

    for (const char* name : {"Group1", "Group2"}) {
        SCOPED_TRACE(name);
        const TBitmap picture = Render(Get<TsGroupBox>(name));
        const int frame = band / 2;
        // Left of the band and right of it: the parent above the frame line, the line on it.
        for (const int x : {2, 190}) {
            EXPECT_EQ(picture.Pixel(x, frame - 1), PanelColor) << x;
            EXPECT_EQ(picture.Pixel(x, frame), ThinLine) << x;
        }
        EXPECT_EQ(picture.Pixel(0, 50), ThinLine);
        EXPECT_EQ(picture.Pixel(1, 50), PanelColor);
        EXPECT_EQ(picture.Pixel(199, 99), ThinLine);
    }
    // Without a caption the frame line runs under the band's place; with one, the band
    // covers it (only the caption's own pixels differ from the parent there).
    const TBitmap captioned = Render(group);
    const TBitmap plain = Render(Get<TsGroupBox>("Group2"));
    EXPECT_EQ(plain.Pixel(rect.left + 1, band / 2), ThinLine);
    EXPECT_EQ(captioned.Pixel(rect.left + 1, band / 2), PanelColor);
    int text_pixels = 0;
    for (int y = 0; y < band; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            if (captioned.Pixel(x, y) != PanelColor) {
                ++text_pixels;
                EXPECT_EQ(captioned.Pixel(x, y), TColor(255)) << x << "," << y; // THINBOX's font
            }
    EXPECT_GT(text_pixels, 20);
}

// A label paints its section behind its text, or, when the section is missing, only the text,
// in the skin's global font colour.
TEST_F(SkinnedContainersTest, LabelsPaintTheirSectionOrOnlyText) {
    Read("    object Back : TsPanel {\n        Width = 400\n        Height = 300\n"
         "        object Filled : TsLabel {\n            Left = 10\n            Top = 10\n"
         "            AutoSize = false\n            Width = 60\n            Height = 20\n"
         "            SkinSection = \"LABELFILL\"\n        }\n"
         "        object Missing : TsLabel {\n            Left = 10\n            Top = 40\n"
         "            AutoSize = false\n            Width = 60\n            Height = 20\n"
         "            SkinSection = \"NOSUCH\"\n        }\n"
         "        object Text : TsLabel {\n            Left = 10\n            Top = 70\n"
         "            Caption = \"Install\"\n        }\n    }\n");
    const TBitmap picture = Render(Get<TsPanel>("Back"));
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 60; ++x) {
            ASSERT_EQ(picture.Pixel(10 + x, 10 + y), LabelSection) << x << "," << y;
            ASSERT_EQ(picture.Pixel(10 + x, 40 + y), PanelColor) << x << "," << y;
        }
    auto& text = Get<TsLabel>("Text");
    EXPECT_EQ(text.TextColor(), GlobalFont);
    int text_pixels = 0;
    for (int y = 0; y < text.Height(); ++y)
        for (int x = 0; x < text.Width(); ++x) {
            const TColor pixel = picture.Pixel(text.Left() + x, text.Top() + y);
            if (pixel != PanelColor) {
                ++text_pixels;
                EXPECT_EQ(pixel, GlobalFont) << x << "," << y;
            }
        }
    EXPECT_GT(text_pixels, 20);
}

// The device-context side of the painters: a section painted into a DC through a bitmap of
// the rectangle's size, a section found by name (or its fallback) over what a DC shows, and a
// background painted straight into the asker's DC, from the parent's picture at the place
// asked for.
TEST_F(SkinnedContainersTest, PaintingIntoADeviceContext) {
    Read("    object Back : TsPanel {\n        Width = 300\n        Height = 200\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n    }\n");
    const TsSkinModel& skin = Manager().SkinModel();
    TBitmap target = CreateDIBBitmap(60, 40, pf24bit);
    target.Fill(0x00FF00);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, DIBHandle(target));
    const auto pixel = [&](int x, int y) {
        GdiFlush();
        return target.Pixel(x, y);
    };

    // THICKBOX over a colour: its frame, and the colour where the frame is transparent.
    PaintSectionToDC(Manager(), skin.FindSection("THICKBOX"), ColorBackground(0x0000FF), dc,
                     {0, 0}, {10, 5, 50, 35}, 0, false);
    EXPECT_EQ(pixel(10, 5), TColor(0x0000FF)) << "the frame's transparent corner pixel";
    EXPECT_EQ(pixel(11, 5), ThickFrame);
    EXPECT_EQ(pixel(49, 34), ThickFrame);
    EXPECT_EQ(pixel(9, 5), TColor(0x00FF00)) << "left of the rectangle: untouched";
    EXPECT_EQ(pixel(30, 20), TColor(0x0000FF)) << "inside: the transparent section's background";
    PaintSectionToDC(Manager(), skin.FindSection("THICKBOX"), ColorBackground(0), dc, {0, 0},
                     {-1, 0, 10, 10}, 0, false);
    EXPECT_EQ(pixel(0, 0), TColor(0x00FF00)) << "a negative rectangle paints nothing";

    // By name, over what the DC shows: THINBOX is transparent, so the DC's green stays inside.
    TBitmap picture = CreateDIBBitmap(20, 10, pf24bit);
    EXPECT_EQ(PaintSectionByName(picture, "THINBOX", "PANEL", dc, 0, {0, 0, 20, 10}, nullptr, 0),
              skin.FindSection("THINBOX"));
    EXPECT_EQ(picture.Pixel(0, 0), ThinLine);
    EXPECT_EQ(picture.Pixel(5, 5), TColor(0x00FF00));
    EXPECT_EQ(PaintSectionByName(picture, "NOSUCH", "PANEL", nullptr, 0, {0, 0, 20, 10}, nullptr,
                                 0),
              skin.FindSection("PANEL"));
    EXPECT_EQ(picture.Pixel(5, 5), PanelColor);
    EXPECT_EQ(PaintSectionByName(picture, "NOSUCH", "NONE", nullptr, 0, {0, 0, 20, 10}, nullptr,
                                 0),
              -1);

    // The panel paints the part of its picture asked for straight into the DC.
    auto& back = Get<TsPanel>("Back");
    TBackgroundQuery query;
    query.DC = dc;
    query.OffsetX = 100;
    query.OffsetY = 150;
    query.Rect = {0, 0, 60, 40};
    QueryBackground(query, back, true);
    EXPECT_EQ(query.Kind, bqBitmap);
    const TBitmap& cache = *back.SkinData().CacheBitmap;
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{59, 39}, std::pair{30, 17}})
        EXPECT_EQ(pixel(x, y), cache.Pixel(100 + x, 150 + y)) << x << "," << y;
    SelectObject(dc, old);
    DeleteDC(dc);
}

// A child whose parent's picture is not ready waits (query 10) and paints nothing; the wait is
// no lock, and command 6 from the parent lets it go on.
TEST_F(SkinnedContainersTest, AChildWaitsForItsParentsPicture) {
    Read("    object Back : TsPanel {\n        Width = 300\n        Height = 200\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n"
         "        object Inner : TsPanel {\n            Left = 20\n            Top = 20\n"
         "            SkinData.SkinSection = \"GRADPANEL\"\n        }\n    }\n");
    auto& back = Get<TsPanel>("Back");
    auto& inner = Get<TsPanel>("Inner");
    SendAlphaCommand(back, acSetPaintLock, 0, 1);
    EXPECT_EQ(SendAlphaCommand(back, acParentNotReady), 1);
    EXPECT_TRUE(inner.SkinData().Updating());
    inner.SkinData().BackgroundChanged = true;
    const TBitmap waiting = Render(inner);
    EXPECT_FALSE(inner.SkinData().PaintLocked);
    EXPECT_EQ(waiting.Pixel(50, 20), TColor(0)) << "nothing painted while waiting";

    SendAlphaCommand(back, acSetPaintLock, 0, 0);
    SendAlphaCommand(inner, acResumePaint);
    EXPECT_FALSE(inner.SkinData().PaintLocked);
    const TBitmap painted = Render(inner);
    EXPECT_NE(painted.Pixel(50, 20), TColor(0));
    EXPECT_EQ(painted.Pixel(50, 20), inner.SkinData().CacheBitmap->Pixel(50, 20));
}

// The border corners of a cached picture painted again over what lies behind the control
// now: only the corners asked for, transparent mask pixels showing the parent.
TEST_F(SkinnedContainersTest, CornersAgainstAChangedParent) {
    Read("    object Back : TsPanel {\n        Width = 300\n        Height = 200\n"
         "        object Box : TsPanel {\n            Left = 30\n            Top = 40\n"
         "            Width = 100\n            Height = 60\n"
         "            SkinData.SkinSection = \"THICKBOX\"\n        }\n    }\n");
    auto& box = Get<TsPanel>("Box");
    box.SkinData().PrepareCache();
    TBitmap& cache = *box.SkinData().CacheBitmap;
    cache.Fill(0x00FF00);
    box.SkinData().UpdateCorners(0, crTopLeft | crBottomRight);
    EXPECT_EQ(cache.Pixel(0, 0), PanelColor) << "transparent: the parent";
    EXPECT_EQ(cache.Pixel(1, 0), ThickFrame);
    EXPECT_EQ(cache.Pixel(12, 12), ThickFrame);
    EXPECT_EQ(cache.Pixel(13, 13), TColor(0x00FF00)) << "beyond the corner";
    EXPECT_EQ(cache.Pixel(99, 59), ThickFrame);
    EXPECT_EQ(cache.Pixel(87, 47), ThickFrame);
    EXPECT_EQ(cache.Pixel(86, 46), TColor(0x00FF00));
    EXPECT_EQ(cache.Pixel(99, 0), TColor(0x00FF00)) << "a corner not asked for";
    EXPECT_EQ(cache.Pixel(0, 59), TColor(0x00FF00));
}

// A disabled label mixes its colour into what lies behind it: 0.4 of the text colour.
TEST_F(SkinnedContainersTest, ADisabledLabelFadesIntoTheBackground) {
    Read("    object Back : TsPanel {\n        Width = 300\n        Height = 200\n"
         "        object Label1 : TsLabel {\n            Left = 10\n            Top = 10\n"
         "            Caption = \"Install\"\n            Enabled = false\n        }\n    }\n");
    const TBitmap picture = Render(Get<TsPanel>("Back"));
    const auto mix = [](int text, int back) {
        return int(std::nearbyint(0.4 * text + 0.6 * back));
    };
    const TColor expected =
        TColor(mix(GlobalFont & 0xFF, PanelColor & 0xFF) |
               mix(GlobalFont >> 8 & 0xFF, PanelColor >> 8 & 0xFF) << 8 |
               mix(GlobalFont >> 16 & 0xFF, PanelColor >> 16 & 0xFF) << 16);
    auto& label = Get<TsLabel>("Label1");
    std::set<TColor> colours;
    for (int y = 0; y < label.Height(); ++y)
        for (int x = 0; x < label.Width(); ++x)
            colours.insert(picture.Pixel(label.Left() + x, label.Top() + y));
    EXPECT_EQ(colours, (std::set<TColor>{PanelColor, expected}));
}

// Section text: the contour colours one pixel beside the text, the text over them; disabled,
// only the text in 0.4 of its colour over the section's colour.
TEST_F(SkinnedContainersTest, TextWithItsContours) {
    Read("");
    const int section = Manager().SkinModel().FindSection("CONTOUR");
    ASSERT_GE(section, 0);
    TBitmap picture = CreateDIBBitmap(40, 20, pf24bit);
    const auto write = [&](bool enabled) {
        picture.Fill(0xFFFFFF);
        TBitmapDC dc(picture);
        SelectObject(dc.Handle(), GetStockObject(DEFAULT_GUI_FONT));
        WriteSectionText(dc.Handle(), L"l", enabled, &Manager(), false, section, DT_LEFT,
                         {10, 2, 40, 20});
    };
    write(true);
    int rows = 0;
    for (int y = 0; y < 20; ++y) {
        std::vector<TColor> row;
        for (int x = 0; x < 40; ++x)
            if (picture.Pixel(x, y) != 0xFFFFFF)
                row.push_back(picture.Pixel(x, y));
        if (row.empty())
            continue;
        ++rows;
        ASSERT_GE(row.size(), 3u) << y;
        EXPECT_EQ(row.front(), TColor(0x00FF00)) << y;
        EXPECT_EQ(row.back(), TColor(0xFF0000)) << y;
        EXPECT_EQ(row[1], TColor(255)) << y;
    }
    EXPECT_GT(rows, 5);
    write(false);
    std::set<TColor> colours;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x)
            colours.insert(picture.Pixel(x, y));
    const auto mix = [](int text, int back) {
        return TColor(int(std::nearbyint(0.4 * text + 0.6 * back)));
    };
    EXPECT_EQ(colours, (std::set<TColor>{0xFFFFFF, mix(255, 0x80) | mix(0, 0x80) << 8 |
                                                       mix(0, 0x80) << 16}));
}

// A move over a background that depends on the position makes a transparent control's picture
// stale; an opaque one (its own gradient) keeps its picture.
TEST_F(SkinnedContainersTest, MovesOverAGradient) {
    Read("    object Back : TsPanel {\n        Width = 400\n        Height = 300\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n"
         "        object Clear : TsGroupBox {\n            Left = 10\n            Top = 10\n"
         "            SkinData.SkinSection = \"THINBOX\"\n        }\n"
         "        object Opaque : TsPanel {\n            Left = 200\n            Top = 10\n"
         "            SkinData.SkinSection = \"GRADPANEL\"\n        }\n    }\n");
    auto& clear = Get<TsGroupBox>("Clear");
    auto& opaque = Get<TsPanel>("Opaque");
    EXPECT_FALSE(clear.SkinData().BackgroundChanged);
    EXPECT_FALSE(opaque.SkinData().BackgroundChanged);
    EXPECT_EQ(SendAlphaCommand(clear, acDependsOnPosition), 1) << "the parent's gradient";
    clear.SetTop(40);
    opaque.SetTop(40);
    EXPECT_TRUE(clear.SkinData().BackgroundChanged);
    EXPECT_FALSE(opaque.SkinData().BackgroundChanged);
    test::PumpMessages(10);
    EXPECT_FALSE(clear.SkinData().BackgroundChanged) << "painted again";
}

// A parent that does not answer the background query is made to paint itself into the
// asker's DC, moved so that the area asked for lands at the rectangle.
TEST_F(SkinnedContainersTest, AParentPaintsItselfIntoTheAskersDC) {
    Read("    object Plain : TPanel {\n        Width = 300\n        Height = 200\n"
         "        Color = 3368601\n        BevelOuter = bvNone\n    }\n");
    TBitmap target = CreateDIBBitmap(50, 50, pf24bit);
    target.Fill(0x00FF00);
    {
        TBitmapDC dc(target);
        TBackgroundQuery query;
        query.DC = dc.Handle();
        query.OffsetX = 100;
        query.OffsetY = 100;
        query.Rect = {10, 10, 30, 30};
        QueryBackground(query, Get<TPanel>("Plain"), true);
        EXPECT_NE(query.Kind, bqNone);
    }
    EXPECT_EQ(target.Pixel(10, 10), TColor(3368601));
    EXPECT_EQ(target.Pixel(29, 29), TColor(3368601));
    EXPECT_EQ(target.Pixel(9, 10), TColor(0x00FF00)) << "outside the rectangle";
    EXPECT_EQ(target.Pixel(30, 30), TColor(0x00FF00));
}

// Hiding a control frees its cached pixels; showing it again marks the picture stale.
TEST_F(SkinnedContainersTest, HidingFreesTheCache) {
    Read("    object Back : TsPanel {\n        Width = 300\n        Height = 200\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n    }\n");
    auto& back = Get<TsPanel>("Back");
    ASSERT_EQ(back.SkinData().CacheBitmap->Width(), 300);
    ASSERT_EQ(back.SkinData().CacheBitmap->Height(), 200);
    EXPECT_FALSE(back.SkinData().BackgroundChanged);
    back.SetVisible(false);
    EXPECT_EQ(back.SkinData().CacheBitmap->Width(), 0);
    EXPECT_EQ(back.SkinData().CacheBitmap->Height(), 0);
    back.SetVisible(true);
    EXPECT_TRUE(back.SkinData().BackgroundChanged);
    test::PumpMessages(10);
    EXPECT_EQ(back.SkinData().CacheBitmap->Width(), 300);
}

// Removing the skin puts every control back to its standard look; a new skin brings the
// painted look back.
TEST_F(SkinnedContainersTest, ActiveFalseAndTrue) {
    Read("    object Back : TsPanel {\n        Width = 300\n        Height = 200\n"
         "        Color = 255\n"
         "        object Label1 : TsLabel {\n            Caption = \"Text\"\n"
         "            Font.Color = 255\n        }\n    }\n");
    auto& back = Get<TsPanel>("Back");
    auto& label = Get<TsLabel>("Label1");
    EXPECT_EQ(Render(back).Pixel(150, 100), PanelColor);
    EXPECT_EQ(label.TextColor(), GlobalFont);
    Manager().SetActive(false);
    EXPECT_EQ(back.SkinData().SectionIndex, -1);
    EXPECT_EQ(Render(back).Pixel(150, 100), TColor(255)) << "TPanel's own colour";
    EXPECT_EQ(label.Font().Color(), clWindowText) << "the standard text colour";
    EXPECT_EQ(label.TextColor(), clWindowText);
    Manager().SetActive(true);
    EXPECT_GE(back.SkinData().SectionIndex, 0);
    EXPECT_EQ(Render(back).Pixel(150, 100), PanelColor);
}

// GDI and USER objects: as many after 200 skin changes as after the first.
TEST_F(SkinnedContainersTest, SkinChangesLeakNoObjects) {
    Read("    object Back : TsPanel {\n        Width = 400\n        Height = 300\n"
         "        SkinData.SkinSection = \"GRADPANEL\"\n"
         "        object Group1 : TsGroupBox {\n            Left = 10\n            Top = 10\n"
         "            Caption = \"Folder\"\n            SkinData.SkinSection = \"THICKBOX\"\n"
         "            object Label1 : TsLabel {\n                Left = 20\n"
         "                Top = 30\n                Caption = \"Text\"\n            }\n"
         "        }\n"
         "        object Page : TsPanel {\n            Left = 200\n            Top = 10\n"
         "            SkinData.SkinSection = \"CHECKBOX\"\n        }\n    }\n");
    TsSkinManager& manager = Manager();
    const auto change = [&](int i) {
        switch (i % 3) {
        case 0:
            manager.SetHueOffset(manager.HueOffset() == 0 ? 120 : 0);
            break;
        case 1:
            manager.SetSkinName(L"Test");
            break;
        default:
            manager.SetActive(false);
            test::PumpMessages(2);
            manager.SetActive(true);
            break;
        }
        test::PumpMessages(2);
    };
    for (int i = 0; i < 3; ++i)
        change(i);
    const auto after_first = GuiObjects();
    EXPECT_GT(std::get<2>(after_first), 1000u);
    for (int i = 3; i < 203; ++i)
        change(i);
    ASSERT_TRUE(manager.SkinActive());
    EXPECT_EQ(GuiObjects(), after_first);
}

} // namespace
} // namespace kalvo
