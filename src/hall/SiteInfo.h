#pragma once
// What the page asks of its own origin to find out whether a hall serves it: GET /hall.json.
// The site itself ships a hall.json saying there is none, which a static host answers; the
// hall answers this in its place.

#include "hall/HttpMessage.h"

namespace orvanta::hall {

HttpResponse SiteInfoResponse();

}  // namespace orvanta::hall
