#include "hall/SiteInfo.h"

#include <nlohmann/json.hpp>

namespace orvanta::hall {

// Checked with the hall on every use (no-cache), so that a page later served by a static host
// from the same address never believes a cached answer that a hall is there.
HttpResponse SiteInfoResponse() {
    HttpResponse response;
    response.Set("Content-Type", "application/json");
    response.Set("Cache-Control", "no-cache");
    response.Body = nlohmann::json{{"hall", true}, {"version", ORVANTA_VERSION}}.dump();
    return response;
}

}  // namespace orvanta::hall
