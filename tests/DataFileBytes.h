#pragma once
// Data files as bytes, for tests that prepare or check the game's files: lines ended by CR LF,
// and the score file's scrambled entries.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/GameCodes.h"

namespace orvanta::test {

// The whole file; empty when it cannot be read.
inline std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The lines as the game writes a data file.
inline std::string CrLfLines(const std::vector<std::string>& lines) {
    std::string bytes;
    for (const auto& line : lines) bytes += line + "\r\n";
    return bytes;
}

// A score entry scrambled as scores.sco holds it, or a held one made plain again: the
// scrambling undoes itself.
inline std::string Scrambled(std::string entry) {
    for (char& c : entry) c = static_cast<char>(static_cast<std::uint8_t>(c) ^ ScoreKey);
    return entry;
}

// Plain score entries as the game writes scores.sco.
inline std::string ScoreFileBytes(const std::vector<std::string>& entries, const std::string& lineEnd = "\r\n") {
    std::string bytes;
    for (const auto& entry : entries) bytes += Scrambled(entry) + lineEnd;
    return bytes;
}

}  // namespace orvanta::test
