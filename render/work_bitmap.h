// Work bitmaps of the painters (the layer of a transparent section, a gradient laid over a
// texture): 24-bit bitmaps lent from a small pool of the painting thread and given back when
// the TWorkBitmap goes, so that painting a control does not map fresh memory every time.
// A bitmap comes out black, whatever it held before, unless the caller paints every pixel of it
// itself and says so.
#pragma once

#include "imaging/bitmap.h"

namespace kalvo {

class TWorkBitmap {
public:
    enum TContent { wbBlack, wbAnything };
    TWorkBitmap(int width, int height, TContent content = wbBlack);
    ~TWorkBitmap();
    TWorkBitmap(const TWorkBitmap&) = delete;
    TWorkBitmap& operator=(const TWorkBitmap&) = delete;

    TBitmap& Bitmap() { return bitmap_; }

private:
    TBitmap bitmap_;
};

} // namespace kalvo
