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
ORVANTA_SHUFFLES_TARGET inline Lanes Shuffled(Lanes v, const std::uint8_t* order) {
    return _mm_shuffle_epi8(v, _mm_load_si128(reinterpret_cast<const __m128i*>(order)));
}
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
ORVANTA_SHUFFLES_TARGET Lanes Shuffled(Lanes v, const std::uint8_t* order) {
    return wasm_i8x16_swizzle(v, wasm_v128_load(order));
}
ORVANTA_SHUFFLES_TARGET Lanes Either(Lanes a, Lanes b) { return wasm_v128_or(a, b); }
ORVANTA_SHUFFLES_TARGET Lanes KeyLanes(std::uint16_t key) { return wasm_i16x8_splat(static_cast<std::int16_t>(key)); }
ORVANTA_SHUFFLES_TARGET Lanes KeyedLanes(Lanes old, Lanes pixels, Lanes keys) {
    return wasm_v128_bitselect(old, pixels, wasm_i16x8_eq(pixels, keys));
}
#endif

// A group's eight pixels: shuffled out of the 16 source pixels from its base when they lie
// within the row, or one by one.
template <typename Group>
ORVANTA_SHUFFLES_TARGET Lanes Gathered(const Group& g, const int* columns, const std::uint16_t* row, int width,
                                       int left) {
    if (g.Shuffled && left + g.Base + 2 * Step <= width) {
        const std::uint16_t* from = row + left + g.Base;
        return Either(Shuffled(LoadLanes(from), g.Low), Shuffled(LoadLanes(from + Step), g.High));
    }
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
ORVANTA_SHUFFLES_TARGET void GatherGroups(const std::vector<Group>& groups, const int* columns, std::uint16_t* to,
                                          int pitch, const std::vector<StretchRow>& rows, int width, int left,
                                          std::uint16_t key) {
    const Lanes keys = KeyLanes(key);
    for (const StretchRow& row : rows) {
        if (row.Pixels) {
            const Lanes last = GroupResult(groups.back(), columns, to, row.Pixels, width, left, row.Keyed, keys);
            for (std::size_t i = 0; i + 1 < groups.size(); ++i)
                StoreLanes(to + groups[i].Start,
                           GroupResult(groups[i], columns, to, row.Pixels, width, left, row.Keyed, keys));
            StoreLanes(to + groups.back().Start, last);
        }
        to += pitch;
    }
}

}  // namespace

#endif

void ColumnMap::Prepare(int sourceSpan, int targetSpan, int first, int count) {
    if (sourceSpan == sourceSpan_ && targetSpan == targetSpan_ && first == first_ && count == Count()) return;
    sourceSpan_ = sourceSpan;
    targetSpan_ = targetSpan;
    first_ = first;
    columns_.clear();
    for (ScaledSteps column(first, sourceSpan, targetSpan); Count() < count; column.Next())
        columns_.push_back(static_cast<int>(column.Value()));
    groups_.clear();
#if defined(ORVANTA_BYTE_SHUFFLES)
    if (count < Step || !HasByteShuffles()) return;
    for (int start = 0; start < count; start += Step) {
        Group g;
        g.Start = start + Step <= count ? start : count - Step;
        g.Base = Column(g.Start);
        g.Shuffled = Column(g.Start + Step - 1) - g.Base < 2 * Step;
        for (int i = 0; i < Step && g.Shuffled; ++i) {
            const int offset = 2 * (Column(g.Start + i) - g.Base);
            for (int b = 0; b < 2; ++b) {
                const int at = offset + b;
                // A shuffle index with its top bit set gives 0.
                g.Low[2 * i + b] = static_cast<std::uint8_t>(at < 16 ? at : 0x80);
                g.High[2 * i + b] = static_cast<std::uint8_t>(at < 16 ? 0x80 : at - 16);
            }
        }
        groups_.push_back(g);
    }
#endif
}

void ColumnMap::Gather(std::uint16_t* to, int pitch, const std::vector<StretchRow>& rows, int width, int left,
                       int begin, int end, std::uint16_t key) const {
#if defined(ORVANTA_BYTE_SHUFFLES)
    if (!groups_.empty() && begin == 0 && end == Count())
        return GatherGroups(groups_, columns_.data(), to, pitch, rows, width, left, key);
#else
    static_cast<void>(width);
#endif
    const int* c = columns_.data();
    for (const StretchRow& row : rows) {
        const std::uint16_t* from = row.Pixels;
        if (from && row.Keyed) {
            for (int i = begin; i < end; ++i) {
                const std::uint16_t p = from[left + c[i]];
                to[i] = p == key ? to[i] : p;
            }
        } else if (from) {
            for (int i = begin; i < end; ++i) to[i] = from[left + c[i]];
        }
        to += pitch;
    }
}

}  // namespace orvanta
