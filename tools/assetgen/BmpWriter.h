#pragma once
// Writes a canvas as an uncompressed 24-bit Windows bitmap.

#include <cstdint>
#include <filesystem>
#include <vector>

#include "Canvas.h"

namespace assetgen {

// The colour the game treats as transparent in a picture, if any.
enum class ColourKey { None, Black, Grey };

inline constexpr Rgb GreyKeyColour{128, 128, 128};

// Transparent pixels become the key colour (black without a key); an opaque pixel that would
// show as the key on a 16-bit display is nudged off it.
std::vector<std::uint8_t> EncodeBmp(const Canvas& canvas, ColourKey key);
void WriteBmp(const std::filesystem::path& path, const Canvas& canvas, ColourKey key);

}  // namespace assetgen
