// What skinned containers (panels and group boxes) do alike for their children.
#pragma once

#include <windows.h>

namespace kalvo {

class TWinControl;
class TsCommonData;

// After the container has painted: every child control that is not windowless hears
// acResumePaint (through its window when it is showing), so that children held back while
// the container's picture was not ready repaint over it. Nothing while a skin change fades.
void ResumeChildPainting(TWinControl& container);

// A memory DC with the cache's DIB section selected, for GDI drawing into the cache (text,
// OnPaint); released on every way out.
class TCacheCanvas {
public:
    explicit TCacheCanvas(TsCommonData& data);
    ~TCacheCanvas();
    TCacheCanvas(const TCacheCanvas&) = delete;
    TCacheCanvas& operator=(const TCacheCanvas&) = delete;
    HDC Handle() const { return dc_; }

private:
    HDC dc_;
    HGDIOBJ old_bitmap_;
};

} // namespace kalvo
