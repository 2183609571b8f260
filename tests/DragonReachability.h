#pragma once
// A stand-alone model of the dragon's walking, jumping and falling, and a search over every
// state it can reach on a map. Used to prove that each level lets the dragon stand everywhere
// something can stand.

#include <array>
#include <bitset>

#include "field/LevelMaps.h"

namespace orvanta::test {

using CellSet = std::bitset<FieldCells>;

enum class HeldKeys { None, Left, Right, Up, LeftUp, RightUp };
inline constexpr std::array<HeldKeys, 6> AllHeldKeys = {HeldKeys::None, HeldKeys::Left,   HeldKeys::Right,
                                                        HeldKeys::Up,   HeldKeys::LeftUp, HeldKeys::RightUp};

// The dragon's fields that its movement reads and writes. Every move is 2 pixels and every
// landing snaps to a row top, so whole even pixels hold the positions exactly.
struct DragonMotion {
    int X = 40;
    int Y = 520;
    bool Airborne = false;
    bool SideJump = false;
    bool Rising = false;  // VertDir Direction::Up; Direction::Down otherwise
    int ClimbTimer = 0;

    bool operator==(const DragonMotion&) const = default;
};

// One frame of the dragon's movement with the given keys held.
DragonMotion StepDragonMotion(const LevelMap& map, DragonMotion dragon, HeldKeys keys);

// Free cells of rows 1..12 with a wall directly below: everywhere something can come to stand.
CellSet StandableCells(const LevelMap& map);

struct DragonReach {
    CellSet Standing;  // cells the dragon can come to stand in
    CellSet Entered;   // field cells its grid position can take, in the air or not
};

// Everything the dragon can reach from the level start, trying every held-key combination in
// every frame.
DragonReach SearchDragonReach(const LevelMap& map);

}  // namespace orvanta::test
