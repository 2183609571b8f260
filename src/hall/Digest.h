#pragma once
// SHA-256 and base64, for submissions' identities and their files.

#include <optional>
#include <string>
#include <string_view>

#include "app/Base64.h"

namespace orvanta::hall {

// Lower-case hex.
std::string Sha256Hex(std::string_view bytes);

using orvanta::Base64Decode;
using orvanta::Base64Encode;

}  // namespace orvanta::hall
