/*
 * Turns text into plain printable ASCII byte by byte, and uses that for the path and the reason in
 * failure lines on stderr.
 */
#include "kit/Printable.h"

#include <cstdio>
#include <cstring>

namespace orvanta {

std::string Printable(std::string_view text, std::size_t maxChars) {
    std::string out;
    // The limit counts bytes of the input; escapes can make the output up to four times as long.
    const std::size_t shown = text.size() > maxChars ? maxChars : text.size();
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // Doubled, so that a backslash followed by n in the text differs from an escaped line
        // feed.
        if (c == '\\') {
            out += "\\\\";
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[5];
            std::snprintf(hex, sizeof hex, "\\x%02X", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) out += "... (" + std::to_string(text.size()) + " bytes)";
    return out;
}

std::string SystemReason(int error) { return std::strerror(error); }

void ReportFileFailure(const std::string& path, const std::string& why) {
    std::fprintf(stderr, "orvanta: %s: %s\n", Printable(path, 200).c_str(), Printable(why, 200).c_str());
}

}  // namespace orvanta
