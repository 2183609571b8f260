/*
 * Turns bytes into padded Base64 text and back, moving three bytes at a time through a 24-bit
 * number that is cut into four 6-bit characters. Decoding is strict: a length that is not a
 * multiple of four, a character outside the alphabet (spaces and line ends included) or misplaced
 * padding gives nullopt, never a partial result. Empty input gives empty output both ways.
 */
#include "app/Base64.h"

#include <algorithm>
#include <cstdint>

namespace orvanta {

namespace {
constexpr char Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

int ValueOf(char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}
}  // namespace

std::string Base64Encode(std::string_view bytes) {
    std::string out;
    out.reserve((bytes.size() + 2) / 3 * 4);
    for (std::size_t i = 0; i < bytes.size(); i += 3) {
        const std::size_t n = std::min<std::size_t>(3, bytes.size() - i);
        std::uint32_t v = 0;
        for (std::size_t k = 0; k < 3; ++k) v = (v << 8) | (k < n ? static_cast<unsigned char>(bytes[i + k]) : 0);
        // n bytes fill n + 1 characters and the rest is padding: the single byte "M" (0x4D)
        // becomes 0x4D0000 and gives "TQ==".
        for (std::size_t k = 0; k < 4; ++k) out += k <= n ? Alphabet[(v >> (18 - 6 * k)) & 63] : '=';
    }
    return out;
}

std::optional<std::string> Base64Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);
    for (std::size_t i = 0; i < text.size(); i += 4) {
        std::uint32_t v = 0;
        int padding = 0;
        for (std::size_t k = 0; k < 4; ++k) {
            const char c = text[i + k];
            const bool last = i + 4 == text.size();
            // Padding counts only at the end of the last group, in its fourth place or its third
            // and fourth. In "TQ=A" the third character fails this test, has no value and is
            // refused.
            if (c == '=' && last && k >= 2 && (k == 3 || text[i + 3] == '=')) {
                ++padding;
                v <<= 6;
                continue;
            }
            const int value = ValueOf(c);
            if (value < 0 || padding > 0) return std::nullopt;
            v = (v << 6) | static_cast<std::uint32_t>(value);
        }
        out += static_cast<char>(v >> 16);
        if (padding < 2) out += static_cast<char>((v >> 8) & 255);
        if (padding < 1) out += static_cast<char>(v & 255);
    }
    return out;
}

}  // namespace orvanta
