#include "hall/SiteInfo.h"

#include <httplib.h>

#include <nlohmann/json.hpp>

namespace orvanta::hall {

// Not a file of the site: a static server answers 404, and the page then makes no API request.
// Never kept by a cache, so that a page served elsewhere later does not believe it has a hall.
void RouteSiteInfo(httplib::Server& server) {
    server.Get("/hall.json", [](const httplib::Request&, httplib::Response& res) {
        res.set_header("Cache-Control", "no-store");
        res.set_content(nlohmann::json{{"hall", true}, {"version", ORVANTA_VERSION}}.dump(), "application/json");
    });
}

}  // namespace orvanta::hall
