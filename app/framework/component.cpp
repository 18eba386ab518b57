/*
 * Implements ownership and removal notices between components. A component registers with its
 * owner when constructed and unregisters when destroyed, after destroying what it owns, last added
 * first. Each free-notification link is recorded on both sides: free_notifies_ on the watched
 * component and watched_ on the one watching. So whichever of the two is destroyed first can erase
 * itself from the other's list, and no stale pointer is left behind.
 */
#include "app/framework/component.h"

#include "app/framework/class_info.h"

#include <algorithm>
#include <stdexcept>

namespace kalvo {

namespace {

void Erase(std::vector<TComponent*>& list, TComponent* component) {
    list.erase(std::remove(list.begin(), list.end(), component), list.end());
}

} // namespace

TComponent::TComponent(TComponent* owner) : owner_(owner) {
    if (owner_)
        owner_->Insert(this);
}

TComponent::~TComponent() {
    SetState(csDestroying, true);
    // Those that asked hear of it, one at a time: one may destroy another in its
    // Notification, which then takes back its request before it is reached.
    while (!free_notifies_.empty()) {
        TComponent* component = free_notifies_.back();
        free_notifies_.pop_back();
        // The link is dropped on the watcher's side before it is notified, so nothing it does in
        // Notification can reach this component through that link.
        Erase(component->watched_, this);
        component->Notification(this, opRemove);
    }
    // Components this one asked to hear from forget the request, so they never call Notification
    // on this destroyed object.
    while (!watched_.empty()) {
        TComponent* component = watched_.back();
        watched_.pop_back();
        Erase(component->free_notifies_, this);
    }
    DestroyComponents();
    if (owner_)
        owner_->Remove(this);
}

void TComponent::DestroyComponents() {
    while (!components_.empty()) {
        TComponent* last = components_.back();
        // The owner is cleared before the delete, so the child's destructor does not call Remove
        // on the list being emptied here.
        last->owner_ = nullptr;
        components_.pop_back();
        delete last;
    }
}

void TComponent::Insert(TComponent* component) {
    components_.push_back(component);
}

void TComponent::Remove(TComponent* component) {
    components_.erase(std::remove(components_.begin(), components_.end(), component),
                      components_.end());
}

void TComponent::FreeNotification(TComponent* component) {
    if (!component || component == this ||
        std::find(free_notifies_.begin(), free_notifies_.end(), component) != free_notifies_.end())
        return;
    free_notifies_.push_back(component);
    component->watched_.push_back(this);
}

void TComponent::RemoveFreeNotification(TComponent* component) {
    if (!component)
        return;
    Erase(free_notifies_, component);
    Erase(component->watched_, this);
}

void TComponent::SetName(const std::string& name) {
    if (name == name_)
        return;
    // An empty name is never checked for clashes, so any number of components of one owner may be
    // unnamed.
    if (!name.empty() && owner_) {
        const TComponent* other = owner_->FindComponent(name);
        if (other && other != this)
            throw std::invalid_argument("a component named \"" + name + "\" already exists");
    }
    name_ = name;
}

TComponent* TComponent::FindComponent(const std::string& name) const {
    if (name.empty())
        return nullptr;
    for (TComponent* component : components_)
        if (component->name_ == name)
            return component;
    return nullptr;
}

const char* TComponent::ClassName() const {
    return ClassInfo().Name.c_str();
}

void TComponent::SetState(TComponentStateFlag flag, bool on) {
    state_ = on ? TComponentState(state_ | flag) : TComponentState(state_ & ~flag);
}

} // namespace kalvo
