#pragma once
// A request and an answer as the hall's handlers see them, apart from the HTTP library that
// reads and writes them.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace orvanta::hall {

using HttpFields = std::vector<std::pair<std::string, std::string>>;

// Header names are compared without regard to case.
inline bool SameFieldName(std::string_view a, std::string_view b) {
    return a.size() == b.size() &&
           std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) { return (x | 0x20) == (y | 0x20); });
}

inline std::optional<std::string> FieldOf(const HttpFields& fields, std::string_view name) {
    for (const auto& [key, value] : fields)
        if (SameFieldName(key, name)) return value;
    return std::nullopt;
}

struct HttpRequest {
    std::string Method;
    std::string Path;   // percent-decoded, without the query
    std::string Query;  // as sent, without '?'
    HttpFields Headers;
    std::string Body;
    std::string Peer;    // the address of the connection's other end
    std::string Client;  // the client's address: Peer, or what a trusted proxy says

    std::optional<std::string> Header(std::string_view name) const { return FieldOf(Headers, name); }
    // A query parameter, percent-decoded; nothing when absent.
    std::optional<std::string> Param(std::string_view name) const;
};

struct HttpResponse {
    int Status = 200;
    HttpFields Headers;
    std::string Body;
    // A file's bytes shared with a cache instead of Body: the answer is File[Offset, Offset + Length).
    std::shared_ptr<const std::string> File;
    std::size_t Offset = 0, Length = 0;

    void Set(std::string name, std::string value) {
        for (auto& [key, old] : Headers)
            if (SameFieldName(key, name)) {
                old = std::move(value);
                return;
            }
        Headers.emplace_back(std::move(name), std::move(value));
    }
    std::size_t Size() const { return File ? Length : Body.size(); }
};

// Decodes %XX and, when plusIsSpace, '+'; nothing for a broken escape.
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

}  // namespace orvanta::hall
