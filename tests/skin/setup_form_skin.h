// The setup window's form definition as the build made it (KALVO_SETUP_FORM_FILE), read the
// way the skin manager reads it: the tree, the manager's properties, its internal skins.
#pragma once

#include "app/framework/forms/form_definition.h"
#include "skin/stored_skins_form.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <string>

namespace kalvo::testing {

inline TFormObject ReadSetupForm() {
    std::ifstream file(KALVO_SETUP_FORM_FILE, std::ios::binary);
    if (!file)
        throw std::runtime_error(std::string("cannot read ") + KALVO_SETUP_FORM_FILE);
    const std::string text{std::istreambuf_iterator<char>(file), {}};
    return ParseFormDefinition(text, "kalvo_setup.form");
}

inline const TFormObject* FindFormObject(const TFormObject& object, const std::string& name) {
    if (object.Name == name)
        return &object;
    for (const TFormObject& child : object.Children)
        if (const TFormObject* found = FindFormObject(child, name))
            return found;
    return nullptr;
}

inline const TFormValue* FindFormProperty(const TFormObject& object, const std::string& name) {
    for (const TFormProperty& property : object.Properties)
        if (property.Name == name)
            return &property.Value;
    return nullptr;
}

// The internal skins of the window's skin manager; empty when the definition has none.
inline void ReadSetupSkins(const TFormObject& form, TsStoredSkins& skins) {
    skins.Clear();
    if (const TFormObject* manager = FindFormObject(form, "sSkinManager1"))
        if (const TFormValue* internal = FindFormProperty(*manager, "InternalSkins"))
            ReadStoredSkins(*internal, skins);
}

} // namespace kalvo::testing
