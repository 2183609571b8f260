#pragma once
// The inner loops of the blits: rows of 16-bit pixels copied, copied past a colour key,
// gathered through a table of source columns (a stretched row) and alpha-blended. Each gives
// exactly the pixels of the plain per-pixel loop it stands for, without a branch per pixel.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace orvanta {

namespace pixel_rows {

// Eight pixels at a time, as one vector where the compiler offers vectors of its own (g++
// and clang: SSE2 on x86-64, SIMD in WebAssembly). Where a row's width is not a multiple of
// eight its last eight pixels are worked out first, from the pixels as they were, and stored
// last: the pixels both cover come out the same.
constexpr int Step = 8;

// Always inlined: -Os (the page's build) leaves the small ones out of line, and then every
// eight pixels are a call with their vector passed through memory.
#if defined(__GNUC__)
#define ORVANTA_ROWS_INLINE inline __attribute__((always_inline))
#else
#define ORVANTA_ROWS_INLINE inline
#endif

#if defined(__GNUC__)
typedef std::uint16_t Eight __attribute__((vector_size(2 * Step)));
#else
struct Eight {
    std::uint16_t Lane[Step];
};
#endif

ORVANTA_ROWS_INLINE Eight Load(const std::uint16_t* p) {
    Eight v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
ORVANTA_ROWS_INLINE void Store(std::uint16_t* p, const Eight& v) { std::memcpy(p, &v, sizeof v); }

// The source's pixels where they differ from the key, the target's elsewhere.
ORVANTA_ROWS_INLINE Eight Keyed(const Eight& to, const Eight& from, std::uint16_t key) {
#if defined(__GNUC__)
    const Eight keep = static_cast<Eight>(from == key);
    return (to & keep) | (from & ~keep);
#else
    Eight out;
    for (int i = 0; i < Step; ++i) out.Lane[i] = from.Lane[i] == key ? to.Lane[i] : from.Lane[i];
    return out;
#endif
}

// All in 16 bits, the divisions done as multiplications and shifts that give the same whole
// numbers over these ranges: v * 255 / 31 == v * 1053 >> 7 for v < 32, v * 255 / 63 ==
// (v * 259 + 3) >> 6 for v < 64, and x / 255 == (x + (x >> 8) + 1) >> 8 for x <= 255 * 255.
template <typename T>
ORVANTA_ROWS_INLINE T Blended(T p, T red, T green, T blue, T rest) {
    const T br = ((p >> 11) & 31) * 1053 >> 7;
    const T bg = (((p >> 5) & 63) * 259 + 3) >> 6;
    const T bb = (p & 31) * 1053 >> 7;
    T r = red + br * rest, g = green + bg * rest, b = blue + bb * rest;
    r = (r + (r >> 8) + 1) >> 8;
    g = (g + (g >> 8) + 1) >> 8;
    b = (b + (b >> 8) + 1) >> 8;
    return ((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3);
}

// to[i] = from[i] for count pixels. The library's copy wins on long rows natively; in the page
// a long copy is a call out to the page's script, which costs more than the vectors' loop.
#if defined(__EMSCRIPTEN__)
constexpr int LongestLoop = 1 << 30;
#else
constexpr int LongestLoop = 16 * Step;
#endif
ORVANTA_ROWS_INLINE void CopyPixels(std::uint16_t* to, const std::uint16_t* from, int count) {
    if (count < Step || count >= LongestLoop) {
        if (count > 0) std::memcpy(to, from, static_cast<std::size_t>(count) * 2);
        return;
    }
    for (int i = 0; i + Step <= count; i += Step) Store(to + i, Load(from + i));
    if (count % Step) Store(to + count - Step, Load(from + count - Step));
}

// to[i] = from[i] where from[i] is not key.
ORVANTA_ROWS_INLINE void CopyPixelsKeyed(std::uint16_t* to, const std::uint16_t* from, int count, std::uint16_t key) {
    if (count < Step) {
        for (int i = 0; i < count; ++i) to[i] = from[i] == key ? to[i] : from[i];
        return;
    }
    const Eight last = Keyed(Load(to + count - Step), Load(from + count - Step), key);
    for (int i = 0; i + Step <= count; i += Step) Store(to + i, Keyed(Load(to + i), Load(from + i), key));
    Store(to + count - Step, last);
}

// to[i] blended with a colour: red, green and blue are the colour's 8-bit channels times its
// alpha, rest is 255 - alpha. Every channel is widened to 8 bits (v * 255 / 31 or / 63),
// mixed as (colour * alpha + background * rest) / 255 and narrowed again; alpha 0 changes nothing.
ORVANTA_ROWS_INLINE void BlendPixels(std::uint16_t* to, const std::uint16_t* red, const std::uint16_t* green,
                                     const std::uint16_t* blue, const std::uint16_t* rest, int count) {
#if defined(__GNUC__)
    if (count >= Step) {
        auto eight = [&](int i) {
            return Blended(Load(to + i), Load(red + i), Load(green + i), Load(blue + i), Load(rest + i));
        };
        const Eight last = eight(count - Step);
        for (int i = 0; i + Step <= count; i += Step) Store(to + i, eight(i));
        Store(to + count - Step, last);
        return;
    }
#endif
    // In unsigned arithmetic, cut to 16 bits at the end as the vector lanes are.
    for (int i = 0; i < count; ++i)
        to[i] = static_cast<std::uint16_t>(Blended<unsigned>(to[i], red[i], green[i], blue[i], rest[i]));
}

}  // namespace pixel_rows

using pixel_rows::BlendPixels;
using pixel_rows::CopyPixels;
using pixel_rows::CopyPixelsKeyed;

// The whole numbers k * numerator / denominator for k = start, start + 1, ... (all
// non-negative), stepped without a division each. Always inlined, as it runs once a row.
struct ScaledSteps {
    ORVANTA_ROWS_INLINE ScaledSteps(long long start, int numerator, int denominator)
        : whole_(numerator / denominator), part_(numerator % denominator), denominator_(denominator) {
        const long long n = start * numerator;
        value_ = n / denominator;
        remainder_ = static_cast<int>(n % denominator);
    }
    ORVANTA_ROWS_INLINE long long Value() const { return value_; }
    ORVANTA_ROWS_INLINE void Next() {
        value_ += whole_;
        remainder_ += part_;
        if (remainder_ >= denominator_) {
            remainder_ -= denominator_;
            ++value_;
        }
    }

private:
    long long value_;
    int remainder_;
    int whole_, part_, denominator_;
};

// The least k >= 0 with k * numerator / denominator >= value (numerator, denominator > 0):
// where a stretch's rows or columns, which grow with k, first reach a picture's edge.
ORVANTA_ROWS_INLINE long long FirstReaching(long long value, int numerator, int denominator) {
    return value <= 0 ? 0 : (value * denominator + numerator - 1) / numerator;
}

// The source rows of a stretch's target rows, every one inside the picture: target row k
// takes picture row Top + the k-th value of Steps, of a picture Width pixels wide whose
// KeyRows, where it has a colour key, flag the rows that hold it (those skip the key).
struct StretchRows {
    const std::uint16_t* Picture;
    int Width;
    const std::uint8_t* KeyRows;
    long long Top;
    ScaledSteps Steps;
    int Count;
};

// The source columns of a stretched row: target column k of the target rectangle takes
// source column k * sourceSpan / targetSpan of the source rectangle. Prepared for a run of
// target columns and kept, so blits of the same sizes (the tiles of a picture breaking up)
// share one.
class ColumnMap {
public:
    // Target columns first, first + 1, ..., first + count - 1 (first >= 0); nothing is done when
    // the last call asked for the same, which is every tile after the first.
    ORVANTA_ROWS_INLINE void Prepare(int sourceSpan, int targetSpan, int first, int count) {
        if (sourceSpan != sourceSpan_ || targetSpan != targetSpan_ || first != first_ || count != count_)
            Make(sourceSpan, targetSpan, first, count);
    }

    // For every target row, from to on, pitch pixels apart: to[i] = row[left + column i], or, in
    // a keyed row, only where that pixel is not key; for the columns i that lie inside the row.
    void Gather(std::uint16_t* to, int pitch, const StretchRows& rows, int left, std::uint16_t key) const;

private:
    void Make(int sourceSpan, int targetSpan, int first, int count);
    // The first of the prepared columns (or count) whose source column is at least column.
    ORVANTA_ROWS_INLINE int ColumnReaching(long long column) const {
        const long long i = FirstReaching(column, sourceSpan_, targetSpan_) - first_;
        return static_cast<int>(i < 0 ? 0 : i > count_ ? count_ : i);
    }

    int sourceSpan_ = 0, targetSpan_ = 0, first_ = -1, count_ = 0;
    std::vector<int> columns_;

    // Eight target columns whose source pixels lie within 16 of one another, picked out of
    // two 8-pixel loads by byte shuffles where the processor has them. The last group is
    // moved back to end at the row's end, overlapping the one before it.
    struct Group {
        int Start = 0, Base = 0;
        bool Shuffled = false;
        alignas(16) std::uint8_t Low[16] = {}, High[16] = {};
    };
    std::vector<Group> groups_;
    // Every group is shuffled: then, as their bases grow, a row holds all of its groups' source
    // pixels when it holds its last one's.
    bool allShuffled_ = false;
};

}  // namespace orvanta
