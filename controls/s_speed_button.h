// TsSpeedButton: the skinned speed button, a windowless push button that keeps
// TSpeedButton's behaviour (press, click, Down, groups) and, while its section exists, paints
// itself from the skin into the picture of its skin state: the section over its parent's
// background in the normal, hot or pressed look, its caption and glyph laid out around each
// other, an optional drop-down part with its own look, arrow and menu. Its looks fade into
// each other and it glows while the mouse is over it. Without a skin it paints as
// TSpeedButton.
#pragma once

#include "app/framework/controls/label.h"
#include "app/framework/controls/speed_button.h"
#include "controls/skinned_control.h"
#include "render/button_glyph.h"
#include "render/fade_win32.h"

#include <functional>
#include <memory>
#include <string>

namespace kalvo {

class TImageList;
class TPopupMenu;

enum TToolButtonStyle : std::uint8_t {
    tbsButton,
    tbsCheck,
    tbsDropDown,
    tbsSeparator,
    tbsDivider,
};

class TsSpeedButton : public TsSkinned<TSpeedButton> {
public:
    explicit TsSpeedButton(TComponent* owner);
    ~TsSpeedButton() override;
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The width of a drop-down button's drop-down part.
    static constexpr int DropDownWidth = 16;

    TToolButtonStyle ButtonStyle() const { return button_style_; }
    // A drop-down button is DropDownWidth wider than the same button of another style (not
    // while its definition is read, which gives the width it has).
    void SetButtonStyle(TToolButtonStyle style);
    TPopupMenu* DropdownMenu() const { return dropdown_menu_; }
    void SetDropdownMenu(TPopupMenu* menu);
    TImageList* Images() const { return images_; }
    void SetImages(TImageList* images);
    int ImageIndex() const { return image_index_; }
    void SetImageIndex(int index);
    // How much of what lies under the glyph shows through it in the normal look, 0 to 100.
    int Blend() const { return blend_; }
    void SetBlend(int blend);
    bool Grayed() const { return grayed_; }
    void SetGrayed(bool grayed);
    unsigned DisabledGlyphKind() const { return disabled_glyph_kind_; }
    void SetDisabledGlyphKind(unsigned kind);
    unsigned DisabledKind() const { return disabled_kind_; }
    void SetDisabledKind(unsigned kind);
    bool Reflected() const { return reflected_; }
    void SetReflected(bool reflected);
    // False hides the caption (it is kept, and comes back with true).
    bool ShowCaption() const { return show_caption_; }
    void SetShowCaption(bool show);
    TAlignment Alignment() const { return alignment_; }
    void SetAlignment(TAlignment alignment);
    TAlignment TextAlignment() const { return text_alignment_; }
    void SetTextAlignment(TAlignment alignment);
    int TextOffset() const { return text_offset_; }
    void SetTextOffset(int offset);
    // Caption and glyph drawn over the border (false: the border over them).
    bool DrawOverBorder() const { return draw_over_border_; }
    void SetDrawOverBorder(bool over);
    // Which mouse events fade (aeGlobalDef: as the manager's AnimEffects say).
    TacAnimatEvents AnimatEvents() const { return animat_events_; }
    void SetAnimatEvents(TacAnimatEvents events) { animat_events_ = events; }
    // Called with the button's picture once it is composed.
    std::function<void(TComponent* sender, TBitmap& picture)> OnPaint;

    // 2 while pressed or held down, 1 while hot (under the mouse), else 0.
    int CurrentState() const;
    // The animation between two looks, while one runs.
    const TsAnimTimer* Animation() const { return anim_timer_.get(); }
    // Composes the picture, and shows it now.
    void PaintButtonImage();
    void RefreshButton();

    void Loaded() override;

    // Skinned, a change of the button's state shows through its fade or RefreshButton: the
    // framework's immediate repaint becomes a paint to come.
    void Repaint() override;

protected:
    void WndProc(TMessage& message) override;
    void Paint(HDC dc) override;
    void Notification(TComponent* component, TOperation operation) override;

private:
    int ArrowWidth() const { return button_style_ == tbsDropDown ? DropDownWidth : 0; }
    SIZE GlyphSize() const;
    SIZE CaptionSize(int max_width) const;
    RECT GlyphRectNow() const;
    RECT CaptionRectNow() const;
    void DrawButtonCaption(HDC dc);
    void DrawGlyph(TBitmap& picture);
    void PaintPart(const BackgroundInfo& background, const RECT& rect, int state, bool main);
    void ChangeButtonLook(bool press_event, bool allow_animation);
    void StartSpeedButtonFade(bool press_event);
    void StopSpeedButtonFade();
    void AnimationStep();
    // The picture shown now: a fade's step, else the composed picture.
    const TBitmap* ShownPicture() const;
    void ShowPicture();
    // Windowless siblings lying over the button painted onto its picture, which is shown
    // over them.
    void PaintOverlappingControls();
    bool OpenDropDown(int x);
    bool Ready() const;
    void LookChanged(bool repaint = true);

    TToolButtonStyle button_style_ = tbsButton;
    TPopupMenu* dropdown_menu_ = nullptr;
    TImageList* images_ = nullptr;
    int image_index_ = -1;
    int blend_ = 0;
    bool grayed_ = false;
    unsigned disabled_glyph_kind_ = dgBlended;
    unsigned disabled_kind_ = 1; // dkBlended
    bool reflected_ = false;
    bool show_caption_ = true;
    std::wstring saved_caption_;
    TAlignment alignment_ = taCenter;
    TAlignment text_alignment_ = taCenter;
    int text_offset_ = 0;
    bool draw_over_border_ = true;
    TacAnimatEvents animat_events_ = aeGlobalDef;
    std::unique_ptr<TsAnimTimer> anim_timer_;
    bool step_made_ = false;
    bool last_down_ = false;
    int last_num_glyphs_ = 1;
    int last_spacing_ = 4;
    bool menu_showing_ = false;
    // Expires when the button goes: code that may outlive it (a menu's item click) checks.
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

} // namespace kalvo
