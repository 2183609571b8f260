#include "hall/DbPassword.h"

#include <cstring>
#include <string_view>
#include <vector>

#include "hall/Sql.h"

namespace orvanta::hall {

namespace {

struct Span {
    std::size_t Begin, End;  // the password's characters
    std::size_t CutBegin;    // where the text to drop with it begins (its ':' or its parameter)
    std::size_t CutEnd;
};

// Where libpq reads a password in a URL: after the user's ':' up to the '@' that ends the
// user's part (looked for before the first '/'), and in each password=... parameter.
std::vector<Span> PasswordSpans(std::string_view url) {
    std::vector<Span> spans;
    const std::string_view scheme = "://";
    const auto schemeEnd = url.find(scheme);
    if (schemeEnd == std::string_view::npos) return spans;
    const std::size_t authority = schemeEnd + scheme.size();
    const auto userEnd = url.find_first_of("@/", authority);
    if (userEnd != std::string_view::npos && url[userEnd] == '@') {
        const auto colon = url.find(':', authority);
        if (colon < userEnd) spans.push_back({colon + 1, userEnd, colon, userEnd});
    }
    const auto query = url.find('?', authority);
    if (query == std::string_view::npos) return spans;
    std::size_t begin = query + 1;
    while (begin <= url.size()) {
        auto end = url.find('&', begin);
        if (end == std::string_view::npos) end = url.size();
        const std::string_view key = "password=";
        if (url.substr(begin, end - begin).substr(0, key.size()) == key) {
            // The parameter goes with the '&' before it, or the one after when it comes first.
            const bool first = begin == query + 1;
            const std::size_t cutBegin = first ? begin : begin - 1;
            const std::size_t cutEnd = first && end < url.size() ? end + 1 : end;
            spans.push_back({begin + key.size(), end, cutBegin, cutEnd});
        }
        begin = end + 1;
    }
    return spans;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> PercentDecoded(std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            out += text[i];
            continue;
        }
        const int high = i + 2 < text.size() ? HexDigit(text[i + 1]) : -1;
        const int low = i + 2 < text.size() ? HexDigit(text[i + 2]) : -1;
        if (high < 0 || low < 0 || (high == 0 && low == 0)) return std::nullopt;
        out += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return out;
}

}  // namespace

SeparatedPassword SeparatePassword(const std::string& url) {
    SeparatedPassword result{url, std::nullopt, {}};
    if (!IsPostgresUrl(url)) return result;
    const auto spans = PasswordSpans(url);
    // libpq takes the last password=, and a parameter above the URL's user part.
    for (const Span& s : spans) {
        auto decoded = PercentDecoded(std::string_view(url).substr(s.Begin, s.End - s.Begin));
        if (!decoded) {
            result.Error = "the password in the database URL is not percent-encoded (%XX)";
            return result;
        }
        result.Password = std::move(decoded);
    }
    for (auto s = spans.rbegin(); s != spans.rend(); ++s) result.Url.erase(s->CutBegin, s->CutEnd - s->CutBegin);
    if (!result.Url.empty() && (result.Url.back() == '?' || result.Url.back() == '&')) result.Url.pop_back();
    return result;
}

void WipePassword(char* text) {
    // The URL may stand inside the text: "--db=postgresql://...", or a message that quotes it.
    const std::string_view all(text);
    std::size_t url = all.find("postgresql://");
    if (url == std::string_view::npos) url = all.find("postgres://");
    if (url == std::string_view::npos) return;
    for (const Span& s : PasswordSpans(all.substr(url))) std::memset(text + url + s.Begin, '*', s.End - s.Begin);
}

}  // namespace orvanta::hall
