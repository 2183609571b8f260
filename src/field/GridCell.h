#pragma once
// The grid cell of a moving thing, taken once at the start of its update and used for every
// wall and contact test of that frame.

#include <cmath>

#include "game/Constants.h"

namespace orvanta {

// Screen position of a cell's left and top edges, also for cells outside the field.
inline int CellLeft(int col) { return FieldLeft + col * CellSize; }
inline int CellTop(int row) { return FieldTop + row * CellSize; }

struct GridCell {
    int Col = 0, Row = 0, Cell = 0;
};

// Column at x + width / 2 (whole-pixel half; 0 takes the left edge), row at the top edge.
// Both drop their fraction toward zero, so a thing just above the field still reads row 0.
inline GridCell GridCellOf(double x, double y, int width) {
    const int col = static_cast<int>(std::trunc((x - FieldLeft + width / 2) / CellSize));
    const int row = static_cast<int>(std::trunc((y - FieldTop) / CellSize));
    return {col, row, row * FieldCols + col};
}

// Writes the cell into any record with Col, Row and Cell fields (the sprite records, the
// monsters and killers, bonuses, bullets) and returns it.
template <typename Record>
GridCell StoreGridCell(Record& record, double x, double y, int width) {
    const GridCell c = GridCellOf(x, y, width);
    record.Col = c.Col;
    record.Row = c.Row;
    record.Cell = c.Cell;
    return c;
}

}  // namespace orvanta
