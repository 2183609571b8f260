/*
 * Turns HTTP exchanges with the hall into replies and verdicts. Ask runs each request on a client
 * of its own and reports failures as a reply with Status 0, so callers test a status instead of
 * catching transport errors. Submit sorts the reply into pending, refused or worth retrying, and
 * AwaitVerdict then polls with the id that Submit obtained. The object changes nothing after
 * construction.
 */
#include "app/HallClient.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include <httplib.h>
#include <nlohmann/json.hpp>

namespace orvanta {

namespace {

using nlohmann::json;

// AnswerTimeout applies to reading and to writing separately, so one request can block its caller
// for longer than 20 seconds.
constexpr auto ConnectTimeout = std::chrono::seconds(5), AnswerTimeout = std::chrono::seconds(20);

// The hall's own words for a refusal, or the status when it gave none.
std::string ErrorOf(const HallReply& reply) {
    // The false turns parse exceptions off: a body that is not JSON gives a discarded value, which
    // is no object, and the status is used instead.
    const json body = json::parse(reply.Body, nullptr, false);
    if (body.is_object() && body.contains("error") && body["error"].is_string()) return body["error"];
    return "the hall answered " + std::to_string(reply.Status);
}

// Gives 0 for a missing key, a string or a fraction; for a rank, 0 means that none is shown.
std::int64_t WholeOr(const json& body, const char* key) {
    const auto it = body.find(key);
    return it != body.end() && it->is_number_integer() ? it->get<std::int64_t>() : 0;
}

}  // namespace

HallClient::HallClient(const std::string& address) {
    // httplib takes scheme, host and port; a path after them prefixes every request.
    const std::size_t hostStart = address.find("://");
    // The search skips the three characters of the scheme separator, or its slashes would pass for
    // the path. With /hall/ after the port, address_ stops at the port and prefix_ ends as /hall,
    // since request paths bring their own leading slash.
    const std::size_t pathStart = address.find('/', hostStart == std::string::npos ? 0 : hostStart + 3);
    address_ = address.substr(0, pathStart);
    if (pathStart != std::string::npos) prefix_ = address.substr(pathStart);
    while (!prefix_.empty() && prefix_.back() == '/') prefix_.pop_back();
}

namespace {

template <class Send>
HallReply Ask(const std::string& address, Send&& send) {
    HallReply reply;
    try {
        httplib::Client client(address);
        client.set_connection_timeout(ConnectTimeout);
        client.set_read_timeout(AnswerTimeout);
        client.set_write_timeout(AnswerTimeout);
        // True for whatever status the server sent, so a 404 fills Status and Body; only a failed
        // exchange takes the other branch.
        if (auto answer = send(client)) {
            reply.Status = answer->status;
            reply.Body = answer->body;
        } else {
            reply.Error = httplib::to_string(answer.error());
        }
    } catch (const std::exception& e) {
        reply.Error = e.what();
    }
    return reply;
}

}  // namespace

HallReply HallClient::Post(const std::string& path, const std::string& body) const {
    return Ask(address_, [&](httplib::Client& c) { return c.Post(prefix_ + path, body, "application/json"); });
}

HallReply HallClient::Get(const std::string& path) const {
    return Ask(address_, [&](httplib::Client& c) { return c.Get(prefix_ + path); });
}

// The verdict starts as Unreachable, so a branch that sets only Reason leaves the submission worth
// sending again.
HallVerdict HallClient::Submit(const std::string& body) const {
    HallVerdict verdict;
    const HallReply reply = Post("/api/games", body);
    if (reply.Status == 0) {
        verdict.Reason = "the hall " + address_ + prefix_ + " cannot be reached: " + reply.Error;
    } else if (reply.Status == 429 || reply.Status >= 500) {
        // Tested before the general 4xx branch, which would otherwise turn a 429 into a final
        // refusal.
        verdict.Reason = "the hall is busy: " + ErrorOf(reply);
    } else if (reply.Status >= 400) {
        verdict.Result = HallVerdict::Kind::Refused;
        verdict.Reason = ErrorOf(reply);
    } else {
        const json answer = json::parse(reply.Body, nullptr, false);
        if (answer.is_object() && answer.contains("id") && answer["id"].is_string()) {
            verdict.Result = HallVerdict::Kind::Pending;
            verdict.Id = answer["id"];
        } else {
            verdict.Reason = "the hall answered something else than a game's id";
        }
    }
    return verdict;
}

// A failed request or an unexpected answer uses up one poll and counts as not judged yet. If polls
// run out or stop() turns true, the verdict keeps Pending and the id.
HallVerdict HallClient::AwaitVerdict(const std::string& id, int polls, const std::function<bool()>& stop) const {
    HallVerdict verdict;
    verdict.Result = HallVerdict::Kind::Pending;
    verdict.Id = id;
    auto wait = std::chrono::milliseconds(500);
    for (int i = 0; i < polls && !stop(); ++i) {
        const HallReply reply = Get("/api/games/" + id);
        const json answer = json::parse(reply.Body, nullptr, false);
        if (reply.Status == 200 && answer.is_object()) {
            const std::string status = answer.value("status", "");
            if (status == "accepted" || status == "refused") {
                verdict.Result = status == "accepted" ? HallVerdict::Kind::Accepted : HallVerdict::Kind::Refused;
                verdict.Reason = answer.contains("reason") && answer["reason"].is_string() ? answer["reason"] : "";
                verdict.Score = WholeOr(answer, "score");
                verdict.Level = WholeOr(answer, "level");
                verdict.Rank = WholeOr(answer, "rank");
                return verdict;
            }
        }
        // Waited in small steps, so that a game being closed is not held up.
        for (auto waited = std::chrono::milliseconds(0); waited < wait && !stop();
             waited += std::chrono::milliseconds(50))
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        // The waits run 0.5, 1, 2 and 4 seconds, then stay at 8.
        wait = std::min(wait * 2, std::chrono::milliseconds(8000));
    }
    return verdict;
}

}  // namespace orvanta
