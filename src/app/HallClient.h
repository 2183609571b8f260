#pragma once
// The hall of fame over HTTP(S): sends a submission, asks for its verdict. Blocking; the game
// calls it from a thread of its own, never from a frame.

#include <cstdint>
#include <functional>
#include <string>

namespace orvanta {

struct HallReply {
    int Status = 0;     // the HTTP status; 0 when no answer came
    std::string Body;   // the answer's body
    std::string Error;  // why no answer came, in words
};

// What became of a submission, as the game and --submit tell it.
struct HallVerdict {
    enum class Kind { Accepted, Refused, Pending, Unreachable } Result = Kind::Unreachable;
    std::string Id, Reason;
    std::int64_t Score = 0, Level = 0, Rank = 0;  // Rank 0: none shown
};

class HallClient {
public:
    // address: http://host[:port][/path] or https://...
    explicit HallClient(const std::string& address);

    HallReply Post(const std::string& path, const std::string& json) const;
    HallReply Get(const std::string& path) const;

    // POST /api/games: Pending with its id, Refused (a 4xx other than 429, with the hall's
    // reason) or Unreachable (no answer, 429, 5xx: worth sending again later).
    HallVerdict Submit(const std::string& body) const;
    // GET /api/games/ID until it is judged or `polls` asks have gone by, backing off from half a
    // second to eight; stop() is asked between waits. Pending when it never concluded.
    HallVerdict AwaitVerdict(const std::string& id, int polls, const std::function<bool()>& stop) const;

private:
    std::string address_, prefix_;
};

}  // namespace orvanta
