#include "hall/HallServer.h"

#include <regex>
#include <thread>

#include <nlohmann/json.hpp>

#include "hall/HallLog.h"
#include "hall/SiteInfo.h"
#include "hall/Submission.h"

namespace orvanta::hall {

using nlohmann::json;

namespace {

HttpResponse Answer(int status, const json& body) {
    HttpResponse r;
    r.Status = status;
    r.Set("Content-Type", "application/json");
    r.Set("Cache-Control", "no-store");
    r.Body = body.dump(-1, ' ', false, json::error_handler_t::replace);
    return r;
}

HttpResponse Refuse(int status, const std::string& error) { return Answer(status, {{"error", error}}); }

HttpResponse RefuseFor(int status, const std::string& error, std::int64_t retryAfterSeconds) {
    HttpResponse r = Refuse(status, error);
    r.Set("Retry-After", std::to_string(std::max<std::int64_t>(1, retryAfterSeconds)));
    return r;
}

// What a route that reads or writes the database answers when it fails: 503 while the database
// is away or full (a client keeps its game and sends it later), 500 for a fault of ours.
HttpResponse Failed(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const DatabaseUnavailable& away) {
        Log(std::string("database: ") + away.what() + " (" + away.Detail + ")");
        return RefuseFor(503, away.what(), 5);
    } catch (const std::exception& e) {
        Log(std::string("error: ") + e.what());
    } catch (...) {
    }
    return Refuse(500, "internal error");
}

// "24h" or "7d" in seconds; nothing for anything else.
std::optional<std::int64_t> SinceSeconds(const std::string& text) {
    static const std::regex form("([0-9]{1,6})([hd])");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return std::nullopt;
    // "7d" gives 7 * 86400 = 604800. Six digits at most keep stoll from overflowing, and the
    // largest result, 999999 days or 86399913600 seconds, still needs the 64-bit type.
    return std::stoll(m[1]) * (m[2] == "h" ? 3600 : 86400);
}

std::optional<int> TopCount(const std::string& text) {
    static const std::regex form("[0-9]{1,3}");
    // Three digits at most mean stoi cannot overflow; the range check then refuses "0" and "101".
    if (!std::regex_match(text, form)) return std::nullopt;
    const int n = std::stoi(text);
    if (n < 1 || n > 100) return std::nullopt;
    return n;
}

bool IsGameId(std::string_view text) {
    return !text.empty() && text.size() <= 64 && std::all_of(text.begin(), text.end(), [](char c) {
        return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
    });
}

bool IsApi(const HttpRequest& request) { return request.Path.rfind("/api/", 0) == 0; }

bool IsRead(const HttpRequest& request) {
    return IsApi(request) && request.Path != "/api/games" && (request.Method == "GET" || request.Method == "HEAD");
}

// The route a request counts under: a fixed name, never the client's own path.
std::string RouteOf(const HttpRequest& request) {
    const std::string& p = request.Path;
    if (p == "/api/games") return "api_games_post";
    if (p == "/api/top") return "api_top";
    if (p.rfind("/api/games/", 0) == 0)
        return p.size() > 10 && p.ends_with("/recording") ? "api_recording" : "api_game";
    if (p.rfind("/api/", 0) == 0) return "api_other";
    if (p == "/hall.json") return "hall_json";
    if (p == "/metrics") return "metrics";
    return "site";
}

int CoresOr(int threads) {
    return threads > 0 ? threads : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
}

}  // namespace

HallServer::HallServer(const HallOptions& options, const std::string& db, const std::string& site, Verifier& verifier,
                       Metrics& metrics)
    : options_(options),
      verifier_(verifier),
      metrics_(metrics),
      rate_(options.Rate),
      proxies_(options.TrustProxy),
      pool_(db, static_cast<std::size_t>(options.DbConnections)),
      writePool_(db, static_cast<std::size_t>(std::max(1, options.DbConnections / 4))) {
    if (!site.empty()) site_.emplace(site);
    HttpLimits limits;
    limits.MaxBodyBytes = MaxBodyBytes;
    limits.MaxConnectionsPerAddress = options.MaxConnectionsPerAddress;
    HttpHandlers api;
    api.Head = [this](const HttpRequest& r) { return Head(r); };
    api.ServeNow = [this](const HttpRequest& r) { return ServeNow(r); };
    api.Serve = [this](const HttpRequest& r) { return Serve(r); };
    api.ClientOf = [this](const std::string& peer, const std::optional<std::string>& forwarded) {
        return proxies_.ClientOf(peer, forwarded);
    };
    api.Uncapped = [this](const std::string& peer) { return proxies_.Trusts(peer); };
    api.Done = [this](const HttpRequest& r, const HttpResponse& a, double s) { Done(r, a, s); };
    // Requests that wait on the database have a thread each of the connections they can use.
    api_ = std::make_unique<HttpServer>(limits, api, CoresOr(options.Threads), options.DbConnections + 4, &metrics_);
    if (!options.Metrics.empty()) {
        HttpHandlers m;
        m.Serve = [this](const HttpRequest& r) {
            return r.Path == "/metrics" ? MetricsPage() : Refuse(404, "no such page");
        };
        metricsServer_ = std::make_unique<HttpServer>(limits, m, 1, 1, nullptr);
    }
}

HallServer::~HallServer() { Stop(); }

bool HallServer::Bind(std::string& error) {
    for (const auto& proxy : options_.TrustedProxies)
        if (!proxies_.Add(proxy, error)) return false;
    if (!api_->Listen(options_.Listen, error)) return false;
    return !metricsServer_ || metricsServer_->Listen(options_.Metrics, error);
}

void HallServer::Start() {
    api_->Start();
    if (metricsServer_) metricsServer_->Start();
}

void HallServer::Stop() {
    if (api_) api_->Stop();
    if (metricsServer_) metricsServer_->Stop();
}

std::optional<HttpResponse> HallServer::Head(const HttpRequest& request) {
    if (request.Path != "/api/games" || request.Method != "POST") return std::nullopt;
    // Counted at the head: a refused client's body is never read.
    if (!rate_.Allow(request.Client))
        return RefuseFor(429, "too many submissions from this address; wait a minute",
                         rate_.RetryAfter(request.Client).count());
    return std::nullopt;
}

std::optional<HttpResponse> HallServer::ServeNow(const HttpRequest& request) {
    if (!IsApi(request)) return ServeFile(request);
    // A read takes an idle connection on the loop itself: the hop to the pool and back would
    // cost more than the read. While the database is away every request goes to the pool,
    // where a connection that hangs holds nobody else.
    // So is a submission that is no game, or one sent before: only a new game waits for a writer.
    const bool post = request.Path == "/api/games" && request.Method == "POST";
    if (!(IsRead(request) || post) || !metrics_.DatabaseUp()) return std::nullopt;
    try {
        if (post) return PostNow(request);
        auto store = pool_.TryBorrow();
        if (!store) return std::nullopt;
        return ServeRead(request, **store);
    } catch (...) {
        return Failed(std::current_exception());
    }
}

std::optional<HttpResponse> HallServer::PostNow(const HttpRequest& request) {
    const ParsedSubmission parsed = ParseSubmission(request.Body);
    if (!parsed.Value) return Refuse(400, parsed.Error);
    auto store = pool_.TryBorrow();
    if (!store) return std::nullopt;
    if (auto id = (*store)->IdOf(*parsed.Value)) return Answer(202, {{"id", *id}});
    return std::nullopt;
}

HttpResponse HallServer::Serve(const HttpRequest& request) {
    if (!IsApi(request)) return ServeFile(request);
    try {
        if (IsRead(request)) {
            auto store = pool_.Borrow();
            return ServeRead(request, *store);
        }
        if (request.Path == "/api/games")
            return request.Method == "POST" ? PostGame(request) : Refuse(405, "POST a game here");
        return Refuse(405, "only GET is served here");
    } catch (...) {
        return Failed(std::current_exception());
    }
}

HttpResponse HallServer::ServeFile(const HttpRequest& request) {
    if (request.Method != "GET" && request.Method != "HEAD") {
        HttpResponse r = Refuse(405, "only GET and HEAD are served here");
        r.Set("Allow", "GET, HEAD");
        return r;
    }
    if (request.Path == "/hall.json") return SiteInfoResponse();
    if (site_) return site_->Serve(request);
    return Refuse(404, "no such page");
}

HttpResponse HallServer::ServeRead(const HttpRequest& request, Store& store) {
    const std::string& path = request.Path;
    if (path == "/api/top") return Top(request, store);
    static constexpr std::string_view games = "/api/games/", recording = "/recording";
    if (path.rfind(games, 0) == 0) {
        std::string_view id = std::string_view(path).substr(games.size());
        const bool wantsRecording = id.ends_with(recording);
        if (wantsRecording) id.remove_suffix(recording.size());
        if (!IsGameId(id)) return Refuse(404, "no such game");
        auto body = wantsRecording ? store.Recording(std::string(id)) : store.Status(std::string(id));
        if (!body) return Refuse(404, "no such game");
        return Answer(200, *body);
    }
    return Refuse(404, "no such page");
}

HttpResponse HallServer::PostGame(const HttpRequest& request) {
    ParsedSubmission parsed = ParseSubmission(request.Body);
    if (!parsed.Value) return Refuse(400, parsed.Error);
    // A submission sent before is answered whatever the queue holds. Looked up on a reader's
    // connection, which then serves the loop's own lookups (PostNow) too.
    if (auto id = pool_.Borrow()->IdOf(*parsed.Value)) return Answer(202, {{"id", *id}});
    auto store = writePool_.Borrow();
    if (store->PendingCount() >= options_.Queue) return RefuseFor(503, "the hall is busy; try again later", 30);
    const AddResult added = store->Add(*parsed.Value, request.Client);
    // The address's share of the day is used up (Store::Add says until when).
    if (!added.Refused.empty()) return RefuseFor(429, added.Refused, added.RetryAfterSeconds);
    if (added.New) verifier_.Notify();
    return Answer(202, {{"id", added.Id}});
}

HttpResponse HallServer::Top(const HttpRequest& request, Store& store) {
    int n = 20;
    if (const auto text = request.Param("n")) {
        const auto given = TopCount(*text);
        if (!given) return Refuse(400, "n must be a whole number from 1 to 100");
        n = *given;
    }
    std::int64_t since = 0;
    if (const auto text = request.Param("since")) {
        const auto given = SinceSeconds(*text);
        if (!given) return Refuse(400, "since must be hours or days, as 24h or 7d");
        since = *given;
    }
    return Answer(200, store.Top(n, since));
}

HttpResponse HallServer::MetricsPage() {
    std::int64_t queue = -1;
    try {
        queue = pool_.Borrow()->PendingCount();
    } catch (const std::exception&) {
    }
    HttpResponse r;
    r.Set("Content-Type", "text/plain; version=0.0.4");
    r.Body = metrics_.Text(queue);
    return r;
}

void HallServer::Done(const HttpRequest& request, const HttpResponse& response, double seconds) {
    metrics_.RequestEnded(RouteOf(request), response.Status, seconds);
    Log("http " + request.Client + " " + request.Method + " " + request.Path + " " + std::to_string(response.Status) +
        " " + std::to_string(response.Size()));
}

}  // namespace orvanta::hall
