/*
 * Resolves the section and mask indexes the painters use often from a loaded skin into one
 * TacKnownIndexes. TKnownResolver builds the records in layers: a glyphed record extends a
 * textured one, which extends a bordered one, and each layer fills its base part by assigning the
 * smaller record into it. An unloaded skin gives the default-constructed record.
 */
#include "skin/known_indexes.h"

namespace kalvo {
namespace {

// Lookups on one skin.
class TKnownResolver {
public:
    explicit TKnownResolver(const TsSkinModel& skin) : skin_(skin) {}

    // A mask of `section` (whose index is `index`) or of its parent classes.
    int Mask(int index, const char* section, const char* key) const {
        // Forwards to the model's lookup; the section index is passed even when it is negative.
        return skin_.FindMask(index, section, key);
    }

    TacKnownBordered Bordered(const char* section) const {
        TacKnownBordered known;
        known.Section = skin_.FindSection(section);
        // The borders mask is looked up even when the section was not found.
        known.BordersMask = Mask(known.Section, section, "BORDERSMASK");
        return known;
    }

    TacKnownTextured Textured(const char* section) const {
        TacKnownTextured known;
        // Only the base part of the record is assigned; the pattern fields are set after it.
        static_cast<TacKnownBordered&>(known) = Bordered(section);
        known.Pattern = Mask(known.Section, section, "PATTERN");
        known.HotPattern = Mask(known.Section, section, "HOTPATTERN");
        return known;
    }

    TacKnownGlyphed Glyphed(const char* section) const {
        TacKnownGlyphed known;
        static_cast<TacKnownTextured&>(known) = Textured(section);
        // Without the section, GlyphMask keeps its default value.
        if (known.Section >= 0)
            known.GlyphMask = Mask(known.Section, section, "GLYPHMASK");
        return known;
    }

private:
    const TsSkinModel& skin_;
};

} // namespace

TacKnownIndexes ComputeKnownIndexes(const TsSkinModel& skin) {
    TacKnownIndexes known;
    if (!skin.Loaded)
        return known;
    const TKnownResolver resolve(skin);

    known.GlobalInfo = skin.FindSection("GLOBALINFO");
    // The nine check-box and radio masks are looked up only when GLOBALINFO exists; otherwise they
    // keep their defaults.
    if (known.GlobalInfo >= 0) {
        const auto global = [&](const char* key) {
            return resolve.Mask(known.GlobalInfo, "GLOBALINFO", key);
        };
        known.BoxChecked = global("BOXCHECKED");
        known.BoxUnchecked = global("BOXUNCHECKED");
        known.BoxGrayed = global("BOXGRAYED");
        known.RadioChecked = global("RADIOCHECKED");
        known.RadioUnchecked = global("RADIOUNCHECKED");
        known.RadioGrayed = global("RADIOGRAYED");
        known.SmallChecked = global("SMALLCHECKED");
        known.SmallUnchecked = global("SMALLUNCHECKED");
        known.SmallGrayed = global("SMALLGRAYED");
    }

    // The combo button uses its own lookups, FindMaskExact and FindTexture, not the resolver's
    // Mask. Its record is filled field by field rather than through Textured.
    known.ComboBtn.Section = skin.FindSection("COMBOBTN");
    known.ComboBtn.BordersMask = skin.FindMaskExact("COMBOBTN", "BORDERSMASK");
    known.ComboBtn.Pattern = skin.FindTexture(known.ComboBtn.Section, "COMBOBTN", "PATTERN");
    known.ComboBtn.HotPattern = skin.FindTexture(known.ComboBtn.Section, "COMBOBTN", "HOTPATTERN");
    // The combo box glyph mask is looked up by an exact section name, with no section index.
    known.ComboBoxGlyphMask = skin.FindMaskExact("COMBOBOX", "GLYPHMASK");

    known.TabTop = resolve.Bordered("TABTOP");
    known.TabBottom = resolve.Bordered("TABBOTTOM");
    known.TabLeft = resolve.Bordered("TABLEFT");
    known.TabRight = resolve.Bordered("TABRIGHT");

    known.ScrollBtnTop = resolve.Glyphed("SCROLLBTNTOP");
    known.ScrollBtnBottom = resolve.Glyphed("SCROLLBTNBOTTOM");
    known.ScrollBtnLeft = resolve.Glyphed("SCROLLBTNLEFT");
    known.ScrollBtnRight = resolve.Glyphed("SCROLLBTNRIGHT");
    known.ScrollSliderV = resolve.Glyphed("SCROLLSLIDERV");
    known.ScrollSliderH = resolve.Glyphed("SCROLLSLIDERH");

    known.ScrollBar1H = resolve.Textured("SCROLLBAR1H");
    known.ScrollBar1V = resolve.Textured("SCROLLBAR1V");
    known.ScrollBar2H = resolve.Textured("SCROLLBAR2H");
    known.ScrollBar2V = resolve.Textured("SCROLLBAR2V");
    return known;
}

} // namespace kalvo
