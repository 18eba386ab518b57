// TsBoundLabel: the caption label an edit-like control can carry. Active, it puts a label
// (TsEditLabel) on the control's parent, beside or above the control, keeps it laid out when
// its settings change, shows and enables it with the control, and frees it when made
// inactive or with the control.
#pragma once

#include "app/framework/font.h"
#include "controls/s_label.h"

#include <string>

namespace kalvo {

class TWinControl;

enum TsCaptionLayout : std::uint8_t { sclLeft, sclTopLeft, sclTopCenter, sclTopRight };

class TsBoundLabel;

// The label of a TsBoundLabel: a click on it puts the keyboard into its control.
class TsEditLabel : public TsLabel {
public:
    using TsLabel::TsLabel;
    ~TsEditLabel() override;
    TWinControl* FocusControl = nullptr;
    // The bound label that made this label; told when the label goes first (with its owner).
    TsBoundLabel* Bound = nullptr;

protected:
    void WndProc(TMessage& message) override;
};

class TsBoundLabel {
public:
    explicit TsBoundLabel(TWinControl& control);
    ~TsBoundLabel();
    TsBoundLabel(const TsBoundLabel&) = delete;
    TsBoundLabel& operator=(const TsBoundLabel&) = delete;

    bool Active() const { return label_ != nullptr; }
    void SetActive(bool active);
    // The label's text; empty: the control's name.
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption);
    // The gap between the label and the control.
    int Indent() const { return indent_; }
    void SetIndent(int indent);
    TsCaptionLayout Layout() const { return layout_; }
    void SetLayout(TsCaptionLayout layout);
    // Above 0: the label wraps its words within this width.
    int MaxWidth() const { return max_width_; }
    void SetMaxWidth(int width);
    // The text follows the skin's colours.
    bool UseSkinColor() const { return label_ ? label_->UseSkinColor() : true; }
    void SetUseSkinColor(bool use);
    // The label's font; setting it stops the label following its parent's font.
    TFont& Font() { return font_; }

    TsEditLabel* Label() const { return label_; }
    // Puts the label in its place beside the control.
    void AlignLabel();
    // The control was shown, hidden, enabled or disabled.
    void ControlStateChanged();

private:
    friend class TsEditLabel;
    TWinControl& control_;
    TsEditLabel* label_ = nullptr;
    std::wstring caption_;
    int indent_ = 0;
    TsCaptionLayout layout_ = sclLeft;
    int max_width_ = 0;
    bool font_set_ = false;
    TFont font_;
};

} // namespace kalvo
