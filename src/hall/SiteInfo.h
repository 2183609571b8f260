#pragma once
// What the page asks of its own origin to find out whether a hall serves it: GET /hall.json.

namespace httplib {
class Server;
}

namespace orvanta::hall {

void RouteSiteInfo(httplib::Server& server);

}  // namespace orvanta::hall
