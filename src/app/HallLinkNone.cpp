// The page sends its games itself (through the exports): its program links no HTTP client.

#include "app/HallLink.h"

namespace orvanta {

std::unique_ptr<HallLink> ConnectHall(const std::string&, const std::string&, const Game&) { return nullptr; }

}  // namespace orvanta
