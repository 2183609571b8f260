#pragma once
// A game of the hall of fame fetched to be watched (--watch ID): its recording, files and end.

#include <string>

namespace orvanta {

struct WatchedGame;

// hall is the address from the settings; error says why, in words, when no game came.
bool FetchWatchedGame(const std::string& hall, const std::string& id, WatchedGame& game, std::string& error);

}  // namespace orvanta
