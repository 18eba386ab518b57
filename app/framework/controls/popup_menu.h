// TPopupMenu: a menu that pops up at a point of the screen, and its TMenuItems. A form
// definition writes the items inside the menu's object, in the order they are shown:
//
//     object PopupMenu1 : TPopupMenu {
//         object OpenItem : TMenuItem { Caption = "&Open" OnClick = OpenItemClick }
//         object Line1 : TMenuItem { Caption = "-" }     # a separator line
//         object QuitItem : TMenuItem { Caption = "&Quit" Enabled = false }
//     }
//
// Other components name the menu in their properties (DropdownMenu = PopupMenu1).
#pragma once

#include "app/framework/component.h"

#include <memory>
#include <string>
#include <vector>

namespace kalvo {

class TPopupMenu;

class TMenuItem : public TComponent {
public:
    explicit TMenuItem(TComponent* owner);
    ~TMenuItem() override;
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // "-" makes the item a separator line; '&' underlines the next character, the key that
    // picks the item.
    const std::wstring& Caption() const { return caption_; }
    void SetCaption(const std::wstring& caption) { caption_ = caption; }
    // A disabled item is shown grey and cannot be picked.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool enabled) { enabled_ = enabled; }
    // A checked item shows a check mark.
    bool Checked() const { return checked_; }
    void SetChecked(bool checked) { checked_ = checked; }

    // The item was picked: runs OnClick when the item is enabled.
    virtual void Click();
    TNotifyEvent OnClick;

    // The menu it is an item of, or nullptr.
    TPopupMenu* Menu() const { return menu_; }
    // Written inside a TPopupMenu in a definition, it becomes that menu's last item;
    // anywhere else it is refused.
    void SetParentComponent(TComponent* parent) override;

private:
    friend class TPopupMenu;

    std::wstring caption_;
    bool enabled_ = true;
    bool checked_ = false;
    TPopupMenu* menu_ = nullptr;
};

class TPopupMenu : public TComponent {
public:
    explicit TPopupMenu(TComponent* owner);
    ~TPopupMenu() override;
    static const TClassInfo& StaticClassInfo();
    const TClassInfo& ClassInfo() const override { return StaticClassInfo(); }

    // The items in the order they are shown. An item belongs to one menu at a time: adding
    // it here takes it from its menu. Items are not owned by the menu (a definition's belong
    // to its root); one that is destroyed leaves its menu.
    const std::vector<TMenuItem*>& Items() const { return items_; }
    void Add(TMenuItem* item);
    void Remove(TMenuItem* item);

    // Shows the menu with its top-left corner at a point of the screen and returns when it
    // closes; the item picked, if any, then runs its Click. OnPopup runs first. A menu
    // without items shows nothing.
    void Popup(int x, int y);
    TNotifyEvent OnPopup;

    // The component that opened the menu, for its handlers to ask (the caller sets it
    // before Popup); it becomes nullptr when that component is destroyed.
    TComponent* PopupComponent() const { return popup_component_; }
    void SetPopupComponent(TComponent* component);

protected:
    void Notification(TComponent* component, TOperation operation) override;

private:
    std::vector<TMenuItem*> items_;
    TComponent* popup_component_ = nullptr;
    // Expires with the menu: Popup learns whether a handler freed it while it was open.
    std::shared_ptr<char> alive_ = std::make_shared<char>();
};

} // namespace kalvo
