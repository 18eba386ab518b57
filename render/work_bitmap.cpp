/*
 * Lends 24-bit bitmaps from a pool kept per thread. The constructor takes the newest pooled bitmap
 * of the requested size, clearing it to black unless told otherwise, or makes a new one. The
 * destructor gives a 24-bit bitmap back and drops the oldest once the pool holds four.
 */
#include "render/work_bitmap.h"

#include <cstring>
#include <utility>
#include <vector>

namespace kalvo {

namespace {

// Bitmaps given back, newest last; a few are kept, the oldest dropped first.
constexpr std::size_t PoolSize = 4;

std::vector<TBitmap>& Pool() {
    thread_local std::vector<TBitmap> pool;
    return pool;
}

} // namespace

TWorkBitmap::TWorkBitmap(int width, int height, TContent content) {
    std::vector<TBitmap>& pool = Pool();
    // The search runs from the newest bitmap backwards, so the most recently returned bitmap of
    // the right size is reused.
    for (auto it = pool.rbegin(); it != pool.rend(); ++it)
        if (it->Width() == width && it->Height() == height) {
            bitmap_ = std::move(*it);
            // The reverse iterator is turned into the forward iterator of the same element before
            // it is erased.
            pool.erase(std::next(it).base());
            if (content == wbBlack)
                for (int y = 0; y < height; ++y)
                    std::memset(bitmap_.ScanLine(y), 0, RowBytes(width, pf24bit));
            return;
        }
    bitmap_ = TBitmap(width, height, pf24bit);
}

TWorkBitmap::~TWorkBitmap() {
    // Only non-empty 24-bit bitmaps go back, so the pool only ever holds 24-bit bitmaps.
    if (bitmap_.Empty() || bitmap_.PixelFormat() != pf24bit)
        return;
    std::vector<TBitmap>& pool = Pool();
    if (pool.size() == PoolSize)
        pool.erase(pool.begin());
    pool.push_back(std::move(bitmap_));
}

} // namespace kalvo
