#pragma once
// Base64 for the player's files as a recording's head and the hall carry them.

#include <optional>
#include <string>
#include <string_view>

namespace orvanta {

std::string Base64Encode(std::string_view bytes);
// Standard alphabet, padding required where the length needs it; whitespace is not allowed.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace orvanta
