// SiteInfoResponse served by cpp-httplib's server, until the hall's own server routes it.

#include <httplib.h>

#include "hall/SiteInfo.h"

namespace orvanta::hall {

void RouteSiteInfo(httplib::Server& server) {
    // Ahead of the site's files, which cpp-httplib serves before any route: the site has a
    // hall.json of its own, saying to static hosts' visitors that there is no hall.
    server.set_pre_routing_handler([](const httplib::Request& req, httplib::Response& res) {
        if (req.path != "/hall.json" || (req.method != "GET" && req.method != "HEAD"))
            return httplib::Server::HandlerResponse::Unhandled;
        const auto answer = SiteInfoResponse();
        for (const auto& [name, value] : answer.Headers)
            if (name != "Content-Type") res.set_header(name, value);
        res.set_content(answer.Body, FieldOf(answer.Headers, "Content-Type").value_or("application/json"));
        return httplib::Server::HandlerResponse::Handled;
    });
}

}  // namespace orvanta::hall
