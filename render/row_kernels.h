// The painters' innermost loops over rows of bytes, written so that the compiler turns them
// into vector code, with a wider variant chosen at run time where the processor has AVX2.
// Each works on the bytes of a row alike (three per 24-bit pixel), so callers pass byte
// counts.
#pragma once

#include "imaging/color.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace kalvo {

// out = (d * a + s * b + 127) shr 8 for `count` bytes, with a + b = 255. `out` may be
// `dest`; no other pair may overlap.
void BlendBytes(std::uint8_t* out, const std::uint8_t* dest, const std::uint8_t* source,
                std::size_t count, std::uint16_t a, std::uint16_t b);

// p' = (keep * p + (100 - keep) * c) / 100 rounded to the nearest integer, ties to even, for
// `count` bytes, c being the colour channel of each byte's place; `term` holds
// (100 - keep) * c + 50 for each byte (KeepPercentTerms makes them). keep is at most 100.
void KeepPercentBytes(std::uint8_t* row, const std::uint16_t* term, std::size_t count,
                      std::uint16_t keep);

// The terms of KeepPercentBytes for a row of `pixels` 24-bit pixels mixed with `color` (an
// RGB value), `keep` (0 to 100) percent of each pixel kept.
std::vector<std::uint16_t> KeepPercentTerms(int keep, TColor color, std::size_t pixels);

} // namespace kalvo
