#pragma once
// The web version's files, served from a folder.

#include <string>

#include "hall/HttpMessage.h"

namespace orvanta::hall {

class StaticSite {
public:
    explicit StaticSite(std::string root) : root_(std::move(root)) {}
    HttpResponse Serve(const HttpRequest& request) const;

private:
    std::string root_;
};

}  // namespace orvanta::hall
