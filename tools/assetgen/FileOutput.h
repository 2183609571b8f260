#pragma once
// Whole-file output for the generator: a file is either the old one or the complete new one,
// never a half-written mix, even if the build is interrupted.

#include <cstdint>
#include <filesystem>
#include <vector>

namespace assetgen {

using Bytes = std::vector<std::uint8_t>;

// Writes the bytes to a temporary file beside target, then renames it over target.
// Throws std::runtime_error when the file cannot be written.
void WriteFileAtomically(const std::filesystem::path& target, const Bytes& bytes);

// The same, but leaves an existing target alone (player progress and scores survive rebuilds).
void WriteFileIfMissing(const std::filesystem::path& target, const Bytes& bytes);

}  // namespace assetgen
