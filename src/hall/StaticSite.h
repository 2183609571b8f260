#pragma once
// The site's files as the hall answers them: the type, the build's brotli or gzip copy the
// client takes, validators and 304s, one byte range, and nothing from outside the site's folder.
// Serve is called from many threads at once.

#include <string>

#include "hall/HttpMessage.h"
#include "hall/SiteFileCache.h"

namespace orvanta::hall {

class StaticSite {
public:
    explicit StaticSite(const std::string& root);
    HttpResponse Serve(const HttpRequest& request) const;

private:
    SiteFileCache files_;
};

}  // namespace orvanta::hall
