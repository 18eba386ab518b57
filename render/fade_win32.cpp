/*
 * Cross-fades a skinned control from the picture it shows now to its newly painted look.
 * ChangeLook chooses between a fade and an immediate repaint, then updates the glow. StartFade
 * creates or reuses the TsFadeTimer held in the skin state's FadeTimer, keeps the current picture
 * as StartImage, has the control repaint CacheBitmap with acRebuildCache, and enables the timer.
 * Every 10 ms Tick mixes the two pictures into StepImage, offers it to the control with
 * acFadeImage, and draws it into the window itself when the control declines. StopFade disables
 * and frees the timer.
 */
#include "render/fade_win32.h"

#include "app/framework/application.h"
#include "app/framework/win_control.h"
#include "imaging/dib_section_win32.h"
#include "render/background_query_win32.h"
#include "render/common_data_win32.h"
#include "render/fade_steps.h"
#include "render/glow_win32.h"
#include "skin/default_skin_manager_win32.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_change_flags.h"
#include "skin/skin_manager_win32.h"

namespace kalvo {

namespace {

constexpr unsigned FadeIntervalMs = 10;

// The manager's button events that correspond to each animated event.
TacBtnEvent ButtonEventOf(TacAnimatEvent event) {
    switch (event) {
    case aeMouseEnter:
        return beMouseEnter;
    case aeMouseLeave:
        return beMouseLeave;
    case aeMouseDown:
        return beMouseDown;
    // aeMouseUp and every other value land here.
    default:
        return beMouseUp;
    }
}

// A control without a section never fades.
bool Fades(const TsCommonData& data) {
    const TsGeneralData* section = data.Section();
    return section && section->FadingEnabled;
}

} // namespace

// With aeGlobalDef set, an event missing from `events` is decided by the manager. For example,
// events aeMouseEnter | aeGlobalDef asked about aeMouseDown tests beMouseDown in ButtonEvents.
bool CanAnimate(TacAnimatEvent event, TacAnimatEvents events, const TsSkinManager* manager) {
    if (events & event)
        return true;
    if (!(events & aeGlobalDef) || event == aeGlobalDef)
        return false;
    // With no default manager either, the result is false.
    if (!manager)
        manager = DefaultSkinManager();
    return manager && (manager->AnimEffects.ButtonEvents & ButtonEventOf(event)) != 0;
}

// The timer starts disabled; StartFade enables it once every field is set.
TsStepTimer::TsStepTimer(TsCommonData* data) : TTimer(nullptr), FadedData(data) {
    SetEnabled(false);
    SetInterval(FadeIntervalMs);
}

// This expects FadedData and its CacheBitmap to be non-null, which Tick and MakeStep check first.
// StepImage is kept between steps and is only made again when it is empty or has no DIB handle.
void TsStepTimer::MixStep() {
    const TBitmap& target = *FadedData->CacheBitmap;
    if (StepImage.Empty() || !DIBHandle(StepImage))
        StepImage = CreateDIBBitmap(target.Width(), target.Height(), pf24bit);
    FadeStepImage(StepImage, StartImage, target, FadeStep, FadeSteps);
}

TsFadeTimer::TsFadeTimer(TsCommonData& data) : TsStepTimer(&data) {
    FadeStep = 1;
    OnTimer = [this](TComponent*) { Tick(); };
}

void TsFadeTimer::Tick() {
    TsCommonData* data = FadedData;
    if (!data)
        return;
    TControl* control = data->OwnerControl;
    auto* windowed = dynamic_cast<TWinControl*>(control);
    // The control is gone, being destroyed, or the application is ending, so the timer only stops;
    // it is not freed here.
    if (!windowed || windowed->HasState(csDestroying) || !Application || Application->Terminated()) {
        FadeDirection = 0;
        SetEnabled(false);
        return;
    }
    if (FadeStep > FadeSteps || FadeStep < 0) {
        // The control stops the fade (which frees this timer) and paints as usual.
        SendAlphaCommand(*control, acStopFading);
        return;
    }
    if (FadeDirection != 1 && FadeDirection != 2)
        return;
    // A disabled control ends the fade at once and asks for a repaint so that the new look shows
    // without any mixing.
    if (!control->Enabled()) {
        SetEnabled(false);
        FadeSteps = 0;
        data->RequestRepaint();
        return;
    }
    // This waits for a cache picture and a window handle without moving on a step.
    if (!data->CacheBitmap || !windowed->HandleAllocated())
        return;
    MixStep();
    data->PaintedState = -1; // between two looks
    // A nonzero reply means the control has shown StepImage itself.
    const bool shown_by_control = SendAlphaCommand(*control, acFadeImage, LPARAM(&StepImage)) != 0;
    // The control may have changed its look meanwhile, which ends this fade and frees it.
    if (data->FadeTimer.get() != this)
        return;
    // The step is blitted straight into the window; SaveDC/RestoreDC leave the DC as it was found.
    if (!shown_by_control) {
        HWND window = windowed->Handle();
        HDC dc = GetDC(window);
        const int saved = SaveDC(dc);
        CopyBitmapToDC(StepImage, {0, 0, StepImage.Width(), StepImage.Height()}, dc, 0, 0);
        RestoreDC(dc, saved);
        ReleaseDC(window, dc);
    }
    // With FadeSteps 5, ticks show steps 1 to 5, and the sixth tick finds step 6 and sends
    // acStopFading.
    ++FadeStep;
}

void StartFade(TsCommonData& data, bool press_event) {
    const TsGeneralData* section = data.Section();
    if (!section || !section->FadingEnabled || !data.OwnerControl || !data.CacheBitmap)
        return;
    std::unique_ptr<TsFadeTimer>& timer = data.FadeTimer;
    if (!timer) {
        timer = std::make_unique<TsFadeTimer>(data);
        timer->FadeStep = 1;
    } else {
        // A reused timer starts from FadingIterations, which the range check below sets back to 1
        // whenever it is not below the new FadeSteps.
        timer->FadeStep = section->FadingIterations;
    }
    timer->FadedData = &data;
    // The old look: the picture shown now, a step of a running fade included.
    const bool running = timer->Enabled() && !timer->StepImage.Empty() &&
                         timer->StepImage.Width() == data.CacheBitmap->Width() &&
                         timer->StepImage.Height() == data.CacheBitmap->Height();
    // This must happen before acRebuildCache, which overwrites CacheBitmap with the new look.
    timer->StartImage = (running ? timer->StepImage : *data.CacheBitmap).Clone();
    timer->SetInterval(FadeIntervalMs);
    timer->FadeSteps = FadeStepsFor(section->FadingIterations, press_event);
    if (timer->FadeStep >= timer->FadeSteps || timer->FadeStep <= 0)
        timer->FadeStep = 1;
    // The control paints its new look into its picture without showing it.
    SendAlphaCommand(*data.OwnerControl, acRebuildCache);
    timer->FadeDirection = 1;
    // Enabling last means the first Tick sees the direction, steps and start image already set.
    timer->SetEnabled(true);
}

void StopFade(TsCommonData& data) {
    std::unique_ptr<TsFadeTimer>& timer = data.FadeTimer;
    // A timer that is already being destroyed is left alone.
    if (!timer || timer->HasState(csDestroying))
        return;
    // The timer is disabled before it is freed so that no tick reaches it in between.
    timer->SetEnabled(false);
    timer->FadeDirection = 0;
    timer.reset();
}

void ChangeLook(TsCommonData& data, bool press_event, bool allow_animation) {
    if (!data.Skinned())
        return;
    // BackgroundChanged is read before it is set. A change that arrives while it is still set
    // repaints instead of fading.
    const bool fade = allow_animation && !SkinLoading && Fades(data) && data.CacheBitmap &&
                      data.CacheBitmap->Width() > 0 && !data.BackgroundChanged;
    data.BackgroundChanged = true;
    if (fade) {
        StartFade(data, press_event);
    } else {
        StopFade(data);
        if (data.OwnerControl)
            data.OwnerControl->Repaint();
    }
    // press_event serves as the glow's refresh flag, so a press removes a glow that is showing.
    ShowControlGlow(data, press_event);
}

// FadeStep stays as it is; the caller moves it on between calls.
bool TsAnimTimer::MakeStep() {
    if (!FadedData || !FadedData->CacheBitmap || FadeStep < 0 || FadeStep > FadeSteps)
        return false;
    MixStep();
    return true;
}

} // namespace kalvo
