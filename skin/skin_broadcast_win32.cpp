/*
 * Delivers skin command messages synchronously through each control's Perform, walking
 * parent-child trees to reach every control. It also keeps a process-wide list of frame-skinned
 * forms. BroadcastAlphaMessage combines the application's forms, that list and the thread hook's
 * popup windows.
 */
#include "skin/skin_broadcast_win32.h"

#include "app/framework/application.h"
#include "app/framework/form.h"
#include "skin/skin_thread_hook_win32.h"

#include <algorithm>

namespace kalvo {

TMessage AlphaMessage(TacAlphaCommand command, LPARAM lparam, std::uint16_t parameter) {
    return TMessage{SM_ALPHACMD, WPARAM(AlphaCommandParam(command, parameter)), lparam, 0};
}

LRESULT SendAlphaCommand(TControl& control, TacAlphaCommand command, LPARAM lparam,
                         std::uint16_t parameter) {
    return control.Perform(SM_ALPHACMD, WPARAM(AlphaCommandParam(command, parameter)), lparam);
}

bool HandlesOwnChildren(TControl& control) {
    return SendAlphaCommand(control, acIsSkinned) == 1;
}

bool RelaysToChildren(TControl& control) {
    return SendAlphaCommand(control, acRelaysToChildren) == 1;
}

namespace {

void Deliver(TControl& control, TMessage message) {
    control.Perform(message.Msg, message.WParam, message.LParam);
}

// Sends to the form and walks its children.
void DeliverToForm(TForm& form, const TMessage& message) {
    Deliver(form, message);
    SendToChildren(form, message);
}

} // namespace

void SendToChildren(TWinControl& parent, TMessage message) {
    // A handler may add or remove controls: walk a copy, and skip what has left meanwhile.
    const std::vector<TControl*> children = parent.Controls();
    for (TControl* child : children) {
        const auto& now = parent.Controls();
        if (std::find(now.begin(), now.end(), child) == now.end())
            continue;
        // A child that has left is only skipped, but a child being destroyed ends the whole walk
        // of this parent.
        if (child->HasState(csDestroying))
            return;
        auto* windowed = dynamic_cast<TWinControl*>(child);
        const bool skinned = HandlesOwnChildren(*child);
        // A windowed, unskinned child with a handle gets no direct copy; only its children are
        // walked.
        if (!windowed || !windowed->HandleAllocated() || skinned)
            Deliver(*child, message);
        // RelaysToChildren is asked only of skinned children, because the short-circuit skips it
        // otherwise.
        if (windowed && !(skinned && RelaysToChildren(*windowed)))
            SendToChildren(*windowed, message);
    }
}

namespace {

std::vector<TSkinnedForm>& FormList() {
    // A function-local static, created on first use.
    static std::vector<TSkinnedForm> forms;
    return forms;
}

} // namespace

const std::vector<TSkinnedForm>& SkinnedForms() {
    return FormList();
}

void AddSkinnedForm(TForm* form, const TsSkinManager* manager) {
    // Removing first keeps each form in the list at most once, so adding a form again replaces its
    // manager.
    RemoveSkinnedForm(form);
    FormList().push_back({form, manager});
}

void RemoveSkinnedForm(TForm* form) {
    auto& forms = FormList();
    forms.erase(std::remove_if(forms.begin(), forms.end(),
                               [form](const TSkinnedForm& entry) { return entry.Form == form; }),
                forms.end());
}

void BroadcastAlphaMessage(const TMessage& message) {
    if (Application) {
        const std::vector<TComponent*> components = Application->Components();
        // Components are visited from last to first. A form that is loading, being destroyed or
        // answers as skinned gets nothing in this pass.
        for (auto it = components.rbegin(); it != components.rend(); ++it) {
            auto* form = dynamic_cast<TForm*>(*it);
            if (!form || form->HasState(csLoading) || form->HasState(csDestroying) ||
                HandlesOwnChildren(*form))
                continue;
            DeliverToForm(*form, message);
        }
    }
    // The list is copied because delivery may add or remove skinned forms. A listed form that does
    // not answer as skinned gets the message in both passes.
    const std::vector<TSkinnedForm> skinned = SkinnedForms();
    for (const TSkinnedForm& entry : skinned)
        if (!entry.Form->HasState(csDestroying))
            DeliverToForm(*entry.Form, message);
    // A window a popup's handling makes or destroys changes the list: walk a copy.
    const std::vector<HWND> popups = PopupWindows();
    // Popups are reached by SendMessageW rather than Perform, and only while the window still
    // exists and is visible.
    for (HWND popup : popups)
        if (IsWindow(popup) && IsWindowVisible(popup))
            SendMessageW(popup, message.Msg, message.WParam, message.LParam);
}

} // namespace kalvo
