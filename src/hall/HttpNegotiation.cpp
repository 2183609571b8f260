/*
 * Reads the header values that shape a file's answer: how welcome a coding is, whether a tag list
 * names the current version, what time a date gives and which bytes are wanted. The functions
 * share no changing state and can be called in any order. CodingQuality and ParseByteRange split
 * their field with ListMembers and Trim, while AnyTagMatches walks its list by hand, because a
 * quoted tag may itself hold a comma. Unreadable input turns into an ordinary result: quality 0,
 * no match, no date or an ignored range.
 */
#include "hall/HttpNegotiation.h"

#include <array>
#include <limits>
#include <vector>

#include "hall/HttpMessage.h"

namespace orvanta::hall {

namespace {

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
    return text;
}

// The members are views into the list, valid only as long as its text lives. Empty ones are
// dropped: "gzip, ,br" gives "gzip" and "br".
std::vector<std::string_view> ListMembers(std::string_view list) {
    std::vector<std::string_view> members;
    while (true) {
        const auto comma = list.find(',');
        const auto member = Trim(list.substr(0, comma));
        if (!member.empty()) members.push_back(member);
        if (comma == std::string_view::npos) return members;
        list.remove_prefix(comma + 1);
    }
}

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A qvalue: "0" to "1" with at most three decimals; nothing when it is not one.
std::optional<double> ParseQuality(std::string_view text) {
    if (text.empty() || (text[0] != '0' && text[0] != '1')) return std::nullopt;
    const bool one = text[0] == '1';
    int thousandths = 0;
    if (text.size() > 1) {
        if (text[1] != '.' || text.size() > 5) return std::nullopt;
        // Missing decimals count as zeros, so "0.5" becomes 500 thousandths. After a leading 1
        // only zeros pass: "1.000" is read, "1.001" is not.
        for (std::size_t i = 2; i < 5; ++i) {
            const char c = i < text.size() ? text[i] : '0';
            if (!IsDigit(c) || (one && c != '0')) return std::nullopt;
            thousandths = thousandths * 10 + (c - '0');
        }
    }
    return one ? 1.0 : thousandths / 1000.0;
}

// Digits as a number, saturating: a range end beyond any file is still beyond it.
std::optional<std::uint64_t> ParseCount(std::string_view text) {
    if (text.empty()) return std::nullopt;
    std::uint64_t value = 0;
    constexpr auto most = std::numeric_limits<std::uint64_t>::max();
    for (const char c : text) {
        if (!IsDigit(c)) return std::nullopt;
        const auto digit = static_cast<std::uint64_t>(c - '0');
        // value * 10 + digit fits exactly when value <= (most - digit) / 10, so the test itself
        // cannot overflow. Once at most, the value stays there whatever digits follow.
        value = value > (most - digit) / 10 ? most : value * 10 + digit;
    }
    return value;
}

// Fixed English names, whatever the process's locale. Their order is that of tm_wday (0 is Sunday)
// and tm_mon (0 is January), since the index is used as the number.
constexpr std::array<const char*, 7> DayNames = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
constexpr std::array<const char*, 12> MonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                    "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// The caller makes sure that at + digits lies within the text; ParseHttpDate does so by demanding
// exactly 29 characters first.
std::optional<int> NumberAt(std::string_view text, std::size_t at, std::size_t digits) {
    int value = 0;
    for (std::size_t i = at; i < at + digits; ++i) {
        if (!IsDigit(text[i])) return std::nullopt;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

}  // namespace

double CodingQuality(std::string_view acceptEncoding, std::string_view coding) {
    // Kept apart so that the order of members does not matter: "*;q=0.1, gzip;q=0.8" gives 0.8 for
    // gzip and 0.1 for br. A name listed twice takes its later quality.
    std::optional<double> own, any;
    for (const auto member : ListMembers(acceptEncoding)) {
        const auto semicolon = member.find(';');
        const auto name = Trim(member.substr(0, semicolon));
        double quality = 1.0;
        for (auto rest = semicolon == std::string_view::npos ? std::string_view() : member.substr(semicolon + 1);
             !rest.empty();) {
            const auto next = rest.find(';');
            const auto parameter = Trim(rest.substr(0, next));
            if (parameter.size() > 2 && SameFieldName(parameter.substr(0, 2), "q=")) {
                // A quality that cannot be read is taken as a refusal, never as a wish.
                quality = ParseQuality(parameter.substr(2)).value_or(0.0);
            }
            rest = next == std::string_view::npos ? std::string_view() : rest.substr(next + 1);
        }
        if (SameFieldName(name, coding) || (SameFieldName(coding, "gzip") && SameFieldName(name, "x-gzip")))
            own = quality;
        else if (name == "*")
            any = quality;
    }
    // An own quality of 0 still beats the wildcard: "gzip;q=0, *" refuses gzip.
    return own ? *own : any.value_or(0.0);
}

bool AnyTagMatches(std::string_view list, std::string_view etag) {
    // The weak mark is taken off here and off each listed tag below, which makes the comparison
    // weak. The quotes stay on both sides.
    if (etag.substr(0, 2) == "W/") etag.remove_prefix(2);
    std::size_t at = 0;
    while (at < list.size()) {
        const char c = list[at];
        if (c == ' ' || c == '\t' || c == ',') {
            ++at;
            continue;
        }
        if (c == '*') return true;
        if (list.substr(at, 2) == "W/") at += 2;
        if (at >= list.size() || list[at] != '"') return false;  // not a list of entity tags
        const auto close = list.find('"', at + 1);
        if (close == std::string_view::npos) return false;
        if (list.substr(at, close + 1 - at) == etag) return true;
        at = close + 1;
    }
    return false;
}

std::string HttpDate(std::time_t time) {
    std::tm parts{};
    gmtime_r(&time, &parts);
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT",
                  DayNames.at(static_cast<std::size_t>(parts.tm_wday)), parts.tm_mday,
                  MonthNames.at(static_cast<std::size_t>(parts.tm_mon)), parts.tm_year + 1900, parts.tm_hour,
                  parts.tm_min, parts.tm_sec);
    return text;
}

std::optional<std::time_t> ParseHttpDate(std::string_view text) {
    // "Sun, 06 Nov 1994 08:49:37 GMT"
    if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
        text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
        return std::nullopt;
    std::tm parts{};
    const auto month = text.substr(8, 3);
    // Marks a month not found, since 0 is January.
    parts.tm_mon = -1;
    for (std::size_t i = 0; i < MonthNames.size(); ++i)
        if (month == MonthNames[i]) parts.tm_mon = static_cast<int>(i);
    const auto day = NumberAt(text, 5, 2), year = NumberAt(text, 12, 4), hour = NumberAt(text, 17, 2),
               minute = NumberAt(text, 20, 2), second = NumberAt(text, 23, 2);
    // Second 60 is let through for a leap second; timegm carries it into the next minute.
    if (parts.tm_mon < 0 || !day || !year || !hour || !minute || !second || *day < 1 || *day > 31 || *hour > 23 ||
        *minute > 59 || *second > 60)
        return std::nullopt;
    parts.tm_mday = *day;
    parts.tm_year = *year - 1900;
    parts.tm_hour = *hour;
    parts.tm_min = *minute;
    parts.tm_sec = *second;
    // timegm reads the fields as UTC, where mktime would apply the local time zone.
    return timegm(&parts);
}

ByteRange ParseByteRange(std::string_view field, std::uint64_t size) {
    field = Trim(field);
    const auto equals = field.find('=');
    if (equals == std::string_view::npos || !SameFieldName(Trim(field.substr(0, equals)), "bytes")) return {};
    const auto members = ListMembers(field.substr(equals + 1));
    if (members.empty()) return {};
    ByteRange range;
    // Each member is checked even when there are several, so one bad member spoils the field:
    // "bytes=0-1,5-6" is Several, but "bytes=0-1,x" is Ignored.
    for (const auto member : members) {
        const auto dash = member.find('-');
        if (dash == std::string_view::npos) return {};
        const auto firstText = Trim(member.substr(0, dash)), lastText = Trim(member.substr(dash + 1));
        const auto first = ParseCount(firstText), last = ParseCount(lastText);
        if (firstText.empty()) {
            // The last n bytes; none at all cannot be given.
            if (!last) return {};
            // An empty file is sorted out first, because size - 1 would wrap around. For 1000
            // bytes, "-200" gives 800 to 999, and "-5000" gives 0 to 999 as min keeps the
            // subtraction from going below zero.
            if (*last == 0 || size == 0)
                range = {ByteRange::Kind::Unsatisfiable};
            else
                range = {ByteRange::Kind::Single, size - std::min(*last, size), size - 1};
        } else {
            // An empty end is valid and means up to the last byte, as in "500-". An end before its
            // start, as in "9-5", makes the field ignored.
            if (!first || (!lastText.empty() && (!last || *last < *first))) return {};
            // Also true for each start when size is 0, so size - 1 below cannot wrap. For 1000
            // bytes, "900-5000" is cut to 900 to 999.
            if (*first >= size)
                range = {ByteRange::Kind::Unsatisfiable};
            else
                range = {ByteRange::Kind::Single, *first, last ? std::min(*last, size - 1) : size - 1};
        }
    }
    if (members.size() > 1) return {ByteRange::Kind::Several};
    return range;
}

}  // namespace orvanta::hall
