#include "hall/TrustedProxies.h"

namespace orvanta::hall {

bool TrustedProxies::Add(const std::string&, std::string&) { return true; }
bool TrustedProxies::Trusts(const std::string& address) const {
    return enabled_ && (address == "127.0.0.1" || address == "::1");
}
std::string TrustedProxies::ClientOf(const std::string& peer, const std::optional<std::string>& forwardedFor) const {
    if (!Trusts(peer) || !forwardedFor) return peer;
    const auto comma = forwardedFor->rfind(',');
    std::string last = comma == std::string::npos ? *forwardedFor : forwardedFor->substr(comma + 1);
    const auto first = last.find_first_not_of(' ');
    return first == std::string::npos ? peer : last.substr(first, 64);
}

}  // namespace orvanta::hall
