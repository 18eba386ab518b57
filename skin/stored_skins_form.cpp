/*
 * Reads the InternalSkins collection of a form definition into TsStoredSkins. Each collection item
 * becomes one stored skin, and each of its properties is matched by name and checked for the
 * expected value kind. Any unknown name, wrong kind, out-of-range integer or unparsable number
 * throws std::invalid_argument. The message carries the property's line.
 */
#include "skin/stored_skins_form.h"

#include "skin/option_values.h"

#include <stdexcept>

namespace kalvo {

namespace {

[[noreturn]] void Refuse(const TFormProperty& property, const std::string& reason) {
    throw std::invalid_argument("line " + std::to_string(property.Line) + ": InternalSkins." +
                                property.Name + " " + reason);
}

const TFormValue& Expect(const TFormProperty& property, TFormValueKind kind) {
    if (property.Value.Kind != kind)
        Refuse(property, "has a value of the wrong kind");
    return property.Value;
}

// The range also admits values up to UINT32_MAX, so a colour written as an unsigned 32-bit pattern
// is accepted. The cast then folds it into int32, so 4294967295 reads as -1.
std::int32_t Integer(const TFormProperty& property) {
    const std::int64_t value = Expect(property, fvInteger).Integer;
    if (value < INT32_MIN || value > UINT32_MAX)
        Refuse(property, "is out of range");
    return std::int32_t(value);
}

// Version may be given as an integer or as text. Text goes through ParseFraction, and a result
// equal to the fallback -1e300 is refused as not a number.
double Fraction(const TFormProperty& property) {
    if (property.Value.Kind == fvInteger)
        return double(property.Value.Integer);
    const double value = ParseFraction(Expect(property, fvString).Text, -1e300);
    if (value == -1e300)
        Refuse(property, "is not a number");
    return value;
}

} // namespace

void ReadStoredSkins(const TFormValue& items, TsStoredSkins& skins) {
    if (items.Kind != fvItems)
        throw std::invalid_argument("line " + std::to_string(items.Line) +
                                    ": InternalSkins is not a collection");
    // Skins are built in a local collection and moved in only at the end, so a throw part-way
    // leaves the caller's skins untouched.
    TsStoredSkins read;
    for (const TFormItem& item : items.Items) {
        TsStoredSkin& skin = read.Add();
        for (const TFormProperty& p : item.Properties) {
            // If a property name appears twice in one item, the later value wins. A property left
            // out keeps the default of TsStoredSkin.
            if (p.Name == "Name")
                skin.Name = Expect(p, fvString).Text;
            else if (p.Name == "Data")
                skin.Data = TMemoryStream(Expect(p, fvBinary).Binary);
            else if (p.Name == "Version")
                skin.Version = Fraction(p);
            else if (p.Name == "Author")
                skin.Author = Expect(p, fvString).Text;
            else if (p.Name == "Description")
                skin.Description = Expect(p, fvString).Text;
            else if (p.Name == "Shadow1Color")
                skin.Shadow1Color = TColor(Integer(p));
            else if (p.Name == "Shadow1Offset")
                skin.Shadow1Offset = Integer(p);
            else if (p.Name == "Shadow1Blur")
                skin.Shadow1Blur = Integer(p);
            else if (p.Name == "Shadow1Transparency")
                skin.Shadow1Transparency = Integer(p);
            else if (p.Name == "BorderColor")
                skin.BorderColor = TColor(Integer(p));
            else
                Refuse(p, "is not a property of an internal skin");
        }
    }
    skins = std::move(read);
}

} // namespace kalvo
