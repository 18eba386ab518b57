#include "controls/skinned_container.h"

#include "app/framework/win_control.h"
#include "imaging/dib_section_win32.h"
#include "render/common_data_win32.h"
#include "skin/skin_broadcast_win32.h"
#include "skin/skin_change_flags.h"

#include <vector>

namespace kalvo {

void ResumeChildPainting(TWinControl& container) {
    if (SkinChangeAnimating)
        return;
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

TCacheCanvas::TCacheCanvas(TsCommonData& data)
    : dc_(CreateCompatibleDC(nullptr)), old_bitmap_(nullptr) {
    HBITMAP bitmap = data.CacheBitmap ? DIBHandle(*data.CacheBitmap) : nullptr;
    if (dc_ && bitmap)
        old_bitmap_ = SelectObject(dc_, bitmap);
}

TCacheCanvas::~TCacheCanvas() {
    if (!dc_)
        return;
    // GDI has drawn into the pixels the painters read next.
    GdiFlush();
    if (old_bitmap_)
        SelectObject(dc_, old_bitmap_);
    DeleteDC(dc_);
}

} // namespace kalvo
