#pragma once
// SHA-256 and base64, for submissions' identities and their files.

#include <optional>
#include <string>
#include <string_view>

namespace orvanta::hall {

// Lower-case hex.
std::string Sha256Hex(std::string_view bytes);

std::string Base64Encode(std::string_view bytes);
// Standard alphabet, padding required where the length needs it; whitespace is not allowed.
std::optional<std::string> Base64Decode(std::string_view text);

}  // namespace orvanta::hall
