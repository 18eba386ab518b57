/*
 * Keeps a label beside a windowed control: the label exists only while active, mirrors the
 * control's visibility and enabled state, takes the font set here, and is placed by layout, indent
 * and maximum width. TsEditLabel and TsBoundLabel point at each other, and each clears the other's
 * pointer when it goes, so neither is left holding a freed object.
 */
#include "controls/bound_label.h"

#include "app/framework/platform/text_convert.h"
#include "app/framework/win_control.h"

#include <algorithm>

namespace kalvo {

// A left click on the label moves focus to FocusControl, provided it is enabled and showing; the
// label then handles the click as usual.
void TsEditLabel::WndProc(TMessage& message) {
    if (message.Msg == WM_LBUTTONDOWN && FocusControl && FocusControl->Enabled() &&
        FocusControl->Showing())
        FocusControl->SetFocus();
    TsLabel::WndProc(message);
}

// When the label is destroyed other than through SetActive(false), the bound label forgets it so
// that later calls skip it.
TsEditLabel::~TsEditLabel() {
    if (Bound)
        Bound->label_ = nullptr;
}

TsBoundLabel::TsBoundLabel(TWinControl& control) : control_(control) {
    font_.OnChange = [this] {
        // Recorded even without a label, so a label made later by SetActive(true) picks up the
        // font.
        font_set_ = true;
        if (label_) {
            label_->Font().Assign(font_);
            AlignLabel();
        }
    };
}

TsBoundLabel::~TsBoundLabel() {
    SetActive(false);
}

void TsBoundLabel::SetActive(bool active) {
    if (active == Active())
        return;
    if (!active) {
        TsEditLabel* label = label_;
        // Both pointers are cleared before the delete, so the label's destructor has nothing to
        // write back.
        label_ = nullptr;
        label->Bound = nullptr;
        delete label;
        return;
    }
    label_ = new TsEditLabel(control_.Owner());
    label_->Bound = this;
    label_->SetVisible(false);
    label_->FocusControl = &control_;
    if (!control_.Name().empty()) {
        try {
            label_->SetName(control_.Name() + "Label");
        } catch (const std::invalid_argument&) {
            // The owner has a component of that name already: the label stays unnamed.
        }
    }
    if (font_set_)
        label_->Font().Assign(font_);
    // An empty caption shows the control's name instead.
    label_->SetText(caption_.empty() ? Utf8ToWide(control_.Name()) : caption_);
    // The label is the control's sibling, so the control's Left and Top are in the same
    // coordinates as the label's.
    label_->SetParent(control_.Parent());
    ControlStateChanged();
    AlignLabel();
}

void TsBoundLabel::SetCaption(const std::wstring& caption) {
    caption_ = caption;
    if (label_) {
        label_->SetText(caption.empty() ? Utf8ToWide(control_.Name()) : caption);
        AlignLabel();
    }
}

void TsBoundLabel::SetIndent(int indent) {
    indent_ = indent;
    AlignLabel();
}

void TsBoundLabel::SetLayout(TsCaptionLayout layout) {
    layout_ = layout;
    AlignLabel();
}

void TsBoundLabel::SetMaxWidth(int width) {
    max_width_ = width;
    AlignLabel();
}

void TsBoundLabel::SetUseSkinColor(bool use) {
    if (label_)
        label_->SetUseSkinColor(use);
}

void TsBoundLabel::ControlStateChanged() {
    if (!label_)
        return;
    label_->SetVisible(control_.Visible());
    label_->SetEnabled(control_.Enabled());
}

void TsBoundLabel::AlignLabel() {
    if (!label_)
        return;
    if (max_width_ > 0) {
        // The wrapped text's height at that width, then no more sizing of its own.
        label_->SetAutoSize(false);
        label_->SetWordWrap(true);
        label_->SetWidth(max_width_);
        label_->SetAutoSize(true);
        label_->SetAutoSize(false);
        // The label is never shorter than the control.
        label_->SetHeight(std::max(label_->Height(), control_.Height()));
    } else {
        label_->SetWordWrap(false);
        label_->SetAutoSize(true);
    }
    const int width = label_->Width();
    const int height = label_->Height();
    switch (layout_) {
    case sclLeft:
        label_->SetAlignment(taLeftJustify);
        // The label ends 4 pixels plus the indent left of the control and is centred vertically.
        // For example, with Left 100, indent 2 and width 40, the label's left is 54; with a
        // control height of 21 and a label height of 13, its top is the control's Top + 4.
        label_->SetBounds(control_.Left() - indent_ - 4 - width,
                          control_.Top() + (control_.Height() - height) / 2, width, height);
        break;
    case sclTopLeft:
        label_->SetAlignment(taLeftJustify);
        label_->SetBounds(control_.Left(), control_.Top() - indent_ - height, width, height);
        break;
    case sclTopCenter:
        label_->SetAlignment(taCenter);
        label_->SetBounds(control_.Left() + (control_.Width() - width) / 2,
                          control_.Top() - indent_ - height, width, height);
        break;
    case sclTopRight:
        label_->SetAlignment(taRightJustify);
        label_->SetBounds(control_.Left() + control_.Width() - width,
                          control_.Top() - indent_ - height, width, height);
        break;
    }
}

} // namespace kalvo
