// What skinned containers (panels and group boxes) do alike for their children.
#pragma once

#include <functional>
#include <windows.h>

namespace kalvo {

class TWinControl;

// After the container has painted: every child control that is not windowless hears
// acResumePaint (through its window when it is showing), so that children held back while
// the container's picture was not ready repaint over it. Nothing while a skin change fades.
void ResumeChildPainting(TWinControl& container);

// A paint message (WM_PAINT, WM_PRINTCLIENT) of a skinned container: `paint` paints into the
// DC the message gives when `visible`; after a paint of its own window, the children waiting
// for its picture go on (not while it paints into someone else's DC, as for a child that asked
// for its background to be painted into its own).
void PaintContainer(TWinControl& container, HWND window, WPARAM wparam, bool visible,
                    const std::function<void(HDC)>& paint);

// The DC a paint message gives: the one in wParam (WM_PRINTCLIENT, a parent painting itself
// into a child's DC), else the window's own from BeginPaint, ended on every way out.
class TPaintDC {
public:
    TPaintDC(HWND window, WPARAM wparam);
    ~TPaintDC();
    TPaintDC(const TPaintDC&) = delete;
    TPaintDC& operator=(const TPaintDC&) = delete;
    HDC Handle() const { return dc_; }
    // The window's own paint, not a DC someone else handed over.
    bool Own() const { return own_; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
    bool own_;
};

} // namespace kalvo
