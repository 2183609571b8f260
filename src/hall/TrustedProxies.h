#pragma once
// Which peers may say who the client is (X-Forwarded-For), and the client address that follows.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::hall {

// An IPv4 or IPv6 address, IPv4 kept as its IPv4-mapped IPv6 form so both compare alike.
using IpAddress = std::array<std::uint8_t, 16>;

// The address in text (no port, no brackets, no zone), or nothing for anything else.
std::optional<IpAddress> ParseIpAddress(const std::string& text);
// The address as inet_ntop writes it; an IPv4-mapped one as plain IPv4.
std::string FormatIpAddress(const IpAddress& address);

class TrustedProxies {
public:
    // 127.0.0.1 and ::1 (the documented deployment's proxy) are trusted only when enabled;
    // nothing is trusted while disabled, whatever Add was given.
    explicit TrustedProxies(bool enabled);

    // Trusts ADDR or ADDR/BITS (IPv4 or IPv6); false, with error set, for anything else.
    bool Add(const std::string& cidr, std::string& error);

    bool Enabled() const { return enabled_; }
    bool Trusts(const std::string& address) const;

    // The peer when it is not trusted; else, reading X-Forwarded-For from its end, the first
    // address not trusted. A malformed entry ends the walk (what lies before it may be the
    // client's own words), leaving the last trusted hop; so does a chain of trusted hops only.
    // The peer when the header is absent or holds no valid address. Addresses come back in
    // one written form, so that one client is one key.
    std::string ClientOf(const std::string& peer, const std::optional<std::string>& forwardedFor) const;

private:
    struct Network {
        IpAddress Address;
        int Bits;  // of the 128, IPv4's 32 counted after the 96 of the mapping
    };
    bool Trusts(const IpAddress& address) const;

    bool enabled_;
    std::vector<Network> networks_;
};

}  // namespace orvanta::hall
