#pragma once
// Drawing the things that move: a picture cut from a sheet of equal cells, drawn where the
// thing stands.

#include <cmath>

#include "kit/NdxSurface.h"

namespace orvanta {

// Things move in fractions of a pixel and are drawn at the whole pixel toward zero.
inline int WholePixel(double v) { return static_cast<int>(std::trunc(v)); }

inline NDX_Rect SheetCell(int column, int row, int cellWidth, int cellHeight) {
    return {column * cellWidth, row * cellHeight, (column + 1) * cellWidth, (row + 1) * cellHeight};
}

// The cell of a sheet laid out in the Width x Height of a record (the dragon, an enemy kind).
template <typename Record>
NDX_Rect SheetCell(const Record& sized, int column, int row) {
    return SheetCell(column, row, sized.Width, sized.Height);
}

inline void DrawSprite(NDX_Surface& target, const NDX_Surface& sheet, double x, double y, NDX_Rect source) {
    target.Blit(sheet, WholePixel(x), WholePixel(y), source);
}

}  // namespace orvanta
