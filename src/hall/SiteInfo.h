#pragma once
// What the page asks of its own origin to find out whether a hall serves it: GET /hall.json.

#include "hall/HttpMessage.h"

namespace orvanta::hall {

HttpResponse SiteInfoResponse();

}  // namespace orvanta::hall
