/*
 * Shows glow halos as layered pop-up windows and keeps them in one process-wide list whose index
 * serves as the glow's id. ShowGlow finds the section's glow mask, builds the halo with
 * BuildGlowImage, creates a pass-through window owned by the top-level form, and pushes the
 * picture to it through UpdateLayeredWindow. It then stores a TGlowEffect whose destructor
 * destroys that window. HideGlow and HideAllGlows only empty slots. ShowControlGlow measures a
 * windowed or windowless control on screen and keeps at most one glow per control through GlowId.
 */
#include "render/glow_win32.h"

#include "app/framework/control.h"
#include "app/framework/platform/text_convert.h"
#include "app/framework/win_control.h"
#include "imaging/dib_section_win32.h"
#include "render/background_query_win32.h"
#include "render/common_data_win32.h"
#include "render/glow_image.h"
#include "render/pass_through_window_win32.h"
#include "skin/default_skin_manager_win32.h"
#include "skin/skin_manager_win32.h"

#include <algorithm>
#include <memory>
#include <vector>

namespace kalvo {

namespace {

using UpdateLayeredWindowFunction = BOOL(WINAPI*)(HWND, HDC, POINT*, SIZE*, HDC, POINT*,
                                                  COLORREF, BLENDFUNCTION*, DWORD);

// The function is looked up by name once and kept in a function-local static. It is null when
// user32 does not export it, and then every ShowGlow returns -1.
UpdateLayeredWindowFunction UpdateLayered() {
    static const auto function = reinterpret_cast<UpdateLayeredWindowFunction>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"),
                                               "UpdateLayeredWindow")));
    return function;
}

// One halo on the screen: its window, gone with it.
class TGlowEffect {
public:
    explicit TGlowEffect(HWND window) : window_(window) {}
    ~TGlowEffect() {
        // The system destroys a glow with the form that owns it.
        if (window_ && IsWindow(window_))
            DestroyWindow(window_);
    }
    TGlowEffect(const TGlowEffect&) = delete;
    TGlowEffect& operator=(const TGlowEffect&) = delete;
    HWND Window() const { return window_; }

private:
    HWND window_;
};

// The glows of the process; a glow's id is its place, and places are never reused (a hidden
// glow leaves its slot empty).
std::vector<std::unique_ptr<TGlowEffect>>& Glows() {
    // The list only grows; hiding resets an entry, so ids stay stable.
    static std::vector<std::unique_ptr<TGlowEffect>> glows;
    return glows;
}

} // namespace

bool GlowsAvailable() {
    return UpdateLayered() != nullptr;
}

int ShowGlow(const RECT& screen_rect, const RECT& visible_rect, const std::wstring& section,
             const TsSkinManager* manager, HWND window, int alpha, int margin, const char* key) {
    const auto update = UpdateLayered();
    if (!update)
        return -1;
    if (!manager)
        manager = DefaultSkinManager();
    if (!manager)
        return -1;
    const TsSkinModel& skin = manager->SkinModel();
    const std::string name = WideToAnsi(section);
    // Only the section's own glow picture: no inheritance from a parent section.
    const int mask = skin.FindMaskExact(name, std::string(key) + "0");
    if (mask < 0)
        return -1;
    TGlowImage halo = BuildGlowImage(
        skin, mask, {screen_rect.left, screen_rect.top, screen_rect.right, screen_rect.bottom},
        {visible_rect.left, visible_rect.top, visible_rect.right, visible_rect.bottom}, margin);
    if (halo.Empty())
        return -1;

    // The glow is owned by the control's root window. It copies that window's topmost style so
    // that it stays above a topmost form.
    HWND form = window ? GetAncestor(window, GA_ROOT) : nullptr;
    DWORD ex_style = WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE | WS_EX_TRANSPARENT;
    if (form && (GetWindowLongPtrW(form, GWL_EXSTYLE) & WS_EX_TOPMOST))
        ex_style |= WS_EX_TOPMOST;
    HWND glow = CreatePassThroughWindow(GlowWindowClass, L"", ex_style, WS_POPUP, {}, form);
    if (!glow)
        return -1;
    // From here on, the window belongs to `effect`, so every failed return below destroys it.
    auto effect = std::make_unique<TGlowEffect>(glow);

    const int width = halo.Bitmap.Width();
    const int height = halo.Bitmap.Height();
    SetWindowPos(glow, nullptr, halo.Position.X, halo.Position.Y, width, height,
                 SWP_NOACTIVATE | SWP_NOZORDER);
    // The layered window takes its pixels from a DC that holds the picture as a DIB.
    const TBitmap picture = ToDIBBitmap(halo.Bitmap);
    const TBitmapDC source(picture);
    POINT position{halo.Position.X, halo.Position.Y};
    SIZE size{width, height};
    POINT origin{0, 0};
    // A constant alpha of 255 leaves only the per-pixel alpha; AC_SRC_ALPHA uses the bitmap's
    // premultiplied alpha channel.
    BLENDFUNCTION blend{AC_SRC_OVER, 0, BYTE(std::clamp(alpha, 0, 255)), AC_SRC_ALPHA};
    if (!source.Handle() ||
        !update(glow, nullptr, &position, &size, source.Handle(), &origin, 0, &blend, ULW_ALPHA))
        return -1;
    ShowWindow(glow, SW_SHOWNOACTIVATE);

    // The new id is the old list size. For example, after slots 0 and 1, even if both are empty,
    // the next glow gets id 2.
    Glows().push_back(std::move(effect));
    // From the first glow shown, RemoveAllGlows points to HideAllGlows.
    RemoveAllGlows = &HideAllGlows;
    return int(Glows().size()) - 1;
}

// Out-of-range ids, including -1, and slots that are already empty are ignored.
void HideGlow(int id) {
    auto& glows = Glows();
    if (id >= 0 && std::size_t(id) < glows.size())
        glows[std::size_t(id)].reset();
}

void HideAllGlows() {
    // Every slot emptied, none dropped: an id a control still keeps never comes to name
    // another control's glow. Destroying a window may reach code that shows or hides glows:
    // each effect is taken out of its slot first.
    auto& glows = Glows();
    for (std::size_t i = 0; i < glows.size(); ++i) {
        std::unique_ptr<TGlowEffect> effect = std::move(glows[i]);
        effect.reset();
    }
}

// This gives null for an emptied slot, or for a window already destroyed along with its form.
HWND GlowWindow(int id) {
    const auto& glows = Glows();
    if (id < 0 || std::size_t(id) >= glows.size() || !glows[std::size_t(id)])
        return nullptr;
    HWND window = glows[std::size_t(id)]->Window();
    return IsWindow(window) ? window : nullptr;
}

void ShowControlGlow(TsCommonData& data, bool refresh, HWND window) {
    const TsSkinManager* manager = data.GetSkinManager();
    const TsGeneralData* section = data.Section();
    // Leaving here keeps whatever glow is already shown.
    if (!manager || !manager->AllowGlowing() || !section || section->GlowCount < 1)
        return;
    const auto remove = [&data] {
        HideGlow(data.GlowId);
        data.GlowId = -1;
    };
    RECT screen{};
    RECT visible{};
    HWND over = window;
    if (TControl* control = data.OwnerControl) {
        // The high bit of GetKeyState means the button is held down.
        const bool button_down = (GetKeyState(VK_LBUTTON) & 0x8000) != 0;
        if (!data.Hovered || button_down || (refresh && data.GlowId >= 0)) {
            remove();
            return;
        }
        TWinControl* parent = control->Parent();
        if (auto* windowed = dynamic_cast<TWinControl*>(control)) {
            if (!windowed->HandleAllocated())
                return;
            over = windowed->Handle();
            GetWindowRect(over, &screen);
            HDC dc = GetDC(over);
            GetClipBox(dc, &visible);
            ReleaseDC(over, dc);
        } else {
            // A windowless control has no window of its own, so its bounds in the parent's client
            // coordinates are mapped to the screen; the RECT is treated as two POINTs.
            if (!parent || !parent->HandleAllocated())
                return;
            over = parent->Handle();
            screen = control->BoundsRect();
            MapWindowPoints(over, HWND_DESKTOP, reinterpret_cast<POINT*>(&screen), 2);
            RECT parent_clip = parent->ClientRect();
            // Clipping is against the parent's client area. Example: Left -10, Width 50, parent
            // right 30 gives visible columns 10 to 40.
            visible = {std::max(0, -control->Left()), std::max(0, -control->Top()),
                       std::min<LONG>(control->Width(), parent_clip.right - control->Left()),
                       std::min<LONG>(control->Height(), parent_clip.bottom - control->Top())};
        }
    } else {
        if (!window)
            return;
        GetWindowRect(window, &screen);
        HDC dc = GetDC(window);
        GetClipBox(dc, &visible);
        ReleaseDC(window, dc);
    }
    // One glow per control: a glow shown before is taken away first.
    remove();
    // The glow is fully opaque, and the section's GlowMargin moves its edges inward.
    data.GlowId = ShowGlow(screen, visible, data.SkinSection(), manager, over, 255,
                           section->GlowMargin, "GLOW");
}

} // namespace kalvo
