#pragma once
// Our glyph shapes for the characters the game's bitmap fonts can show: 5 by 9 pixels each.

#include <string_view>

namespace assetgen {

// The glyph order of both font pictures; the last character is a space.
inline constexpr std::string_view FontAlphabet = "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789:-.,%()$! ";

inline constexpr int GlyphColumns = 5;
inline constexpr int GlyphRows = 9;

// True where the glyph of c is inked; characters without a glyph are blank.
bool GlyphInk(char c, int x, int y);

}  // namespace assetgen
