/*
 * Works out which client a request came from when it may have passed through proxies that list the
 * addresses they saw. Addresses of both families are kept as 16 bytes, IPv4 in its IPv6-mapped
 * form, so one prefix comparison serves both. The constructor and Add fill the list of networks;
 * ClientOf walks the forwarded list from its end for as long as Trusts accepts the hop.
 */
#include "hall/TrustedProxies.h"

#include <arpa/inet.h>

#include <charconv>
#include <cstring>

#include "kit/Printable.h"

namespace orvanta::hall {

namespace {

constexpr int MappedPrefixBits = 96;

std::string Trimmed(const std::string& text) {
    const auto first = text.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    const auto last = text.find_last_not_of(" \t");
    return text.substr(first, last - first + 1);
}

// bits counts from the first byte: 116 compares 14 bytes whole, then the top 4 bits of the next
// under the mask 0xF0. 0 matches every address.
bool SameNetwork(const IpAddress& a, const IpAddress& b, int bits) {
    const auto whole = static_cast<std::size_t>(bits / 8);
    if (std::memcmp(a.data(), b.data(), whole) != 0) return false;
    const int rest = bits % 8;
    // Also keeps a full 128 bits from reading a[16], past the end.
    if (rest == 0) return true;
    const auto mask = static_cast<std::uint8_t>(0xFF << (8 - rest));
    return (a[whole] & mask) == (b[whole] & mask);
}

bool IsMapped(const IpAddress& a) {
    static constexpr IpAddress Prefix{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    return SameNetwork(a, Prefix, MappedPrefixBits);
}

}  // namespace

// An embedded NUL is refused because c_str() would end there and the rest would go unread.
std::optional<IpAddress> ParseIpAddress(const std::string& text) {
    // inet_pton takes only the plain forms: no port, no zone, no leading zeros in IPv4.
    if (text.empty() || text.size() >= INET6_ADDRSTRLEN || text.find('\0') != std::string::npos) return std::nullopt;
    IpAddress address{};
    if (text.find(':') == std::string::npos) {
        in_addr v4{};
        if (inet_pton(AF_INET, text.c_str(), &v4) != 1) return std::nullopt;
        address[10] = 0xFF;
        address[11] = 0xFF;
        std::memcpy(address.data() + 12, &v4, 4);
        return address;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, text.c_str(), &v6) != 1) return std::nullopt;
    std::memcpy(address.data(), &v6, 16);
    return address;
}

// A mapped address prints as plain IPv4, so both spellings of one address give the same text.
std::string FormatIpAddress(const IpAddress& address) {
    char text[INET6_ADDRSTRLEN] = {};
    if (IsMapped(address)) {
        in_addr v4{};
        std::memcpy(&v4, address.data() + 12, 4);
        inet_ntop(AF_INET, &v4, text, sizeof text);
    } else {
        in6_addr v6{};
        std::memcpy(&v6, address.data(), 16);
        inet_ntop(AF_INET6, &v6, text, sizeof text);
    }
    return text;
}

TrustedProxies::TrustedProxies(bool enabled) : enabled_(enabled) {
    networks_.push_back({*ParseIpAddress("127.0.0.1"), 128});
    networks_.push_back({*ParseIpAddress("::1"), 128});
}

bool TrustedProxies::Add(const std::string& cidr, std::string& error) {
    const auto slash = cidr.find('/');
    const auto address = ParseIpAddress(cidr.substr(0, slash));
    if (!address) {
        error = "not an IPv4 or IPv6 address: " + Printable(cidr, 100);
        return false;
    }
    const bool v4 = cidr.substr(0, slash).find(':') == std::string::npos;
    const int most = v4 ? 32 : 128;
    int bits = most;
    if (slash != std::string::npos) {
        const char* first = cidr.data() + slash + 1;
        const char* last = cidr.data() + cidr.size();
        // from_chars stops at the first character that is no digit, so end != last is what refuses
        // "8x".
        const auto [end, ec] = std::from_chars(first, last, bits);
        if (first == last || ec != std::errc() || end != last || bits < 0 || bits > most) {
            error =
                "the prefix of " + Printable(cidr, 100) + " is not a number of bits from 0 to " + std::to_string(most);
            return false;
        }
    }
    // An IPv4 /8 becomes 104 bits, as the 96 bits of the mapped prefix come first.
    networks_.push_back({*address, v4 ? bits + MappedPrefixBits : bits});
    return true;
}

bool TrustedProxies::Trusts(const IpAddress& address) const {
    if (!enabled_) return false;
    for (const Network& n : networks_)
        if (SameNetwork(address, n.Address, n.Bits)) return true;
    return false;
}

bool TrustedProxies::Trusts(const std::string& address) const {
    const auto parsed = ParseIpAddress(Trimmed(address));
    return parsed && Trusts(*parsed);
}

// With a trusted peer and the list "A, B, P", where P is a trusted proxy and B is not, the answer
// is B and A is never read.
std::string TrustedProxies::ClientOf(const std::string& peer, const std::optional<std::string>& forwardedFor) const {
    const auto peerAddress = ParseIpAddress(peer);
    if (!peerAddress) return peer;
    std::string client = FormatIpAddress(*peerAddress);
    if (!forwardedFor || !Trusts(*peerAddress)) return client;
    // Each proxy appends the address it saw: the end is the nearest hop's word, the start the
    // client's, which anyone may write.
    std::size_t end = forwardedFor->size();
    while (true) {
        // At end 0, end - 1 would wrap round and search the whole text again.
        const auto comma = end == 0 ? std::string::npos : forwardedFor->rfind(',', end - 1);
        const std::size_t begin = comma == std::string::npos ? 0 : comma + 1;
        const auto hop = ParseIpAddress(Trimmed(forwardedFor->substr(begin, end - begin)));
        // An unreadable or empty hop ends the walk with the last address that could be read.
        if (!hop) return client;
        client = FormatIpAddress(*hop);
        if (!Trusts(*hop) || comma == std::string::npos) return client;
        end = comma;
    }
}

}  // namespace orvanta::hall
