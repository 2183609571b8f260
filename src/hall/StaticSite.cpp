#include "hall/StaticSite.h"

#include <fstream>
#include <sstream>

namespace orvanta::hall {

HttpResponse StaticSite::Serve(const HttpRequest& request) const {
    HttpResponse r;
    std::string path = request.Path == "/" ? "/index.html" : request.Path;
    if (path.find("..") != std::string::npos) {
        r.Status = 404;
        return r;
    }
    std::ifstream in(root_ + path, std::ios::binary);
    if (!in) {
        r.Status = 404;
        r.Set("Content-Type", "application/json");
        r.Body = "{\"error\":\"no such page\"}";
        return r;
    }
    std::ostringstream bytes;
    bytes << in.rdbuf();
    r.Body = bytes.str();
    const auto dot = path.rfind('.');
    const std::string ext = dot == std::string::npos ? "" : path.substr(dot + 1);
    r.Set("Content-Type", ext == "html"   ? "text/html"
                          : ext == "js"   ? "text/javascript"
                          : ext == "wasm" ? "application/wasm"
                                          : "application/octet-stream");
    return r;
}

}  // namespace orvanta::hall
