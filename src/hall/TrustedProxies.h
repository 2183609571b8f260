#pragma once
// Which peers may name the client they forward for.

#include <optional>
#include <string>

namespace orvanta::hall {

class TrustedProxies {
public:
    explicit TrustedProxies(bool enabled) : enabled_(enabled) {}
    bool Add(const std::string& cidr, std::string& error);
    bool Enabled() const { return enabled_; }
    bool Trusts(const std::string& address) const;
    std::string ClientOf(const std::string& peer, const std::optional<std::string>& forwardedFor) const;

private:
    bool enabled_;
};

}  // namespace orvanta::hall
