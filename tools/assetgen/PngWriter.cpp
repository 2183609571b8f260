/*
 * Encodes a canvas as an RGBA PNG in memory, with its own checksums and deflate encoder. EncodePng
 * lays the pixels out in rows, CompressedZlib packs them into a zlib stream, and PutChunk frames
 * header, data and end mark. BitWriter collects the codes of varying length into bytes and has to
 * be flushed before whole bytes can follow. Two checksums are involved: Adler-32 covers the rows
 * before compression, CRC-32 the chunk as it is stored.
 */
#include "PngWriter.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string_view>

namespace assetgen {

namespace {

using Bytes = std::vector<std::uint8_t>;

// The table is built on the first call and kept; it holds the effect of eight single-bit steps for
// each byte value. The four bytes of IEND alone give 0xAE426082.
std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < size; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return crc ^ 0xFFFFFFFFu;
}

std::uint32_t Adler32(const Bytes& data) {
    std::uint32_t a = 1, b = 0;
    for (std::uint8_t byte : data) {
        // Reducing after every byte keeps both sums below 65521, so neither can overflow. The
        // single byte 0x61 gives a = 98 and b = 98, together 0x00620062.
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    return (b << 16) | a;
}

void PutBig32(Bytes& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(std::uint8_t(v >> shift));
}

void PutChunk(Bytes& out, std::string_view type, const Bytes& body) {
    PutBig32(out, std::uint32_t(body.size()));
    // Taken after the length is written: the length counts the body only, and the CRC covers type
    // and body but not the length.
    const std::size_t start = out.size();
    out.insert(out.end(), type.begin(), type.end());
    out.insert(out.end(), body.begin(), body.end());
    PutBig32(out, Crc32(out.data() + start, out.size() - start));
}

// Deflate's bits, least significant first; Huffman codes go in most significant bit first.
class BitWriter {
public:
    explicit BitWriter(Bytes& out) : out_(out) {}
    void Put(std::uint32_t value, int bits) {
        for (int i = 0; i < bits; ++i) PutBit((value >> i) & 1);
    }
    void PutCode(std::uint32_t code, int bits) {
        for (int i = bits - 1; i >= 0; --i) PutBit((code >> i) & 1);
    }
    // Writes out a partly filled byte with zeros in its upper bits, and does nothing when no bits
    // are waiting. PutBit calls it for each full byte; the user must call it once at the end, or
    // the last bits are lost.
    void Flush() {
        if (used_ > 0) out_.push_back(current_);
        current_ = 0;
        used_ = 0;
    }

private:
    void PutBit(std::uint32_t bit) {
        current_ |= std::uint8_t(bit << used_);
        if (++used_ == 8) Flush();
    }
    Bytes& out_;
    std::uint8_t current_ = 0;
    int used_ = 0;
};

// The fixed Huffman code of a literal or length symbol.
void PutSymbol(BitWriter& bits, int symbol) {
    // Four ranges have their own code lengths: 65 becomes 0x71 in 8 bits, 200 becomes 0x1C8 in 9
    // bits, 256 becomes 0 in 7 bits and 285 becomes 0xC5 in 8 bits.
    const auto code = static_cast<std::uint32_t>(symbol);
    if (symbol < 144)
        bits.PutCode(0x30 + code, 8);
    else if (symbol < 256)
        bits.PutCode(0x190 + code - 144, 9);
    else if (symbol < 280)
        bits.PutCode(code - 256, 7);
    else
        bits.PutCode(0xC0 + code - 280, 8);
}

constexpr int LengthBase[] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                              31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr int LengthExtra[] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};

// Expects a length of 3 to 258 and a distance of 1 to 32768. The search starts at the largest
// base, so 258 gets its own code without extra bits. Length 20 finds base 19 at index 12: symbol
// 269, then the remainder 1 in two bits.
void PutMatch(BitWriter& bits, int length, int distance) {
    int code = 28;
    while (LengthBase[code] > length) --code;
    PutSymbol(bits, 257 + code);
    bits.Put(std::uint32_t(length - LengthBase[code]), LengthExtra[code]);
    // Distance codes: 0 to 3 stand for 1 to 4; then two per doubling, with extra bits.
    int dcode = 0, base = 1, extra = 0;
    // Distance 4 ends at code 3 without extra bits. Distance 161 ends at code 14, whose base is
    // 129, with the remainder 32 in six bits.
    while (true) {
        const int next = base + (1 << extra);
        if (distance < next) break;
        base = next;
        ++dcode;
        if (dcode >= 4 && dcode % 2 == 0) ++extra;
    }
    bits.PutCode(std::uint32_t(dcode), 5);
    bits.Put(std::uint32_t(distance - base), extra);
}

// A zlib stream in one block of deflate's fixed codes. Pictures of flat colour repeat the
// pixel before or the row above, so only those two distances are looked for.
Bytes CompressedZlib(const Bytes& raw, int rowBytes) {
    Bytes out = {0x78, 0x01};
    BitWriter bits(out);
    bits.Put(1, 1);  // the last block
    bits.Put(1, 2);  // fixed codes
    const std::size_t size = raw.size();
    std::size_t at = 0;
    while (at < size) {
        int bestLength = 0, bestDistance = 0;
        // One pixel is 4 bytes, and a row is one byte longer than its pixels because of the filter
        // byte. A match may run past its own distance, since a decoder copies byte by byte; that
        // is how one pixel repeats over a long run.
        for (int distance : {4, rowBytes + 1}) {
            // Skips a distance that reaches back before the start of the data or beyond deflate's
            // window of 32768 bytes.
            if (at < std::size_t(distance) || distance > 32768) continue;
            std::size_t length = 0;
            const auto back = static_cast<std::size_t>(distance);
            while (length < 258 && at + length < size && raw[at + length] == raw[at + length - back]) ++length;
            // On equal lengths the first distance, 4, stays, and it has the shorter code.
            if (static_cast<int>(length) > bestLength) bestLength = static_cast<int>(length), bestDistance = distance;
        }
        if (bestLength >= 3) {
            PutMatch(bits, bestLength, bestDistance);
            at += std::size_t(bestLength);
        } else {
            PutSymbol(bits, raw[at++]);
        }
    }
    // Symbol 256 ends the block and is needed even when there is no data.
    PutSymbol(bits, 256);
    bits.Flush();
    PutBig32(out, Adler32(raw));
    return out;
}

// Rounds before clamping, so 127.5 becomes 128 and 300 becomes 255. The limits are long because
// lround returns long and clamp needs a single type.
std::uint8_t Channel(double v) { return std::uint8_t(std::clamp(std::lround(v), 0L, 255L)); }

}  // namespace

Bytes EncodePng(const Canvas& canvas) {
    const int w = canvas.Width(), h = canvas.Height();
    Bytes raw;
    raw.reserve(std::size_t(h) * (1 + 4 * std::size_t(w)));
    for (int y = 0; y < h; ++y) {
        raw.push_back(0);  // no filter
        for (int x = 0; x < w; ++x) {
            const Pixel p = canvas.At(x, y);
            // Fully transparent pixels are written with zero colour, whatever the canvas holds
            // there, so that empty areas form long runs of equal bytes.
            const bool shown = p.alpha > 0;
            for (double v : {p.color.r, p.color.g, p.color.b}) raw.push_back(shown ? Channel(v) : 0);
            raw.push_back(Channel(p.alpha * 255));
        }
    }
    Bytes header;
    PutBig32(header, std::uint32_t(w));
    PutBig32(header, std::uint32_t(h));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    Bytes out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    PutChunk(out, "IHDR", header);
    PutChunk(out, "IDAT", CompressedZlib(raw, 4 * w));
    PutChunk(out, "IEND", {});
    return out;
}

}  // namespace assetgen
