#pragma once
// System-font texts drawn ahead of time into a file, for a platform that has no font renderer
// of the desktop's kind (the browser): the same pixels, looked up by text and colour.

#include <string>
#include <string_view>
#include <vector>

#include "kit/NdxText.h"

namespace orvanta {

// The file that holds them, in the data folder.
inline constexpr const char* BakedTextsFile = "fonts/system-texts.bin";

std::string EncodeBakedTexts(int pointSize, const std::vector<NDX_TextRenderer::Rendered>& texts);
// False for a file that is not one or is cut short.
bool DecodeBakedTexts(std::string_view file, int& pointSize, std::vector<NDX_TextRenderer::Rendered>& texts);

}  // namespace orvanta
