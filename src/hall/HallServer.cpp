#include "hall/HallServer.h"

#include <httplib.h>
#include <sys/socket.h>

#include <regex>

#include "hall/HallLog.h"
#include "hall/SiteInfo.h"
#include "hall/Submission.h"

namespace orvanta::hall {

using nlohmann::json;

namespace {

void Answer(httplib::Response& res, int status, const json& body) {
    res.status = status;
    res.set_content(body.dump(-1, ' ', false, json::error_handler_t::replace), "application/json");
}

void Refuse(httplib::Response& res, int status, const std::string& error) { Answer(res, status, {{"error", error}}); }

// "24h" or "7d" in seconds; nothing for anything else.
std::optional<std::int64_t> SinceSeconds(const std::string& text) {
    static const std::regex form("([0-9]{1,6})([hd])");
    std::smatch m;
    if (!std::regex_match(text, m, form)) return std::nullopt;
    return std::stoll(m[1]) * (m[2] == "h" ? 3600 : 86400);
}

std::optional<int> TopCount(const std::string& text) {
    static const std::regex form("[0-9]{1,3}");
    if (!std::regex_match(text, form)) return std::nullopt;
    const int n = std::stoi(text);
    if (n < 1 || n > 100) return std::nullopt;
    return n;
}

}  // namespace

HallServer::HallServer(const HallOptions& options, const std::string& db, const std::string& site, Verifier& verifier,
                       Metrics& metrics)
    : options_(options),
      site_(site),
      verifier_(verifier),
      metrics_(metrics),
      rate_(options.Rate),
      pool_(db, static_cast<std::size_t>(options.DbConnections)),
      writePool_(db, 4),
      api_(std::make_unique<httplib::Server>()) {
    if (!options.Metrics.empty()) metricsServer_ = std::make_unique<httplib::Server>();
    Route();
}

HallServer::~HallServer() { Stop(); }

std::string HallServer::ClientOf(const void* request) const {
    const auto& req = *static_cast<const httplib::Request*>(request);
    if (options_.TrustProxy && req.has_header("X-Forwarded-For")) {
        // The proxy appends the address it saw last: that one is the proxy's own word.
        std::string chain = req.get_header_value("X-Forwarded-For");
        const auto comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        const auto first = last.find_first_not_of(' ');
        if (first != std::string::npos) return last.substr(first, 64);
    }
    return req.remote_addr;
}

void HallServer::Route() {
    httplib::Server& s = *api_;
    s.new_task_queue = [threads = options_.Threads < 1 ? 64 : options_.Threads] {
        return new httplib::ThreadPool(static_cast<std::size_t>(threads));
    };
    // A keep-alive connection holds a thread while it lasts: --threads is sized above the
    // clients expected at once, and an idle one is let go after 5 s.
    // The library listens with a backlog of 5: fifty clients connecting at once overflow it, and
    // the kernel drops or resets the connections past it. Bind widens it (see there).
    s.set_socket_options([this](socket_t sock) {
        httplib::default_socket_options(sock);
        apiSocket_ = static_cast<int>(sock);
    });
    // A response goes out as a head and a body: without this the body waits for the client's
    // delayed acknowledgement of the head, 40 ms on Linux.
    s.set_tcp_nodelay(true);
    s.set_keep_alive_max_count(100'000);
    s.set_keep_alive_timeout(5);
    s.set_read_timeout(10);
    s.set_write_timeout(10);
    s.set_payload_max_length(MaxBodyBytes);

    s.set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        metrics_.RequestBegan();
        metrics_.RequestEnded("all", res.status, 0);
        Log("http " + ClientOf(&req) + " " + req.method + " " + req.path + " " + std::to_string(res.status) + " " +
            std::to_string(res.body.size()));
    });
    s.set_error_handler([](const httplib::Request&, httplib::Response& res) {
        if (!res.body.empty()) return;
        const char* what = res.status == 413   ? "the body is larger than 2 MB"
                           : res.status == 404 ? "no such page"
                                               : "the request cannot be served";
        Refuse(res, res.status, what);
    });
    s.set_exception_handler([](const httplib::Request&, httplib::Response& res, const std::exception_ptr& e) {
        std::string what = "internal error";
        try {
            if (e) std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            Log(std::string("error: ") + ex.what());
        } catch (...) {
        }
        Refuse(res, 500, what);
    });

    s.Post("/api/games", [this](const httplib::Request& req, httplib::Response& res) {
        if (!rate_.Allow(ClientOf(&req)))
            return Refuse(res, 429, "too many submissions from this address; wait a minute");
        if (req.body.size() > MaxBodyBytes) return Refuse(res, 413, "the body is larger than 2 MB");
        ParsedSubmission parsed = ParseSubmission(req.body);
        if (!parsed.Value) return Refuse(res, 400, parsed.Error);
        auto store = writePool_.Borrow();
        // A submission sent before is answered whatever the queue holds.
        if (auto id = store->IdOf(*parsed.Value)) return Answer(res, 202, {{"id", *id}});
        if (store->PendingCount() >= options_.Queue) return Refuse(res, 503, "the hall is busy; try again later");
        const AddResult added = store->Add(*parsed.Value, ClientOf(&req));
        if (added.New) verifier_.Notify();
        Answer(res, 202, {{"id", added.Id}});
    });
    s.Get(R"(/api/games/([0-9a-f]{1,64}))", [this](const httplib::Request& req, httplib::Response& res) {
        auto status = pool_.Borrow()->Status(req.matches[1]);
        if (!status) return Refuse(res, 404, "no such game");
        Answer(res, 200, *status);
    });
    s.Get(R"(/api/games/([0-9a-f]{1,64})/recording)", [this](const httplib::Request& req, httplib::Response& res) {
        auto recording = pool_.Borrow()->Recording(req.matches[1]);
        if (!recording) return Refuse(res, 404, "no such game");
        Answer(res, 200, *recording);
    });
    s.Get("/api/top", [this](const httplib::Request& req, httplib::Response& res) {
        int n = 20;
        if (req.has_param("n")) {
            const auto given = TopCount(req.get_param_value("n"));
            if (!given) return Refuse(res, 400, "n must be a whole number from 1 to 100");
            n = *given;
        }
        std::int64_t since = 0;
        if (req.has_param("since")) {
            const auto given = SinceSeconds(req.get_param_value("since"));
            if (!given) return Refuse(res, 400, "since must be hours or days, as 24h or 7d");
            since = *given;
        }
        Answer(res, 200, pool_.Borrow()->Top(n, since));
    });
    RouteSiteInfo(s);
    if (!site_.empty()) s.set_mount_point("/", site_);

    if (metricsServer_)
        metricsServer_->Get("/metrics", [this](const httplib::Request&, httplib::Response& res) {
            std::int64_t queue = -1;
            try {
                queue = pool_.Borrow()->PendingCount();
            } catch (const std::exception&) {
            }
            res.set_content(metrics_.Text(queue), "text/plain; version=0.0.4");
        });
}

bool HallServer::Bind(std::string& error) {
    const auto api = SplitAddress(options_.Listen);
    if (!api || !api_->bind_to_port(api->first.c_str(), api->second)) {
        error = "cannot listen on " + options_.Listen;
        return false;
    }
    // Listening again on a listening socket only sets its backlog.
    if (apiSocket_ >= 0) ::listen(apiSocket_, SOMAXCONN);
    if (metricsServer_) {
        const auto metrics = SplitAddress(options_.Metrics);
        if (!metrics || !metricsServer_->bind_to_port(metrics->first.c_str(), metrics->second)) {
            error = "cannot listen on " + options_.Metrics;
            return false;
        }
    }
    return true;
}

void HallServer::ServeApi() { api_->listen_after_bind(); }
void HallServer::ServeMetrics() {
    if (metricsServer_) metricsServer_->listen_after_bind();
}

void HallServer::Stop() {
    api_->stop();
    if (metricsServer_) metricsServer_->stop();
}

}  // namespace orvanta::hall
