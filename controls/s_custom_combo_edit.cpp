/*
 * Builds the box's button as a child component at the right, and keeps three things in step with
 * the two settings, the enabled state and the font: the edit window's read-only state, the
 * button's enabled state and the right text margin. The button and Alt+Down both go through
 * ButtonClick. Unless ReadOnly is set, ButtonClick runs OnButtonClick and then ButtonAction.
 */
#include "controls/s_custom_combo_edit.h"

#include "app/framework/class_info.h"
#include "app/framework/controls/button.h"

namespace kalvo {

TsCustomComboEdit::TsCustomComboEdit(TComponent* owner, int kind) : TsEdit(owner, kind) {
    button_ = new TButton(this);
    button_->SetName("Button");
    button_->TabStop = false;
    button_->SetText(L"...");
    button_->SetWidth(ButtonWidth);
    button_->SetAlign(alRight);
    button_->OnClick = [this](TComponent*) {
        ButtonClick();
        // A click gives the button the focus; typing belongs in the box.
        if (button_->Focused())
            SetFocus();
    };
    // Parenting comes last, so the button already has its settings when it becomes a child window
    // of the box.
    button_->SetParent(this);
}

void TsCustomComboEdit::SetDirectInput(bool direct_input) {
    direct_input_ = direct_input;
    ApplyReadOnly();
}

void TsCustomComboEdit::SetReadOnly(bool read_only) {
    read_only_ = read_only;
    ApplyReadOnly();
}

void TsCustomComboEdit::ApplyReadOnly() {
    // Either setting makes the window read-only. For example, ReadOnly false with DirectInput
    // false gives a read-only window whose button still works.
    TEdit::SetReadOnly(read_only_ || !direct_input_);
    UpdateButton();
}

// A button that would do nothing does not look as if it would.
void TsCustomComboEdit::UpdateButton() {
    button_->SetEnabled(Enabled() && !read_only_);
}

void TsCustomComboEdit::ButtonClick() {
    // The Alt+Down path reaches this check too, so ReadOnly stops both ways of pressing the
    // button.
    if (read_only_)
        return;
    if (OnButtonClick)
        OnButtonClick(this);
    ButtonAction();
}

void TsCustomComboEdit::UpdateMargins() {
    // Without a window there is nothing to set; CreateWnd sets the margin once the window exists.
    // This reserves ButtonWidth + 1 = 21 pixels on the right, and with EC_RIGHTMARGIN only the
    // right margin changes.
    if (HWND window = WindowHandle())
        SendMessageW(window, EM_SETMARGINS, EC_RIGHTMARGIN, MAKELPARAM(0, ButtonWidth + 1));
}

void TsCustomComboEdit::CreateWnd() {
    TsEdit::CreateWnd();
    // A new window starts with its default margins, so they are set again each time the window is
    // made.
    UpdateMargins();
}

void TsCustomComboEdit::WndProc(TMessage& message) {
    switch (message.Msg) {
    case WM_SYSKEYDOWN:
        // Alt+Down acts as a button press and is not passed on to the edit.
        if (message.WParam == VK_DOWN) {
            ButtonClick();
            return;
        }
        break;
    case WM_SETFONT:
        // A new font resets the edit window's margins to the font's own.
        TsEdit::WndProc(message);
        UpdateMargins();
        return;
    case CM_ENABLEDCHANGED:
        // The button follows the box's enabled state, and the message still goes on to TsEdit.
        UpdateButton();
        break;
    default:
        break;
    }
    TsEdit::WndProc(message);
}

const TClassInfo& TsCustomComboEdit::StaticClassInfo() {
    using E = TsCustomComboEdit;
    static const TClassInfo info = TClassBuilder<E>("TsCustomComboEdit", &TsEdit::StaticClassInfo())
                                       .Boolean("DirectInput", &E::DirectInput, &E::SetDirectInput)
                                       .Boolean("ReadOnly", &E::ReadOnly, &E::SetReadOnly)
                                       .Event("OnButtonClick", &E::OnButtonClick)
                                       .Build();
    return info;
}

} // namespace kalvo
