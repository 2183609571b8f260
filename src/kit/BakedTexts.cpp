/*
 * Packs rendered texts, pixels included, into one string of bytes and reads such a string back.
 * The encoder appends its fields in a fixed order and the decoder takes them in that same order
 * through a Reader, so the two must change together. Decoding stops at the first field that is
 * missing or out of bounds, and bytes left over after the last text also make it fail.
 */
#include "kit/BakedTexts.h"

#include <cstdint>

namespace orvanta {

namespace {

// "OVTX", the point size and the count; then each text: colour, length, bytes, width,
// height and the ARGB pixels. Numbers are 32-bit little-endian.
constexpr std::string_view kMagic = "OVTX";
// Keeps a claimed size from causing a huge allocation: 4096 x 4096 pixels of 4 bytes are 64 MiB at
// most for one text.
constexpr std::uint32_t kMaxSide = 4096;

void Put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

// A cursor over the bytes. At moves only after a successful take and so never passes the end,
// which keeps the subtraction in the size tests from wrapping.
struct Reader {
    std::string_view Bytes;
    std::size_t At = 0;
    bool Take32(std::uint32_t& v) {
        if (Bytes.size() - At < 4) return false;
        v = 0;
        for (std::size_t i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(static_cast<unsigned char>(Bytes[At + i])) << (8 * i);
        At += 4;
        return true;
    }
    bool Take(std::size_t n, std::string_view& out) {
        if (Bytes.size() - At < n) return false;
        out = Bytes.substr(At, n);
        At += n;
        return true;
    }
};

}  // namespace

std::string EncodeBakedTexts(int pointSize, const std::vector<NDX_TextRenderer::Rendered>& texts) {
    std::string out(kMagic);
    Put32(out, static_cast<std::uint32_t>(pointSize));
    Put32(out, static_cast<std::uint32_t>(texts.size()));
    for (const auto& t : texts) {
        Put32(out, t.Colour);
        Put32(out, static_cast<std::uint32_t>(t.Text.size()));
        out += t.Text;
        Put32(out, static_cast<std::uint32_t>(t.Width));
        Put32(out, static_cast<std::uint32_t>(t.Height));
        for (std::uint32_t pixel : t.Argb) Put32(out, pixel);
    }
    return out;
}

bool DecodeBakedTexts(std::string_view file, int& pointSize, std::vector<NDX_TextRenderer::Rendered>& texts) {
    // After a failure texts may still hold the entries read so far, so the result counts only when
    // true is returned.
    texts.clear();
    Reader in{file};
    std::string_view magic;
    std::uint32_t size = 0, count = 0;
    if (!in.Take(kMagic.size(), magic) || magic != kMagic || !in.Take32(size) || !in.Take32(count)) return false;
    pointSize = static_cast<int>(size);
    for (std::uint32_t i = 0; i < count; ++i) {
        NDX_TextRenderer::Rendered t;
        std::uint32_t length = 0, width = 0, height = 0;
        std::string_view text;
        if (!in.Take32(t.Colour) || !in.Take32(length) || !in.Take(length, text) || !in.Take32(width) ||
            !in.Take32(height) || width > kMaxSide || height > kMaxSide)
            return false;
        t.Text = text;
        t.Width = static_cast<int>(width);
        t.Height = static_cast<int>(height);
        t.Argb.resize(static_cast<std::size_t>(width) * height);
        for (std::uint32_t& pixel : t.Argb)
            if (!in.Take32(pixel)) return false;
        texts.push_back(std::move(t));
    }
    return in.At == file.size();
}

}  // namespace orvanta
