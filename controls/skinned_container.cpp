/*
 * Paint handling shared by skinned containers. PaintContainer paints through a TPaintDC, which
 * either uses the DC from wParam or brackets BeginPaint and EndPaint. Only after a paint of the
 * container's own window does it call ResumeChildPainting, which sends acResumePaint to each
 * windowed child.
 */
#include "controls/skinned_container.h"

#include "app/framework/win_control.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_change_flags.h"

#include <vector>

namespace kalvo {

void ResumeChildPainting(TWinControl& container) {
    if (SkinChangeAnimating)
        return;
    // The loop runs over its own vector, so children that react to the command and change the
    // child list do not disturb it.
    const std::vector<TControl*> children = container.Controls();
    for (TControl* child : children) {
        auto* windowed = dynamic_cast<TWinControl*>(child);
        if (!windowed || child->HasState(csDestroying))
            continue;
        if (windowed->HandleAllocated() && windowed->Showing())
            SendMessageW(windowed->Handle(), SM_ALPHACMD, WPARAM(AlphaCommandParam(acResumePaint)),
                         0);
        else
            SendAlphaCommand(*windowed, acResumePaint);
    }
}

void PaintContainer(TWinControl& container, HWND window, WPARAM wparam, bool visible,
                    const std::function<void(HDC)>& paint) {
    bool own = false;
    {
        const TPaintDC dc(window, wparam);
        own = dc.Own();
        if (visible)
            paint(dc.Handle());
    }
    if (own)
        ResumeChildPainting(container);
}

TPaintDC::TPaintDC(HWND window, WPARAM wparam)
    : window_(window), dc_(HDC(wparam)), own_(wparam == 0) {
    if (own_)
        dc_ = BeginPaint(window, &paint_);
}

TPaintDC::~TPaintDC() {
    if (own_)
        EndPaint(window_, &paint_);
}

} // namespace kalvo
