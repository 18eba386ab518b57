/*
 * Keeps a popup menu's items in a list, each item pointing back at its menu, and shows them
 * through a temporary Windows menu. Add, Remove and both destructors keep items_ and each item's
 * menu_ in step, so an item is in at most one menu. Popup runs OnPopup, builds the menu from a
 * snapshot of the items with command ids one above their positions, and waits in TrackPopupMenu.
 * It clicks the picked item only if the menu still exists and still holds it. Free notification
 * clears the popup component when it goes away.
 */
#include "app/framework/controls/popup_menu.h"

#include "app/framework/class_info.h"

#include <algorithm>
#include <stdexcept>
#include <windows.h>

namespace kalvo {

namespace {

// The window menus are shown for: hidden, of the program's own, so that no form gets the
// menu's messages.
HWND MenuOwnerWindow() {
    // Created once and reused; made again if the window was destroyed.
    static HWND window = nullptr;
    if (window && IsWindow(window))
        return window;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = DefWindowProcW;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.lpszClassName = L"KalvoMenuOwner";
    // A class left registered by an earlier window is accepted.
    if (!RegisterClassExW(&wc) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("cannot register the window class of menus");
    window = CreateWindowExW(WS_EX_TOOLWINDOW, wc.lpszClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                             nullptr, wc.hInstance, nullptr);
    if (!window)
        throw std::runtime_error("cannot create the window of menus");
    return window;
}

// Frees the menu handle on every way out.
struct TMenuHandle {
    // Null when creation fails; Popup checks this before use.
    HMENU Handle = CreatePopupMenu();
    TMenuHandle() = default;
    TMenuHandle(const TMenuHandle&) = delete;
    TMenuHandle& operator=(const TMenuHandle&) = delete;
    ~TMenuHandle() {
        if (Handle)
            DestroyMenu(Handle);
    }
};

} // namespace

TMenuItem::TMenuItem(TComponent* owner) : TComponent(owner) {}

TMenuItem::~TMenuItem() {
    if (menu_)
        menu_->Remove(this);
}

void TMenuItem::Click() {
    if (!enabled_ || !OnClick)
        return;
    // A copy: the handler may free the item.
    const TNotifyEvent handler = OnClick;
    handler(this);
}

void TMenuItem::SetParentComponent(TComponent* parent) {
    // A null parent takes the item out of its menu.
    if (!parent) {
        if (menu_)
            menu_->Remove(this);
        return;
    }
    auto* menu = dynamic_cast<TPopupMenu*>(parent);
    if (!menu)
        throw std::invalid_argument("a TMenuItem belongs inside a TPopupMenu, not inside a " +
                                    parent->ClassInfo().Name);
    menu->Add(this);
}

TPopupMenu::TPopupMenu(TComponent* owner) : TComponent(owner) {}

TPopupMenu::~TPopupMenu() {
    // Items are unlinked first so that their destructors do not call Remove on this menu.
    for (TMenuItem* item : items_)
        item->menu_ = nullptr;
    items_.clear();
    SetPopupComponent(nullptr);
}

void TPopupMenu::Add(TMenuItem* item) {
    if (!item)
        return;
    // Adding an item that is already in this menu moves it to the end instead of listing it twice.
    if (item->menu_)
        item->menu_->Remove(item);
    items_.push_back(item);
    item->menu_ = this;
}

void TPopupMenu::Remove(TMenuItem* item) {
    const auto found = std::find(items_.begin(), items_.end(), item);
    if (found == items_.end())
        return;
    items_.erase(found);
    item->menu_ = nullptr;
}

void TPopupMenu::SetPopupComponent(TComponent* component) {
    // Setting the same component again does nothing, so the free notification is not registered
    // twice.
    if (component == popup_component_)
        return;
    if (popup_component_)
        popup_component_->RemoveFreeNotification(this);
    popup_component_ = component;
    if (popup_component_)
        popup_component_->FreeNotification(this);
}

void TPopupMenu::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation == opRemove && component == popup_component_)
        popup_component_ = nullptr;
}

void TPopupMenu::Popup(int x, int y) {
    if (OnPopup) {
        // The weak pointer expires when the menu, with alive_, is destroyed, so a handler that
        // frees the menu stops Popup here.
        const std::weak_ptr<char> alive = alive_;
        const TNotifyEvent handler = OnPopup;
        handler(this);
        if (alive.expired())
            return;
    }
    // What is shown: items that go while the menu is open can no longer be picked.
    const std::vector<TMenuItem*> shown = items_;
    if (shown.empty())
        return;
    TMenuHandle menu;
    if (!menu.Handle)
        throw std::runtime_error("cannot create a menu");
    for (std::size_t i = 0; i < shown.size(); ++i) {
        const TMenuItem& item = *shown[i];
        if (item.Caption() == L"-") {
            AppendMenuW(menu.Handle, MF_SEPARATOR, 0, nullptr);
            continue;
        }
        const UINT flags = MF_STRING | (item.Enabled() ? MF_ENABLED : MF_GRAYED) |
                           (item.Checked() ? MF_CHECKED : MF_UNCHECKED);
        // Ids start at 1 because TrackPopupMenu returns 0 when nothing is picked; the third item
        // gets id 3 and maps back to shown[2].
        AppendMenuW(menu.Handle, flags, i + 1, item.Caption().c_str());
    }
    const std::weak_ptr<char> alive = alive_;
    // TPM_RETURNCMD with TPM_NONOTIFY returns the pick instead of sending a command message to the
    // owner window.
    const UINT picked = UINT(TrackPopupMenu(
        menu.Handle, TPM_LEFTALIGN | TPM_TOPALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD | TPM_NONOTIFY,
        x, y, 0, MenuOwnerWindow(), nullptr));
    if (alive.expired() || picked == 0 || picked > shown.size())
        return;
    TMenuItem* item = shown[picked - 1];
    if (std::find(items_.begin(), items_.end(), item) != items_.end())
        item->Click();
}

const TClassInfo& TMenuItem::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TMenuItem>("TMenuItem", &TComponent::StaticClassInfo())
            .Creatable()
            .String("Caption", &TMenuItem::Caption, &TMenuItem::SetCaption)
            .Boolean("Checked", &TMenuItem::Checked, &TMenuItem::SetChecked)
            .Boolean("Enabled", &TMenuItem::Enabled, &TMenuItem::SetEnabled)
            .Event("OnClick", &TMenuItem::OnClick)
            .Build();
    return info;
}

const TClassInfo& TPopupMenu::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TPopupMenu>("TPopupMenu", &TComponent::StaticClassInfo())
            .Creatable()
            .Event("OnPopup", &TPopupMenu::OnPopup)
            .Build();
    return info;
}

} // namespace kalvo
