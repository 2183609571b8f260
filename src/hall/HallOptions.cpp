#include "hall/HallOptions.h"

#include <charconv>

namespace orvanta::hall {

const char* HallUsage() {
    return "usage: orvanta-hall [--listen ADDR:PORT] [--db FILE|postgresql://...] [--site DIR] [--workers N]\n"
           "                    [--queue N] [--rate N] [--trust-proxy] [--metrics ADDR:PORT] [--budget SECONDS]\n"
           "                    [--threads N] [--db-connections N] [--max-connections-per-address N]\n"
           "                    [--trusted-proxy ADDR[/BITS]] [--data-dir DIR]\n"
           "       orvanta-hall [--db FILE|URL] --hide ID | --unhide ID\n"
           "Serves the hall of fame's API (and the web version's site with --site) until SIGINT or SIGTERM.\n"
           "  --listen ADDR:PORT   where to serve (default 127.0.0.1:8000)\n"
           "  --db FILE|URL        an SQLite file (default hall.db) or a postgresql:// URL shared by several halls\n"
           "  --site DIR           the web version's site, served at /\n"
           "  --workers N          games verified at once (default: the number of cores; 0: only serve,\n"
           "                       for a hall beside others that verify on the same PostgreSQL)\n"
           "  --queue N            pending games beyond which submissions get 503 (default 1000)\n"
           "  --rate N             submissions a minute per client address, 0 for no limit (default 10)\n"
           "  --trust-proxy        take the client address from X-Forwarded-For sent by 127.0.0.1 or ::1\n"
           "  --trusted-proxy ADDR[/BITS]  another proxy to trust (repeatable; implies --trust-proxy)\n"
           "  --metrics ADDR:PORT  serve /metrics in Prometheus' text format there\n"
           "  --budget SECONDS     wall time one replay may take before it is refused (default 60)\n"
           "  --threads N          the HTTP server's threads (default: the number of cores)\n"
           "  --db-connections N   database connections shared by the requests (default 16)\n"
           "  --max-connections-per-address N  open connections one client address may hold\n"
           "                       (default 64; 0: no cap; trusted proxies are never capped)\n"
           "  --data-dir DIR       the game's data folder (default: found beside the program)\n"
           "  --hide ID, --unhide ID  take a game out of the table, or put it back; its record stays\n";
}

std::optional<std::pair<std::string, int>> SplitAddress(const std::string& address) {
    // The last colon divides host from port, so the host part may hold colons itself. An empty
    // host is refused: ":8000" gives nothing, while "localhost:8000" gives "localhost" and 8000.
    const auto colon = address.rfind(':');
    if (colon == std::string::npos || colon == 0) return std::nullopt;
    int port = 0;
    const char* first = address.data() + colon + 1;
    const char* last = address.data() + address.size();
    const auto [end, ec] = std::from_chars(first, last, port);
    // An empty port or one too big for an int sets ec; trailing text, as in "80x", leaves end
    // short of last. from_chars accepts a minus sign, hence the test below zero. Port 0 passes.
    if (ec != std::errc() || end != last || port < 0 || port > 65535) return std::nullopt;
    return std::make_pair(address.substr(0, colon), port);
}

HallCommandLine ParseHallCommandLine(const std::vector<std::string>& args) {
    HallCommandLine result;
    HallOptions& o = result.Opts;
    auto fail = [&](std::string message) {
        result.Error = std::move(message);
        return result;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) return false;
            out = args[++i];
            return true;
        };
        auto number = [&](auto& out, long long low, long long high) {
            std::string text;
            if (!value(text)) return false;
            long long n = 0;
            const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), n);
            if (ec != std::errc() || end != text.data() + text.size() || n < low || n > high) return false;
            out = static_cast<std::remove_reference_t<decltype(out)>>(n);
            return true;
        };
        if (a == "--help" || a == "-h")
            o.Help = true;
        else if (a == "--listen") {
            if (!value(o.Listen) || !SplitAddress(o.Listen)) return fail("--listen needs ADDR:PORT");
        } else if (a == "--metrics") {
            if (!value(o.Metrics) || !SplitAddress(o.Metrics)) return fail("--metrics needs ADDR:PORT");
        } else if (a == "--db") {
            if (!value(o.Db) || o.Db.empty()) return fail("--db needs a file or a postgresql:// URL");
        } else if (a == "--site") {
            if (!value(o.Site)) return fail("--site needs a folder");
        } else if (a == "--data-dir") {
            if (!value(o.DataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--workers") {
            if (!number(o.Workers, 0, 256)) return fail("--workers needs a number from 0 to 256");
        } else if (a == "--queue") {
            if (!number(o.Queue, 1, 10'000'000)) return fail("--queue needs a number from 1 to 10000000");
        } else if (a == "--rate") {
            if (!number(o.Rate, 0, 1'000'000)) return fail("--rate needs a number from 0 to 1000000");
        } else if (a == "--budget") {
            if (!number(o.BudgetSeconds, 1, 86'400)) return fail("--budget needs a number of seconds from 1 to 86400");
        } else if (a == "--threads") {
            if (!number(o.Threads, 1, 4096)) return fail("--threads needs a number from 1 to 4096");
        } else if (a == "--db-connections") {
            if (!number(o.DbConnections, 1, 1024)) return fail("--db-connections needs a number from 1 to 1024");
        } else if (a == "--max-connections-per-address") {
            if (!number(o.MaxConnectionsPerAddress, 0, 1'000'000))
                return fail("--max-connections-per-address needs a number from 0 to 1000000");
        } else if (a == "--trust-proxy")
            o.TrustProxy = true;
        else if (a == "--trusted-proxy") {
            std::string proxy;
            if (!value(proxy) || proxy.empty()) return fail("--trusted-proxy needs ADDR or ADDR/BITS");
            o.TrustedProxies.push_back(proxy.substr(0, 100));
            o.TrustProxy = true;
        } else if (a == "--hide") {
            if (!value(o.Hide)) return fail("--hide needs a game's id");
        } else if (a == "--unhide") {
            if (!value(o.Unhide)) return fail("--unhide needs a game's id");
        } else
            return fail("unknown option " + a.substr(0, 100));
    }
    return result;
}

}  // namespace orvanta::hall
