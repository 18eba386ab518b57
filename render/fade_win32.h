// Fades: a control whose section has FADINGENABLED does not jump to its new look when the mouse
// enters, leaves, presses or releases it; its picture cross-fades from the old look to the new
// one over FADINGITERATIONS steps of 10 ms (half as many for a press or release). A windowed
// control fades through a fade timer of its own, which shows each step in its window; a
// windowless speed button through an animation timer whose step picture it shows itself.
#pragma once

#include "app/framework/timer.h"
#include "imaging/bitmap.h"

#include <cstdint>
#include <memory>

namespace kalvo {

class TsCommonData;
class TsSkinManager;

enum TacAnimatEvent : std::uint8_t {
    aeMouseEnter = 1,
    aeMouseLeave = 2,
    aeMouseDown = 4,
    aeMouseUp = 8,
    aeGlobalDef = 16, // the manager's AnimEffects.Buttons.Events decide
};
using TacAnimatEvents = std::uint8_t;

// Whether `event` fades for a control of the given events: named in them, or, with
// aeGlobalDef, named in the manager's AnimEffects.Buttons.Events (null: the default manager).
bool CanAnimate(TacAnimatEvent event, TacAnimatEvents events, const TsSkinManager* manager);

// What every fade keeps: a 10 ms timer, the control's skin state, the steps, the look before
// the change and the picture of the current step.
class TsStepTimer : public TTimer {
public:
    explicit TsStepTimer(TsCommonData* data);
    TsCommonData* FadedData;
    int FadeSteps = 0;
    int FadeStep = 0;   // 1-based while it runs
    TBitmap StartImage; // the look before the change
    TBitmap StepImage;  // the picture of the current step

protected:
    // StepImage becomes the start image mixed with the control's picture for FadeStep.
    void MixStep();
};

// The fade of a windowed control, owned by its skin state while it runs.
class TsFadeTimer : public TsStepTimer {
public:
    explicit TsFadeTimer(TsCommonData& data);
    std::uint8_t FadeDirection = 0; // 0 stopped, 1 running

private:
    void Tick();
};

// The standard reaction of a windowed control to a change of state: nothing when it is not
// skinned; a fade when `allow_animation`, no skin is loading, the section fades, the control
// has a picture and that picture is current; otherwise the control repaints at once. Its
// glow follows in both cases.
void ChangeLook(TsCommonData& data, bool press_event, bool allow_animation);
// Starts a fade from the picture shown now to the new look the control paints on acRebuildCache.
void StartFade(TsCommonData& data, bool press_event);
void StopFade(TsCommonData& data);

// The animation of a windowless speed button: the step picture it shows (acPaintFadeStep).
class TsAnimTimer : public TsStepTimer {
public:
    TsAnimTimer() : TsStepTimer(nullptr) {}
    bool InStep = false;
    // Mixes the next step into StepImage; false once the animation is over.
    bool MakeStep();
};

} // namespace kalvo
