// The page fetches the games it watches itself (?watch=ID): its program links no HTTP client.

#include "app/WatchFetch.h"

namespace orvanta {

bool FetchWatchedGame(const std::string&, const std::string&, WatchedGame&, std::string& error) {
    error = "--watch needs the desktop game";
    return false;
}

}  // namespace orvanta
