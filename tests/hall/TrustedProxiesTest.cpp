// Who the client is behind proxies: which peers are believed, how X-Forwarded-For is walked, and
// addresses compared as addresses.

#include "hall/TrustedProxies.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace orvanta::hall {
namespace {

TEST(TrustedProxies, LoopbackIsTrustedOnlyWhenEnabled) {
    const TrustedProxies off(false), on(true);
    for (const char* loopback : {"127.0.0.1", "::1", "::ffff:127.0.0.1", "0:0:0:0:0:0:0:1"}) {
        EXPECT_FALSE(off.Trusts(loopback)) << loopback;
        EXPECT_TRUE(on.Trusts(loopback)) << loopback;
    }
    for (const char* other : {"127.0.0.2", "10.0.0.1", "::2", "::127.0.0.1", "", "localhost", "127.0.0.1:80"})
        EXPECT_FALSE(on.Trusts(other)) << other;
    EXPECT_FALSE(off.Enabled());
    EXPECT_TRUE(on.Enabled());
    EXPECT_EQ(off.ClientOf("127.0.0.1", "203.0.113.9"), "127.0.0.1");
    EXPECT_EQ(on.ClientOf("127.0.0.1", "203.0.113.9"), "203.0.113.9");
}

TEST(TrustedProxies, AddRefusesWhatIsNoAddressOrPrefix) {
    TrustedProxies proxies(true);
    for (const char* bad :
         {"", "/8", "10.0.0.0/", "10.0.0.0/33", "10.0.0.0/-1", "10.0.0.0/+8", "10.0.0.0/8x", "10.0.0.0/ 8", "10.0.0",
          "010.0.0.1", "10.0.0.1:80", "::/129", "[::1]", "fe80::1%eth0", "example.org", " 10.0.0.1", "10.0.0.0/8/8"}) {
        std::string error;
        EXPECT_FALSE(proxies.Add(bad, error)) << bad;
        EXPECT_FALSE(error.empty()) << bad;
    }
    std::string error;
    EXPECT_TRUE(proxies.Add("10.0.0.0/8", error)) << error;
    EXPECT_TRUE(proxies.Add("2001:db8::/32", error)) << error;
    EXPECT_TRUE(proxies.Add("192.0.2.7", error)) << error;
    EXPECT_TRUE(error.empty());
}

struct NetworkCase {
    const char* cidr;
    std::vector<const char*> inside, outside;
};

TEST(TrustedProxies, NetworksCoverExactlyTheirPrefix) {
    const std::vector<NetworkCase> cases = {
        {"10.0.0.0/8", {"10.0.0.0", "10.255.255.255", "::ffff:10.1.2.3"}, {"11.0.0.0", "9.255.255.255"}},
        {"192.168.4.0/22", {"192.168.4.0", "192.168.7.255"}, {"192.168.3.255", "192.168.8.0"}},
        {"192.168.1.77/24", {"192.168.1.0", "192.168.1.255"}, {"192.168.2.1"}},  // host bits ignored
        {"198.51.100.7", {"198.51.100.7"}, {"198.51.100.6", "198.51.100.8"}},
        {"198.51.100.7/31", {"198.51.100.6", "198.51.100.7"}, {"198.51.100.8", "198.51.100.5"}},
        {"0.0.0.0/0", {"0.0.0.0", "255.255.255.255", "8.8.8.8"}, {"2001:db8::1", "::"}},
        {"2001:db8::/32", {"2001:db8::", "2001:DB8:ffff::1", "2001:0db8:0:0::7"}, {"2001:db9::", "2001:db7::1"}},
        {"2001:db8:0:1::/63", {"2001:db8:0:0::1", "2001:db8:0:1:ffff::"}, {"2001:db8:0:2::"}},
        {"fd00::1/128", {"fd00::1", "FD00:0::1"}, {"fd00::2"}},
        {"::/0", {"::", "2001:db8::1", "::ffff:8.8.8.8", "8.8.8.8"}, {}},  // IPv4 is mapped IPv6
        {"::ffff:203.0.113.0/120", {"203.0.113.1", "203.0.113.255"}, {"203.0.114.0"}},
    };
    for (const auto& c : cases) {
        TrustedProxies proxies(true);
        std::string error;
        ASSERT_TRUE(proxies.Add(c.cidr, error)) << c.cidr << ": " << error;
        for (const char* a : c.inside) EXPECT_TRUE(proxies.Trusts(a)) << a << " in " << c.cidr;
        for (const char* a : c.outside) EXPECT_FALSE(proxies.Trusts(a)) << a << " outside " << c.cidr;
    }
    TrustedProxies disabled(false);
    std::string error;
    ASSERT_TRUE(disabled.Add("0.0.0.0/0", error));
    EXPECT_FALSE(disabled.Trusts("8.8.8.8"));
}

struct ClientCase {
    const char* peer;
    std::optional<std::string> forwardedFor;
    const char* client;
};

TEST(TrustedProxies, ClientIsTheFirstUntrustedHopFromTheEnd) {
    TrustedProxies proxies(true);
    std::string error;
    ASSERT_TRUE(proxies.Add("10.0.0.0/8", error));
    ASSERT_TRUE(proxies.Add("2001:db8:ffff::/48", error));
    const std::vector<ClientCase> cases = {
        // An untrusted peer's header is its own word, never believed.
        {"203.0.113.5", "198.51.100.1", "203.0.113.5"},
        {"10.1.1.1", std::nullopt, "10.1.1.1"},
        {"127.0.0.1", "198.51.100.1", "198.51.100.1"},
        {"::ffff:127.0.0.1", "198.51.100.1", "198.51.100.1"},
        {"::1", "2001:db8::42", "2001:db8::42"},
        // A chain of proxies: the hops they appended are skipped, the client's own entries
        // before the first untrusted hop are not read.
        {"127.0.0.1", "1.1.1.1, 198.51.100.1, 10.0.0.3, 10.0.0.2", "198.51.100.1"},
        {"127.0.0.1", "127.0.0.1, 198.51.100.1", "198.51.100.1"},  // a spoofed trusted entry first
        {"127.0.0.1", "10.9.9.9,198.51.100.1,10.0.0.2", "198.51.100.1"},
        {"10.0.0.2", "  198.51.100.1 ,\t10.0.0.3  ", "198.51.100.1"},
        {"::1", "2001:db8::1, 2001:db8:ffff::9", "2001:db8::1"},
        // Only trusted hops: the one farthest from us, the last the chain vouches for.
        {"127.0.0.1", "10.0.0.7, 10.0.0.3", "10.0.0.7"},
        // A malformed entry is never the client: the walk stops at the hop after it.
        {"127.0.0.1", "", "127.0.0.1"},
        {"127.0.0.1", " , ", "127.0.0.1"},
        {"127.0.0.1", "unknown", "127.0.0.1"},
        {"127.0.0.1", "198.51.100.1:4711", "127.0.0.1"},
        {"127.0.0.1", "[2001:db8::1]", "127.0.0.1"},
        {"127.0.0.1", "198.51.100.1, garbage", "127.0.0.1"},
        {"127.0.0.1", "198.51.100.1, bad, 10.0.0.3", "10.0.0.3"},
        {"127.0.0.1", "198.51.100.1,,10.0.0.3", "10.0.0.3"},
        {"127.0.0.1", "198.51.100.1 203.0.113.2", "127.0.0.1"},
        {"127.0.0.1", "1.1.1.1, 198.51.100.001", "127.0.0.1"},
        {"127.0.0.1", std::string("198.51.100.1\0", 13), "127.0.0.1"},
        // One client, one written form, whatever form it came in.
        {"127.0.0.1", "::ffff:198.51.100.1", "198.51.100.1"},
        {"127.0.0.1", "2001:DB8:0:0:0:0:0:1", "2001:db8::1"},
        {"::ffff:203.0.113.5", std::nullopt, "203.0.113.5"},
        {"2001:0DB8::0001", std::nullopt, "2001:db8::1"},
        // A peer that is no address at all (no such socket here) stays as it came.
        {"", "198.51.100.1", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(proxies.ClientOf(c.peer, c.forwardedFor), c.client)
            << c.peer << " forwarding " << (c.forwardedFor ? *c.forwardedFor : "(nothing)");
}

TEST(TrustedProxies, LongSpoofedChainsEndAtTheFirstUntrustedHop) {
    const TrustedProxies proxies(true);
    std::string chain;
    for (int i = 0; i < 2000; ++i) chain += "127.0.0.1, ";
    EXPECT_EQ(proxies.ClientOf("127.0.0.1", chain + "198.51.100.1"), "198.51.100.1");
    EXPECT_EQ(proxies.ClientOf("127.0.0.1", chain + "198.51.100.1, 127.0.0.1"), "198.51.100.1");
    EXPECT_EQ(proxies.ClientOf("127.0.0.1", "198.51.100.1, " + chain + "127.0.0.1"), "198.51.100.1");
}

}  // namespace
}  // namespace orvanta::hall
