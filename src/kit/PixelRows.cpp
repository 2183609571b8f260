/*
 * Stretches rows of 16-bit pixels by looking up each target column's source column in a table.
 * Prepare fills the table and, where the processor has SSSE3, cuts it into groups of eight with
 * ready shuffle masks. Gather relies on that table, so Prepare has to come first; it uses the
 * groups when the whole prepared run is asked for and a plain loop otherwise.
 */
#include "kit/PixelRows.h"

#include <cstring>

#if defined(__GNUC__) && defined(__x86_64__)
#include <immintrin.h>
#define ORVANTA_BYTE_SHUFFLES 1
#endif

namespace orvanta {

using pixel_rows::Step;

#if defined(ORVANTA_BYTE_SHUFFLES)

namespace {

bool HasByteShuffles() {
    // Asked once and kept. The functions marked for ssse3 are reached only when groups_ is filled,
    // and Prepare leaves it empty when this is false.
    static const bool has = __builtin_cpu_supports("ssse3");
    return has;
}

// A group's eight pixels: shuffled out of the 16 source pixels from its base when they lie
// within the row, or one by one.
template <typename Group>
__attribute__((target("ssse3"))) __m128i Gathered(const Group& g, const int* columns, const std::uint16_t* row,
                                                  int width, int left) {
    // The two loads read 16 pixels from Base even if the group needs fewer. With width 100, left
    // 80 and Base 6 they would end at 102, past the row, so the pixels are fetched singly.
    if (g.Shuffled && left + g.Base + 2 * Step <= width) {
        const std::uint16_t* from = row + left + g.Base;
        const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from));
        const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + Step));
        // Each mask gives 0 for pixels that lie in the other load, so the OR joins both parts.
        return _mm_or_si128(_mm_shuffle_epi8(low, _mm_load_si128(reinterpret_cast<const __m128i*>(g.Low))),
                            _mm_shuffle_epi8(high, _mm_load_si128(reinterpret_cast<const __m128i*>(g.High))));
    }
    alignas(16) std::uint16_t pixels[Step];
    for (int i = 0; i < Step; ++i) pixels[i] = row[left + columns[g.Start + i]];
    return _mm_load_si128(reinterpret_cast<const __m128i*>(pixels));
}

template <typename Group>
__attribute__((target("ssse3"))) __m128i GroupResult(const Group& g, const int* columns, const std::uint16_t* to,
                                                     const std::uint16_t* row, int width, int left, bool keyed,
                                                     __m128i keys) {
    const __m128i pixels = Gathered(g, columns, row, width, left);
    if (!keyed) return pixels;
    const __m128i old = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + g.Start));
    // Lanes equal to the key become all ones and select the target's old pixel; the others take
    // the source's.
    const __m128i keep = _mm_cmpeq_epi16(pixels, keys);
    return _mm_or_si128(_mm_and_si128(keep, old), _mm_andnot_si128(keep, pixels));
}

// Row by row; as for keyed rows, a row's last group is worked out first and stored last.
template <typename Group>
__attribute__((target("ssse3"))) void GatherGroups(const std::vector<Group>& groups, const int* columns,
                                                   std::uint16_t* to, int pitch, const std::vector<StretchRow>& rows,
                                                   int width, int left, std::uint16_t key) {
    const __m128i keys = _mm_set1_epi16(static_cast<short>(key));
    for (const StretchRow& row : rows) {
        if (row.Pixels) {
            const __m128i last = GroupResult(groups.back(), columns, to, row.Pixels, width, left, row.Keyed, keys);
            for (std::size_t i = 0; i + 1 < groups.size(); ++i)
                _mm_storeu_si128(reinterpret_cast<__m128i*>(to + groups[i].Start),
                                 GroupResult(groups[i], columns, to, row.Pixels, width, left, row.Keyed, keys));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to + groups.back().Start), last);
        }
        // A row without pixels still moves the target on, which keeps the later rows in step.
        to += pitch;
    }
}

}  // namespace

#endif

void ColumnMap::Prepare(int sourceSpan, int targetSpan, int first, int count) {
    // first_ starts at -1, so the first call with a valid first builds the table.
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
        // With count 20 the groups start at 0, 8 and 12: the last is moved back so that its
        // eight-pixel store stays inside the run.
        g.Start = start + Step <= count ? start : count - Step;
        g.Base = Column(g.Start);
        // Columns never decrease, so the group's last is the farthest from Base. At two source
        // pixels per target pixel that distance is 14 and the group is shuffled; at three it is 21
        // and it is not.
        g.Shuffled = Column(g.Start + Step - 1) - g.Base < 2 * Step;
        for (int i = 0; i < Step && g.Shuffled; ++i) {
            // A pixel 9 columns after Base has its bytes at 18 and 19: Low gets 0x80 twice, High
            // gets 2 and 3.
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
