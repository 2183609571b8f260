#pragma once
// Writes a canvas as a PNG with an alpha channel, for the desktop's icon themes. The image
// data is stored uncompressed inside the zlib stream, so the writer needs no library.

#include <cstdint>
#include <vector>

#include "Canvas.h"

namespace assetgen {

std::vector<std::uint8_t> EncodePng(const Canvas& canvas);

}  // namespace assetgen
