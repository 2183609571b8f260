#include <algorithm>
#include <cstdint>

#include "enemies/PowerEffects.h"
#include "field/Tiles.h"
#include "game/Game.h"

namespace orvanta {

namespace {

constexpr int WaterStepFrames = 5;

enum Flow : std::int16_t { FlowLeft = 1, FlowRight = 2, FlowDown = 4 };

std::int16_t RandomSideways(Game& g) { return g.Rand.Next() % 2 == 0 ? FlowLeft : FlowRight; }

// Every segment starts on the item's cell, each with a sideways flow of its own.
void SetUpStream(Game& g) {
    g.PowerItem.SetUp = 1;
    for (WaterSegment& s : g.WaterStream) {
        s.Col = static_cast<std::int16_t>(g.PowerItem.Col);
        s.Row = static_cast<std::int16_t>(g.PowerItem.Row);
        s.DirCode = RandomSideways(g);
    }
}

// The head falls wherever the cell it flows on is free, and turns only when it lands; the other
// segments follow one step behind each other.
void AdvanceStream(Game& g) {
    auto& stream = g.WaterStream;
    object& head = g.WaterHead;
    head.Col = stream[0].Col;
    head.Row = stream[0].Row;
    head.DirCode = stream[0].DirCode;

    const WaterSegment& tail = stream[SegmentCount - 1];
    if (tail.Col < 1 || tail.Col > FieldCols || tail.Row < 1 || tail.Row > FieldRows) {
        EndPower(g);
        g.PowerItem.PowerTimer = 0;
    }

    if (!IsWall(g.TileTable, head.Row * FieldCols + head.Col))
        head.DirCode = FlowDown;
    else if (head.DirCode == FlowDown)
        head.DirCode = RandomSideways(g);

    switch (head.DirCode) {
        case FlowLeft: --head.Col; break;
        case FlowRight: ++head.Col; break;
        case FlowDown: ++head.Row; break;
    }

    stream[0] = {static_cast<std::int16_t>(head.Col), static_cast<std::int16_t>(head.Row),
                 static_cast<std::int16_t>(head.DirCode)};
    // Segment 6 into 7, 5 into 6, ..., 0 into 1: segment 1 repeats the new head.
    std::copy_backward(stream.begin(), stream.end() - 1, stream.end());
}

}  // namespace

void RunWater(Game& g) {
    object& item = g.PowerItem;
    if (!item.SetUp) SetUpStream(g);
    g.Sounds.Water.PlaySample();
    // During a water power the item's Timer paces the stream.
    if (item.Timer == WaterStepFrames) {
        AdvanceStream(g);
        item.Timer = 0;
    } else {
        ++item.Timer;
    }
    // A segment is drawn one row above the cell it flows on.
    for (const WaterSegment& s : g.WaterStream)
        g.BackBuffer().Blit(g.Pictures.Powers, s.Col * CellSize, s.Row * CellSize, {0, 0, CellSize, CellSize});
}

}  // namespace orvanta
