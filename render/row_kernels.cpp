#include "render/row_kernels.h"

#include <cstring>

namespace kalvo {

namespace {

// Blocks of a fixed size are what the compiler turns into vector code; the bytes after the
// last whole block go through a block of their own in scratch copies.

// Every intermediate value fits in 16 bits: 255 * 255 + 127.
template <std::size_t Block>
[[gnu::always_inline]] inline void BlendBlock(std::uint8_t* __restrict dest,
                                              const std::uint8_t* __restrict source,
                                              std::uint16_t a, std::uint16_t b) {
    for (std::size_t k = 0; k < Block; ++k)
        dest[k] = std::uint8_t(std::uint16_t(dest[k] * a + source[k] * b + 127) >> 8);
}

template <std::size_t Block>
[[gnu::always_inline]] inline void
BlendBlock(std::uint8_t* __restrict out, const std::uint8_t* __restrict dest,
           const std::uint8_t* __restrict source, std::uint16_t a, std::uint16_t b) {
    for (std::size_t k = 0; k < Block; ++k)
        out[k] = std::uint8_t(std::uint16_t(dest[k] * a + source[k] * b + 127) >> 8);
}

template <std::size_t Block>
[[gnu::always_inline]] inline void BlendSpan(std::uint8_t* out, const std::uint8_t* dest,
                                             const std::uint8_t* source, std::size_t count,
                                             std::uint16_t a, std::uint16_t b) {
    std::size_t i = 0;
    if (out == dest)
        for (; i + Block <= count; i += Block)
            BlendBlock<Block>(out + i, source + i, a, b);
    else
        for (; i + Block <= count; i += Block)
            BlendBlock<Block>(out + i, dest + i, source + i, a, b);
    if (i == count)
        return;
    std::uint8_t dest_rest[Block] = {};
    std::uint8_t source_rest[Block] = {};
    std::memcpy(dest_rest, dest + i, count - i);
    std::memcpy(source_rest, source + i, count - i);
    BlendBlock<Block>(dest_rest, source_rest, a, b);
    std::memcpy(out + i, dest_rest, count - i);
}

template <std::size_t Block>
[[gnu::always_inline]] inline void KeepPercentBlock(std::uint8_t* __restrict row,
                                                    const std::uint16_t* __restrict term,
                                                    std::uint16_t keep) {
    for (std::size_t k = 0; k < Block; ++k) {
        // t = keep * p + term, the term holding the 50 that rounds half up (at most 25550);
        // q = t div 100 through a multiply that is exact below 43,700; a tie (t = 100 q) on an
        // odd q goes down to the even one.
        const auto t = std::uint16_t(keep * row[k] + term[k]);
        const auto high = std::uint16_t(std::uint32_t(t) * 41944u >> 16);
        const auto q = std::uint16_t(high >> 6);
        row[k] = std::uint8_t(q - ((t == std::uint16_t(q * 100)) & q & 1));
    }
}

template <std::size_t Block>
[[gnu::always_inline]] inline void KeepPercentSpan(std::uint8_t* row, const std::uint16_t* term,
                                                   std::size_t count, std::uint16_t keep) {
    std::size_t i = 0;
    for (; i + Block <= count; i += Block)
        KeepPercentBlock<Block>(row + i, term + i, keep);
    if (i == count)
        return;
    std::uint8_t row_rest[Block] = {};
    std::uint16_t term_rest[Block] = {};
    std::memcpy(row_rest, row + i, count - i);
    std::memcpy(term_rest, term + i, (count - i) * sizeof(std::uint16_t));
    KeepPercentBlock<Block>(row_rest, term_rest, keep);
    std::memcpy(row + i, row_rest, count - i);
}

struct TKernels {
    void (*Blend)(std::uint8_t*, const std::uint8_t*, const std::uint8_t*, std::size_t,
                  std::uint16_t, std::uint16_t);
    void (*KeepPercent)(std::uint8_t*, const std::uint16_t*, std::size_t, std::uint16_t);
};

void BlendPortable(std::uint8_t* out, const std::uint8_t* dest, const std::uint8_t* source,
                   std::size_t count, std::uint16_t a, std::uint16_t b) {
    BlendSpan<32>(out, dest, source, count, a, b);
}
void KeepPercentPortable(std::uint8_t* row, const std::uint16_t* term, std::size_t count,
                         std::uint16_t keep) {
    KeepPercentSpan<32>(row, term, count, keep);
}

// Twice the width where the processor has AVX2. Not on Windows, where GCC does not align the
// stack for 32-byte vectors.
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__)) && !defined(_WIN32)
[[gnu::target("avx2")]] void BlendAvx2(std::uint8_t* out, const std::uint8_t* dest,
                                       const std::uint8_t* source, std::size_t count,
                                       std::uint16_t a, std::uint16_t b) {
    BlendSpan<64>(out, dest, source, count, a, b);
}
[[gnu::target("avx2")]] void KeepPercentAvx2(std::uint8_t* row, const std::uint16_t* term,
                                             std::size_t count, std::uint16_t keep) {
    KeepPercentSpan<64>(row, term, count, keep);
}

TKernels ChooseKernels() {
    __builtin_cpu_init();
    if (__builtin_cpu_supports("avx2"))
        return {BlendAvx2, KeepPercentAvx2};
    return {BlendPortable, KeepPercentPortable};
}
#else
TKernels ChooseKernels() {
    return {BlendPortable, KeepPercentPortable};
}
#endif

// Chosen on first use, so that no order of start-up matters.
const TKernels& Kernels() {
    static const TKernels kernels = ChooseKernels();
    return kernels;
}

} // namespace

void BlendBytes(std::uint8_t* out, const std::uint8_t* dest, const std::uint8_t* source,
                std::size_t count, std::uint16_t a, std::uint16_t b) {
    Kernels().Blend(out, dest, source, count, a, b);
}

void KeepPercentBytes(std::uint8_t* row, const std::uint16_t* term, std::size_t count,
                      std::uint16_t keep) {
    Kernels().KeepPercent(row, term, count, keep);
}

std::vector<std::uint16_t> KeepPercentTerms(int keep, TColor color, std::size_t pixels) {
    const std::uint8_t channels[3] = {BlueOf(color), GreenOf(color), RedOf(color)};
    std::vector<std::uint16_t> term(pixels * 3);
    for (std::size_t i = 0; i < term.size(); ++i)
        term[i] = std::uint16_t((100 - keep) * channels[i % 3] + 50);
    return term;
}

} // namespace kalvo
