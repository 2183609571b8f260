#pragma once
// orvanta-hall's command line.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace orvanta::hall {

struct HallOptions {
    std::string Listen = "127.0.0.1:8000";
    std::string Db = "hall.db";
    std::string Site;     // empty: no site, only the API
    std::string DataDir;  // the game's data folder; empty: found beside the executable
    int Workers = -1;     // -1: the number of cores; 0: serve only, other halls verify
    std::int64_t Queue = 1000;
    int Rate = 10;                            // submissions a minute per client; 0: no limit
    bool TrustProxy = false;                  // X-Forwarded-For is read from trusted peers
    std::vector<std::string> TrustedProxies;  // ADDR[/BITS] beyond 127.0.0.1 and ::1
    std::string Metrics;                      // ADDR:PORT of /metrics; empty: none
    int BudgetSeconds = 60;                   // wall time for one replay
    int Threads = -1;                         // the HTTP server's threads; -1: the number of cores
    int DbConnections = 16;                   // database connections the requests share
    int MaxConnectionsPerAddress = 64;        // open connections one client address may hold; 0: no cap
    std::string Hide, Unhide;
    bool Help = false;
};

struct HallCommandLine {
    HallOptions Opts;
    std::string Error;
};

HallCommandLine ParseHallCommandLine(const std::vector<std::string>& args);
const char* HallUsage();

// "127.0.0.1:8000" split; nothing when it is not an address and a port.
std::optional<std::pair<std::string, int>> SplitAddress(const std::string& address);

}  // namespace orvanta::hall
