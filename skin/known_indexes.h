// The section and mask indexes the painters of check boxes, radio buttons, combo boxes, tabs
// and scroll bars use, looked up once per skin so that painting needs no name lookups. Every
// index is -1 when the skin has no such section or mask.
#pragma once

#include "skin/skin_model.h"

namespace kalvo {

// A section and its border mask.
struct TacKnownBordered {
    int Section = -1;
    int BordersMask = -1;

    bool operator==(const TacKnownBordered&) const = default;
};

// A section with its border mask and its textures for the normal and the hot state.
struct TacKnownTextured : TacKnownBordered {
    int Pattern = -1;
    int HotPattern = -1;

    bool operator==(const TacKnownTextured&) const = default;
};

// A scroll button or slider: as TacKnownTextured, with the glyph drawn on it.
struct TacKnownGlyphed : TacKnownTextured {
    int GlyphMask = -1;

    bool operator==(const TacKnownGlyphed&) const = default;
};

// The manager's KnownIndexes. A default-constructed value (every index -1) is what a manager
// without a skin holds.
struct TacKnownIndexes {
    int GlobalInfo = -1;
    // Check box and radio button glyphs, masks of GLOBALINFO.
    int BoxChecked = -1;
    int BoxUnchecked = -1;
    int BoxGrayed = -1;
    int RadioChecked = -1;
    int RadioUnchecked = -1;
    int RadioGrayed = -1;
    int SmallChecked = -1;
    int SmallUnchecked = -1;
    int SmallGrayed = -1;

    // The drop-down button of a combo box: its border mask is the section's own (no parent
    // class is consulted); its patterns are texture masks.
    TacKnownTextured ComboBtn;
    // The combo box's arrow, the section's own mask only.
    int ComboBoxGlyphMask = -1;

    TacKnownBordered TabTop;
    TacKnownBordered TabBottom;
    TacKnownBordered TabLeft;
    TacKnownBordered TabRight;

    TacKnownGlyphed ScrollBtnTop;
    TacKnownGlyphed ScrollBtnBottom;
    TacKnownGlyphed ScrollBtnLeft;
    TacKnownGlyphed ScrollBtnRight;
    TacKnownGlyphed ScrollSliderV;
    TacKnownGlyphed ScrollSliderH;

    TacKnownTextured ScrollBar1H;
    TacKnownTextured ScrollBar1V;
    TacKnownTextured ScrollBar2H;
    TacKnownTextured ScrollBar2V;

    bool operator==(const TacKnownIndexes&) const = default;
};

// The indexes of `skin`, every one looked up afresh: an entry whose section or mask the skin
// lacks is -1, whatever an earlier skin gave. Masks are found through the parent classes of
// their section (FindMask) unless noted above. A model with no skin loaded gives all -1.
TacKnownIndexes ComputeKnownIndexes(const TsSkinModel& skin);

} // namespace kalvo
