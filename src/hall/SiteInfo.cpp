#include "hall/SiteInfo.h"

#include <nlohmann/json.hpp>

namespace orvanta::hall {

// Never kept by a cache, so that a page served elsewhere later does not believe it has a hall.
HttpResponse SiteInfoResponse() {
    HttpResponse r;
    r.Set("Content-Type", "application/json");
    r.Set("Cache-Control", "no-store");
    r.Body = nlohmann::json{{"hall", true}, {"version", ORVANTA_VERSION}}.dump();
    return r;
}

}  // namespace orvanta::hall
