#include "DragonReachability.h"

#include <cstdint>
#include <stdexcept>
#include <vector>

namespace orvanta::test {

namespace {

constexpr int Speed = 2;

bool IsWall(const LevelMap& map, int cell) {
    return cell >= 0 && cell < FieldCells && map[static_cast<std::size_t>(cell)] == 1;
}

// Grid position taken once at the start of a frame, with the screen position of its cell: the
// tile table's entry at Cell, or where the grid would put the cell when Cell is off the table
// (while the dragon wraps).
struct GridPosition {
    int Col;
    int Row;
    int Cell;
    int CellX;
    int CellY;
};

// C++ integer division truncates toward zero, as the game's trunc does.
GridPosition PositionOf(const DragonMotion& dragon) {
    const int col = (dragon.X - FieldLeft + CellSize / 2) / CellSize;
    const int row = (dragon.Y - FieldTop) / CellSize;
    const int cell = row * FieldCols + col;
    const bool inTable = cell >= 0 && cell < FieldCells;
    const int tableCol = inTable ? cell % FieldCols : col;
    const int tableRow = inTable ? cell / FieldCols : row;
    return {col, row, cell, tableCol * CellSize + FieldLeft, tableRow * CellSize + FieldTop};
}

}  // namespace

DragonMotion StepDragonMotion(const LevelMap& map, DragonMotion d, HeldKeys keys) {
    const bool left = keys == HeldKeys::Left || keys == HeldKeys::LeftUp;
    const bool right = keys == HeldKeys::Right || keys == HeldKeys::RightUp;
    const bool up = keys == HeldKeys::Up || keys == HeldKeys::LeftUp || keys == HeldKeys::RightUp;

    const GridPosition at = PositionOf(d);
    const auto isFree = [&](int offset) { return !IsWall(map, at.Cell + offset); };
    const int above = -FieldCols;
    const int below = FieldCols;

    // Walking: stops flush with a wall.
    if (!d.Airborne && !d.SideJump) {
        int step = 0;
        if (left && (isFree(-1) || at.CellX < d.X)) step = -Speed;
        if (right && (isFree(+1) || at.CellX > d.X)) step = +Speed;
        d.X += step;
    }

    // Steering in the air; the body also overlaps the row below unless it is on a row top.
    if ((d.Airborne || d.SideJump) && at.Col > 0 && at.Row < FieldRows - 1) {
        int step = 0;
        if (left && (isFree(-1) || at.CellX < d.X || isFree(below - 1))) step = -Speed;
        if (right && (isFree(+1) || isFree(below + 1) || at.CellX > d.X)) step = +Speed;
        d.X += step;
    }

    // Jumping.
    const bool mayJump = at.Row > 1 && at.Col > 0 && at.Col < FieldCols;
    if (up && !left && !right && mayJump && !d.Airborne && !(!isFree(above) && !isFree(2 * above))) {
        d.Airborne = true;
        d.Rising = true;
    }
    if (left && up && mayJump && isFree(-1) && isFree(above - 1) && !d.Airborne) {
        d.SideJump = true;
        d.Rising = true;
    }
    if (right && up && mayJump && isFree(+1) && isFree(above + 1) && !d.Airborne) {
        d.SideJump = true;
        d.Rising = true;
    }

    // Rising and falling; a landing needs the feet exactly on a row top over a wall.
    if (d.Airborne || d.SideJump) {
        if (d.ClimbTimer < ClimbSteps && d.Rising) {
            d.Y -= Speed;
            d.ClimbTimer += 1;
        }
        if (d.ClimbTimer >= ClimbSteps && d.Rising) d.Rising = false;
        if (!d.Rising) {
            if (isFree(below) || at.CellY < d.Y) d.Y += Speed;
            if (!isFree(below) && d.Y - at.CellY <= Speed) {
                d.Y = at.CellY;
                d.Airborne = false;
                d.SideJump = false;
                d.ClimbTimer = 0;
            }
        }
    }

    // Walking off a ledge.
    if (isFree(below) && !d.Airborne && !d.SideJump) {
        d.Airborne = true;
        d.Rising = false;
    }

    // Out through a bottom gap, back in at the top.
    if (at.Row > FieldRows) d.Y = 0;
    return d;
}

CellSet StandableCells(const LevelMap& map) {
    CellSet cells;
    for (int row = 1; row < FieldRows - 1; ++row)
        for (int col = 0; col < FieldCols; ++col) {
            const int cell = row * FieldCols + col;
            if (!IsWall(map, cell) && IsWall(map, cell + FieldCols)) cells.set(static_cast<std::size_t>(cell));
        }
    return cells;
}

namespace {

bool OnField(const GridPosition& at) { return at.Col >= 0 && at.Col < FieldCols && at.Row >= 0 && at.Row < FieldRows; }

bool IsStanding(const LevelMap& map, const DragonMotion& dragon, const GridPosition& at) {
    return !dragon.Airborne && !dragon.SideJump && IsWall(map, at.Cell + FieldCols);
}

// Every state the search meets packs into 24 bits, so a flat table of 2 MB of bits marks the
// ones seen. Two facts of the movement make that possible: while rising, Y is the take-off row's
// top less 2 per climbing step, and otherwise ClimbTimer is 0 (no jump since landing) or 50.
// X is even and stays within a few screens of the field even after the oddest wraps. A state
// outside this space would mean the model is broken, so it throws.
constexpr int PackedBits = 24;

std::uint32_t Pack(const DragonMotion& d) {
    const auto broken = [] { return std::logic_error("dragon state outside the searched space"); };
    const int x = (d.X + 1024) / 2;
    if (d.X % 2 != 0 || x < 0 || x >= 2048) throw broken();
    std::uint32_t motion = 0;
    if (d.Rising) {
        const int takeOff = d.Y + Speed * d.ClimbTimer - FieldTop;
        if (takeOff % CellSize != 0 || takeOff < 0 || takeOff / CellSize >= 16 || d.ClimbTimer < 0 ||
            d.ClimbTimer >= ClimbSteps)
            throw broken();
        motion = static_cast<std::uint32_t>(takeOff / CellSize << 6 | d.ClimbTimer);
    } else {
        if (d.Y % 2 != 0 || d.Y < 0 || d.Y >= 1024 || (d.ClimbTimer != 0 && d.ClimbTimer != ClimbSteps)) throw broken();
        motion = static_cast<std::uint32_t>(d.Y / 2 << 1 | (d.ClimbTimer == ClimbSteps ? 1 : 0));
    }
    const std::uint32_t flags = (d.Airborne ? 4u : 0u) | (d.SideJump ? 2u : 0u) | (d.Rising ? 1u : 0u);
    return static_cast<std::uint32_t>(x) << 13 | flags << 10 | motion;
}

// One bit per packed state.
class SeenStates {
public:
    // True when the state had not been seen yet.
    bool Insert(const DragonMotion& dragon) {
        const std::uint32_t key = Pack(dragon);
        std::uint64_t& word = bits_[key / 64];
        const std::uint64_t bit = std::uint64_t{1} << (key % 64);
        if (word & bit) return false;
        word |= bit;
        return true;
    }

private:
    std::vector<std::uint64_t> bits_ = std::vector<std::uint64_t>((1u << PackedBits) / 64, 0);
};

}  // namespace

DragonReach SearchDragonReach(const LevelMap& map) {
    DragonReach reach;
    SeenStates seen;
    std::vector<DragonMotion> pending{DragonMotion{}};
    seen.Insert(pending.back());
    while (!pending.empty()) {
        const DragonMotion dragon = pending.back();
        pending.pop_back();
        if (const GridPosition at = PositionOf(dragon); OnField(at)) {
            reach.Entered.set(static_cast<std::size_t>(at.Cell));
            if (IsStanding(map, dragon, at)) reach.Standing.set(static_cast<std::size_t>(at.Cell));
        }
        for (const HeldKeys keys : AllHeldKeys) {
            // Up is read only to start a jump, and no jump starts while Airborne is set.
            if (dragon.Airborne && keys != HeldKeys::None && keys != HeldKeys::Left && keys != HeldKeys::Right)
                continue;
            const DragonMotion next = StepDragonMotion(map, dragon, keys);
            if (seen.Insert(next)) pending.push_back(next);
        }
    }
    return reach;
}

}  // namespace orvanta::test
