#include "kit/PixelRows.h"

#include <cstring>

// Byte shuffles: SSSE3 where the processor has it (asked at run time), WebAssembly SIMD in the
// page's SIMD build. An index of 16 or more (0x80) gives a zero byte in both.
#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ORVANTA_BYTE_SHUFFLES 1
#define ORVANTA_SHUFFLES_TARGET __attribute__((target("ssse3")))
#elif defined(__wasm_simd128__)
#include <wasm_simd128.h>
#define ORVANTA_BYTE_SHUFFLES 1
#define ORVANTA_SHUFFLES_TARGET ORVANTA_ROWS_INLINE
#endif

namespace orvanta {

using pixel_rows::Step;

#if defined(ORVANTA_BYTE_SHUFFLES)

namespace {

// Eight pixels in one register, and the few operations the gather needs on them.
#if defined(__x86_64__)
using Lanes = __m128i;
bool HasByteShuffles() {
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}
ORVANTA_SHUFFLES_TARGET inline Lanes LoadLanes(const void* p) {
    return _mm_loadu_si128(static_cast<const __m128i*>(p));
}
ORVANTA_SHUFFLES_TARGET inline void StoreLanes(void* p, Lanes v) { _mm_storeu_si128(static_cast<__m128i*>(p), v); }
ORVANTA_SHUFFLES_TARGET inline Lanes Shuffled(Lanes v, Lanes order) { return _mm_shuffle_epi8(v, order); }
ORVANTA_SHUFFLES_TARGET inline Lanes Either(Lanes a, Lanes b) { return _mm_or_si128(a, b); }
ORVANTA_SHUFFLES_TARGET inline Lanes KeyLanes(std::uint16_t key) { return _mm_set1_epi16(static_cast<short>(key)); }
// The new pixels where they differ from the key, the old ones elsewhere.
ORVANTA_SHUFFLES_TARGET inline Lanes KeyedLanes(Lanes old, Lanes pixels, Lanes keys) {
    const __m128i keep = _mm_cmpeq_epi16(pixels, keys);
    return _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, pixels));
}
#else
using Lanes = v128_t;
bool HasByteShuffles() { return true; }
ORVANTA_SHUFFLES_TARGET Lanes LoadLanes(const void* p) { return wasm_v128_load(p); }
ORVANTA_SHUFFLES_TARGET void StoreLanes(void* p, Lanes v) { wasm_v128_store(p, v); }
ORVANTA_SHUFFLES_TARGET Lanes Shuffled(Lanes v, Lanes order) { return wasm_i8x16_swizzle(v, order); }
ORVANTA_SHUFFLES_TARGET Lanes Either(Lanes a, Lanes b) { return wasm_v128_or(a, b); }
ORVANTA_SHUFFLES_TARGET Lanes KeyLanes(std::uint16_t key) { return wasm_i16x8_splat(static_cast<std::int16_t>(key)); }
ORVANTA_SHUFFLES_TARGET Lanes KeyedLanes(Lanes old, Lanes pixels, Lanes keys) {
    return wasm_v128_bitselect(old, pixels, wasm_i16x8_eq(pixels, keys));
}
#endif

// The eight pixels of a group from the 16 source pixels at its base.
ORVANTA_SHUFFLES_TARGET Lanes Picked(const std::uint16_t* from, Lanes low, Lanes high) {
    return Either(Shuffled(LoadLanes(from), low), Shuffled(LoadLanes(from + Step), high));
}

// A row of a few groups, every one shuffled and within the row (the break-up's tiles, 24
// pixels wide at most): their orders stay in registers from row to row, and the whole row is
// worked out before any of it is stored, so the last group, overlapping the one before it,
// reads the target as it was.
template <int N, typename Group>
ORVANTA_SHUFFLES_TARGET void GatherFew(const Group* groups, std::uint16_t* to, int pitch, const StretchRows& rows,
                                       int left, std::uint16_t key) {
    Lanes low[N], high[N];
    int start[N], base[N];
#pragma GCC unroll 4
    for (int i = 0; i < N; ++i) {
        low[i] = LoadLanes(groups[i].Low);
        high[i] = LoadLanes(groups[i].High);
        start[i] = groups[i].Start;
        base[i] = left + groups[i].Base;
    }
    const Lanes keys = KeyLanes(key);
    ScaledSteps row = rows.Steps;
    for (int k = 0; k < rows.Count; ++k, row.Next(), to += pitch) {
        const long long y = rows.Top + row.Value();
        const std::uint16_t* from = rows.Picture + y * rows.Width;
        Lanes out[N];
#pragma GCC unroll 4
        for (int i = 0; i < N; ++i) out[i] = Picked(from + base[i], low[i], high[i]);
        if (rows.KeyRows && rows.KeyRows[y]) {
#pragma GCC unroll 4
            for (int i = 0; i < N; ++i) out[i] = KeyedLanes(LoadLanes(to + start[i]), out[i], keys);
        }
#pragma GCC unroll 4
        for (int i = 0; i < N; ++i) StoreLanes(to + start[i], out[i]);
    }
}

// A group's eight pixels: shuffled out of the 16 source pixels from its base when they lie
// within the row, or one by one.
template <typename Group>
ORVANTA_SHUFFLES_TARGET Lanes Gathered(const Group& g, const int* columns, const std::uint16_t* row, int width,
                                       int left) {
    if (g.Shuffled && left + g.Base + 2 * Step <= width)
        return Picked(row + left + g.Base, LoadLanes(g.Low), LoadLanes(g.High));
    std::uint16_t pixels[Step];
    for (int i = 0; i < Step; ++i) pixels[i] = row[left + columns[g.Start + i]];
    return LoadLanes(pixels);
}

template <typename Group>
ORVANTA_SHUFFLES_TARGET Lanes GroupResult(const Group& g, const int* columns, const std::uint16_t* to,
                                          const std::uint16_t* row, int width, int left, bool keyed, Lanes keys) {
    const Lanes pixels = Gathered(g, columns, row, width, left);
    return keyed ? KeyedLanes(LoadLanes(to + g.Start), pixels, keys) : pixels;
}

// Row by row; as for keyed rows, a row's last group is worked out first and stored last.
template <typename Group>
ORVANTA_SHUFFLES_TARGET void GatherGroups(const Group* groups, int count, const int* columns, std::uint16_t* to,
                                          int pitch, const StretchRows& rows, int left, std::uint16_t key) {
    const Lanes keys = KeyLanes(key);
    const Group& last = groups[count - 1];
    ScaledSteps row = rows.Steps;
    for (int k = 0; k < rows.Count; ++k, row.Next(), to += pitch) {
        const long long y = rows.Top + row.Value();
        const std::uint16_t* from = rows.Picture + y * rows.Width;
        const bool keyed = rows.KeyRows && rows.KeyRows[y];
        const Lanes lastPixels = GroupResult(last, columns, to, from, rows.Width, left, keyed, keys);
        for (int i = 0; i + 1 < count; ++i)
            StoreLanes(to + groups[i].Start, GroupResult(groups[i], columns, to, from, rows.Width, left, keyed, keys));
        StoreLanes(to + last.Start, lastPixels);
    }
}

}  // namespace

#endif

void ColumnMap::Make(int sourceSpan, int targetSpan, int first, int count) {
    sourceSpan_ = sourceSpan;
    targetSpan_ = targetSpan;
    first_ = first;
    count_ = count;
    columns_.clear();
    for (ScaledSteps column(first, sourceSpan, targetSpan); static_cast<int>(columns_.size()) < count; column.Next())
        columns_.push_back(static_cast<int>(column.Value()));
    groups_.clear();
    allShuffled_ = false;
#if defined(ORVANTA_BYTE_SHUFFLES)
    if (count < Step || !HasByteShuffles()) return;
    allShuffled_ = true;
    for (int start = 0; start < count; start += Step) {
        Group g;
        g.Start = start + Step <= count ? start : count - Step;
        g.Base = columns_[static_cast<std::size_t>(g.Start)];
        g.Shuffled = columns_[static_cast<std::size_t>(g.Start + Step - 1)] - g.Base < 2 * Step;
        for (int i = 0; i < Step && g.Shuffled; ++i) {
            const int offset = 2 * (columns_[static_cast<std::size_t>(g.Start + i)] - g.Base);
            for (int b = 0; b < 2; ++b) {
                const int at = offset + b;
                // A shuffle index with its top bit set gives 0.
                g.Low[2 * i + b] = static_cast<std::uint8_t>(at < 16 ? at : 0x80);
                g.High[2 * i + b] = static_cast<std::uint8_t>(at < 16 ? 0x80 : at - 16);
            }
        }
        allShuffled_ = allShuffled_ && g.Shuffled;
        groups_.push_back(g);
    }
#endif
}

void ColumnMap::Gather(std::uint16_t* to, int pitch, const StretchRows& rows, int left, std::uint16_t key) const {
    // The columns grow with i: those inside the row are one run.
    const int begin = ColumnReaching(-left), end = ColumnReaching(rows.Width - left);
    if (begin >= end) return;
    const int* c = columns_.data();
#if defined(ORVANTA_BYTE_SHUFFLES)
    if (!groups_.empty() && begin == 0 && end == count_) {
        const Group* g = groups_.data();
        const int n = static_cast<int>(groups_.size());
        if (allShuffled_ && left + g[n - 1].Base + 2 * Step <= rows.Width) {
            if (n == 1) return GatherFew<1>(g, to, pitch, rows, left, key);
            if (n == 2) return GatherFew<2>(g, to, pitch, rows, left, key);
            if (n == 3) return GatherFew<3>(g, to, pitch, rows, left, key);
        }
        return GatherGroups(g, n, c, to, pitch, rows, left, key);
    }
#endif
    ScaledSteps row = rows.Steps;
    for (int k = 0; k < rows.Count; ++k, row.Next(), to += pitch) {
        const long long y = rows.Top + row.Value();
        const std::uint16_t* from = rows.Picture + y * rows.Width + left;
        if (rows.KeyRows && rows.KeyRows[y]) {
            for (int i = begin; i < end; ++i) {
                const std::uint16_t p = from[c[i]];
                to[i] = p == key ? to[i] : p;
            }
        } else {
            for (int i = begin; i < end; ++i) to[i] = from[c[i]];
        }
    }
}

}  // namespace orvanta
