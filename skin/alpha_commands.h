// The skin system's command message: one window message that carries every skin command and
// query between the skin manager, skinned forms and controls. The command is the high word of
// wParam; some commands take a parameter in its low word. lParam carries the sending manager
// for the manager's own commands, a record for the background query, and 0 otherwise.
#pragma once

#include <cstdint>

namespace kalvo {

constexpr std::uint32_t SM_ALPHACMD = 0xA100;

enum TacAlphaCommand : std::uint16_t {
    // The manager to every control and form; acted on only when lParam is the receiver's
    // own manager.
    acNewSkin = 1,       // a skin was loaded: re-read indexes, reset caches
    acRemoveSkin = 2,    // the skin is gone: back to the standard look
    acRepaintSkin = 3,   // repaint with the current skin
    acStopFading = 16,   // stop running fades (sent before acRepaintSkin; also by a fade)
    acActivated = 29,    // the control became the manager's active control
    acDeactivated = 30,  // ... and is no longer
    // Queries the manager makes.
    acGetProvider = 4,     // a form answers its skin provider, or 0
    acIsSkinned = 7,       // a control answers 1 when it is skinned and handles its children
    // Among forms, controls and their children.
    acResumePaint = 6,         // a container to its children after painting
    acSetPaintLock = 8,        // PaintLocked := (parameter = 1)
    acSetAlwaysRepaint = 9,    // AlwaysRepaint := (parameter = 1)
    acParentNotReady = 10,     // query to a parent: 1 while its picture is not ready
    acIsPartlyHidden = 11,     // query to a parent: its PartlyHidden
    acTransparentChanged = 12, // with parameter 1: a transparent control repaints its background
    acSectionChanged = 13,     // the section the manager names has changed: repaint if it is ours
    acIsDroppedDown = 14,      // query to a combo box: 1 while its list is down
    acBackgroundChanged = 17,  // BackgroundChanged := true
    acPaintFadeStep = 18,      // the fade to a speed button: paint the current step
    acDependsOnPosition = 19,  // query to a parent: does the background depend on our position
    acMoved = 20,              // to itself after a move; parameter 1 also redraws
    acGetColorForChildren = 21,  // query to a parent: the colour it shows its children
    acSetPartlyHidden = 22,      // a container to a child outside its clip region
    acRebuildCache = 23,         // rebuild the cached picture now
    acFadeImage = 24,            // the fade to its control: lParam holds the blended image
    acControlLoaded = 25,        // a control to its form: lParam is the control
    acGetSectionIndex = 26,      // query to a parent: its SectionIndex + 1, 0 for none
    acCaptionHeight = 27,        // query to a wrapped group box: its caption strip's height
    acBeginPaintLock = 31,       // the cached picture's painting suspended
    acEndPaintLock = 32,         // ... and resumed
    acGetBackground = 34,        // query to a parent: lParam is the background query record
    acPlainBackground = 36,      // lParam 1: recompute and pass on; 0: query
    acBeforeScroll = 51,         // a scroll-bar wrapper to its window, before a scroll request
    acAfterScroll = 52,          // ... and after it
    acGetApplication = 60,       // query: the application object
    acGetClientOrigin = 61,      // query to a form: its client area's origin in the window
    // The program's own, beside the codes above.
    acRelaysToChildren = 62,     // query: 1 when a skinned control hands commands on to its
                                 // children itself (a container); its children are not walked
};

// Commands whose lParam is an address in the sending process (a record, a bitmap, a control,
// a text): honoured only when sent on the receiver's own thread, never when posted or sent
// from another thread or process.
constexpr bool AlphaCommandCarriesPointer(TacAlphaCommand command) {
    switch (command) {
    case acSectionChanged:
    case acFadeImage:
    case acControlLoaded:
    case acGetBackground:
    case acBeforeScroll:
    case acAfterScroll:
        return true;
    default:
        return false;
    }
}

// wParam of a command with its parameter.
constexpr std::uintptr_t AlphaCommandParam(TacAlphaCommand command, std::uint16_t parameter = 0) {
    return std::uintptr_t(command) << 16 | parameter;
}

// The command and the parameter a wParam carries.
constexpr TacAlphaCommand AlphaCommandOf(std::uintptr_t wparam) {
    return TacAlphaCommand(std::uint16_t(wparam >> 16));
}
constexpr std::uint16_t AlphaParameterOf(std::uintptr_t wparam) {
    return std::uint16_t(wparam);
}

} // namespace kalvo
