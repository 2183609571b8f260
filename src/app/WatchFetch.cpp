/*
 * Gets one recorded game from the hall over HTTP and parses it into the caller's WatchedGame.
 * Address and id are checked before any request is made, and each failure returns false with its
 * own message in error.
 */
#include "app/WatchFetch.h"

#include <algorithm>
#include <cctype>

#include "app/HallClient.h"
#include "app/Settings.h"
#include "app/WatchedGame.h"
#include "kit/Printable.h"

namespace orvanta {

bool FetchWatchedGame(const std::string& hall, const std::string& id, WatchedGame& game, std::string& error) {
    if (hall.empty()) {
        error = "--watch needs a hall: set hall = URL in the settings";
        return false;
    }
    if (const std::string problem = HallAddressProblem(hall); !problem.empty()) {
        error = "the settings' hall: " + problem;
        return false;
    }
    // An id is the hall's own letters and digits: nothing else reaches the request's path.
    if (id.empty() || id.size() > 64 ||
        !std::all_of(id.begin(), id.end(), [](unsigned char c) { return std::isalnum(c) != 0; })) {
        // The id failed the check here, so it is quoted through Printable; the messages further
        // down can use it as it stands.
        error = "--watch needs a game's id, as the hall gives it: '" + Printable(id, 80) + "' is none";
        return false;
    }
    const HallReply reply = HallClient(hall).Get("/api/games/" + id + "/recording");
    // Status 0 means no answer came. It is tested before the general case, which would otherwise
    // report that the hall answered 0.
    if (reply.Status == 0) {
        error = "cannot reach the hall " + Printable(hall, 200) + ": " + reply.Error;
        return false;
    }
    if (reply.Status == 404) {
        error = "the hall has no game " + id;
        return false;
    }
    if (reply.Status != 200) {
        error = "the hall answered " + std::to_string(reply.Status) + " for game " + id;
        return false;
    }
    if (ParseWatchedGame(reply.Body, game, error)) return true;
    // The parser has put its reason in error; the game's id goes in front of it.
    error = "game " + id + ": " + error;
    return false;
}

}  // namespace orvanta
