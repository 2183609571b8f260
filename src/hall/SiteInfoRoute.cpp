// SiteInfoResponse served by cpp-httplib's server, until the hall's own server routes it.

#include <httplib.h>

#include "hall/SiteInfo.h"

namespace orvanta::hall {

void RouteSiteInfo(httplib::Server& server) {
    server.Get("/hall.json", [](const httplib::Request&, httplib::Response& res) {
        const auto answer = SiteInfoResponse();
        for (const auto& [name, value] : answer.Headers)
            if (name != "Content-Type") res.set_header(name, value);
        res.set_content(answer.Body, FieldOf(answer.Headers, "Content-Type").value_or("application/json"));
    });
}

}  // namespace orvanta::hall
