// WriteStoredSkins, the reverse of ReadStoredSkins. In a file of its own so that programs
// that only read internal skins (the setup program) do not link the shortest decimal
// writing of a double that the version is written with.
#include "skin/stored_skins_form.h"

#include <charconv>

namespace kalvo {

namespace {

// Builds a named property around a value; the value is moved in.
TFormProperty Property(const char* name, TFormValue value) {
    TFormProperty property;
    property.Name = name;
    property.Value = std::move(value);
    return property;
}

TFormValue IntegerValue(std::int64_t value) {
    TFormValue v;
    v.Kind = fvInteger;
    v.Integer = value;
    return v;
}

TFormValue StringValue(const std::string& text) {
    TFormValue v;
    v.Kind = fvString;
    v.Text = text;
    return v;
}

} // namespace

TFormValue WriteStoredSkins(const TsStoredSkins& skins) {
    TFormValue value;
    value.Kind = fvItems;
    // Each property equal to a freshly built TsStoredSkin's default is left out. Reading then
    // leaves that property at the same default, so the skin round-trips.
    const TsStoredSkin defaults;
    for (int i = 0; i < skins.Count(); ++i) {
        const TsStoredSkin& skin = skins.Item(i);
        TFormItem item;
        auto add = [&](const char* name, TFormValue v) {
            item.Properties.push_back(Property(name, std::move(v)));
        };
        if (!skin.Name.empty())
            add("Name", StringValue(skin.Name));
        if (skin.Shadow1Color != defaults.Shadow1Color)
            add("Shadow1Color", IntegerValue(std::int32_t(skin.Shadow1Color)));
        if (skin.Shadow1Offset != defaults.Shadow1Offset)
            add("Shadow1Offset", IntegerValue(skin.Shadow1Offset));
        if (skin.Shadow1Blur != defaults.Shadow1Blur)
            add("Shadow1Blur", IntegerValue(skin.Shadow1Blur));
        if (skin.Shadow1Transparency != defaults.Shadow1Transparency)
            add("Shadow1Transparency", IntegerValue(skin.Shadow1Transparency));
        if (skin.BorderColor != defaults.BorderColor)
            add("BorderColor", IntegerValue(std::int32_t(skin.BorderColor)));
        if (skin.Version != defaults.Version) {
            // std::to_chars without a format gives the shortest text that reads back as the same
            // double. 64 bytes hold any such text, and the string form goes through the reader's
            // Fraction.
            char text[64];
            const auto end = std::to_chars(text, text + sizeof text, skin.Version).ptr;
            add("Version", StringValue(std::string(text, end)));
        }
        if (!skin.Author.empty())
            add("Author", StringValue(skin.Author));
        if (!skin.Description.empty())
            add("Description", StringValue(skin.Description));
        // Data is written only for packed skins; other skins carry their remaining properties
        // without it.
        if (skin.IsPacked()) {
            TFormValue data;
            data.Kind = fvBinary;
            data.Binary = skin.Data.Bytes();
            add("Data", std::move(data));
        }
        value.Items.push_back(std::move(item));
    }
    return value;
}

} // namespace kalvo
