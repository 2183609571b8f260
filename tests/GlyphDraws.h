#pragma once
// Reads back what the large font drew: every draw from images/font.bmp turned into its
// character by the glyph's source rectangle, with the glyph row it came from.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "game/Constants.h"
#include "kit/NdxSurface.h"
#include "text/BitmapFont.h"

namespace orvanta::test {

struct DrawnGlyph {
    char Char;     // '?' for a source rectangle that is no glyph
    int GlyphRow;  // 0 the first row, 1 the dimmed second row
    int X, Y;
};

inline std::vector<DrawnGlyph> LargeGlyphs(const std::vector<NDX_DrawRecord>& log) {
    std::vector<DrawnGlyph> glyphs;
    for (const auto& d : log) {
        if (d.Picture != "images/font.bmp") continue;
        DrawnGlyph glyph{'?', -1, d.Target.Left, d.Target.Top};
        for (int row : {0, 1})
            for (char c : FontAlphabet)
                if (GlyphSource(GlyphIndex(c), LargeGlyphWidth, LargeGlyphHeight, row) == d.Source) {
                    glyph.Char = c;
                    glyph.GlyphRow = row;
                }
        glyphs.push_back(glyph);
    }
    return glyphs;
}

// The characters whose glyphs stand with their top at y, in drawing order.
inline std::string TextAtY(const std::vector<DrawnGlyph>& glyphs, int y) {
    std::string text;
    for (const auto& g : glyphs)
        if (g.Y == y) text += g.Char;
    return text;
}

// The draws of a state-file frame written with --draws.
inline std::vector<NDX_DrawRecord> DrawsOfFrame(const nlohmann::json& frame) {
    std::vector<NDX_DrawRecord> log;
    for (const auto& d : frame.at("draws"))
        log.push_back({d[0].get<std::string>(), {d[1], d[2], d[3], d[4]}, {d[5], d[6], d[7], d[8]}});
    return log;
}

}  // namespace orvanta::test
