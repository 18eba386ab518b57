// A published property that names another component of the same definition, such as a
// button's drop-down menu: `DropdownMenu = PopupMenu1`. The name is looked up once every
// component of the definition exists, so the other component may come later in the file; it
// must be of class Target (or derived), and `nil` names none. It reads back as the name, or
// nil. The setter should ask to be told when the component goes (TComponent::FreeNotification).
#pragma once

#include "app/framework/class_info.h"

#include <functional>
#include <string>

namespace kalvo {

template <class T, class Target, class Getter, class Setter>
TPropertyInfo ComponentProperty(std::string name, Getter get, Setter set) {
    return {std::move(name), pkComponent, nullptr,
            [set](TComponent& c, const TFormValue& v, TReadContext& ctx) {
                if (v.Kind == fvIdentifier && v.Text == "nil") {
                    std::invoke(set, static_cast<T&>(c), static_cast<Target*>(nullptr));
                    return;
                }
                // The reader keeps its context until every reference is resolved.
                const TReadContext* context = &ctx;
                const int line = v.Line;
                ctx.ResolveLater(v, [&c, set, context, line](TComponent* target) {
                    auto* typed = dynamic_cast<Target*>(target);
                    if (!typed)
                        context->Fail(line, "'" + target->Name() + "' is a " +
                                                target->ClassInfo().Name + ", not a " +
                                                Target::StaticClassInfo().Name);
                    std::invoke(set, static_cast<T&>(c), typed);
                });
            },
            [get](const TComponent& c) -> std::string {
                const Target* target = std::invoke(get, static_cast<const T&>(c));
                return target ? target->Name() : "nil";
            }};
}

} // namespace kalvo
