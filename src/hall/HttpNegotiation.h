#pragma once
// The request fields a file's answer depends on, read as HTTP defines them: Accept-Encoding's
// qualities, entity-tag lists, HTTP dates and one byte range.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace orvanta::hall {

// How much the client wants a content coding (0 to 1) by its Accept-Encoding: the coding's own
// quality, else that of "*", else 0 (not acceptable). "x-gzip" is gzip.
double CodingQuality(std::string_view acceptEncoding, std::string_view coding);

// Whether an If-None-Match list ("*", or entity tags, weak or strong) names etag, compared
// weakly: W/"x" matches "x".
bool AnyTagMatches(std::string_view list, std::string_view etag);

// An IMF-fixdate ("Sun, 06 Nov 1994 08:49:37 GMT"), the form Last-Modified is sent in and
// browsers send back.
std::string HttpDate(std::time_t time);
std::optional<std::time_t> ParseHttpDate(std::string_view text);

// What a Range field asks of a file of `size` bytes.
struct ByteRange {
    enum class Kind {
        Ignored,        // absent, not bytes, or not valid: the whole file
        Several,        // more than one range: the whole file
        Unsatisfiable,  // one range, beyond the file
        Single,         // one range: [First, Last], within the file
    };
    Kind What = Kind::Ignored;
    std::uint64_t First = 0, Last = 0;
};
ByteRange ParseByteRange(std::string_view field, std::uint64_t size);

}  // namespace orvanta::hall
