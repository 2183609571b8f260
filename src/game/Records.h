#pragma once
// The plain records of the game: the shared sprite state `object`, the five kinds of
// listed things, and the cells of the playfield. No base classes, no virtual operations.

#include <cstdint>
#include <string>

namespace orvanta {

// Fields in declaration order; every instance starts with numbers 0 and texts empty.
struct object {
    double X = 0, Y = 0;
    std::int32_t StepX = 0, StepY = 0, Col = 0, Row = 0, Pick = 0, Width = 0, Height = 0, Count = 0,
                 Cell = 0, DirCode = 0, Timer = 0, PresenceTimer = 0, PowerTimer = 0, SpriteRow = 0,
                 FireCount = 0, Frame = 0, FrameCount = 0;
    double DistX = 0, DistY = 0, RatioX = 0, RatioY = 0, Speed = 0, AnimTimer = 0, ClimbTimer = 0;
    std::uint8_t Present = 0, Moving = 0, Active = 0, Airborne = 0, SideJump = 0, SetUp = 0, Dying = 0;
    std::string Dir, VertDir, Facing;
};

struct Monsters {
    std::int32_t Col = 0, Row = 0, Cell = 0, WalkTimer = 0, ClimbTimer = 0, Choice = 0, Frame = 0;
    double X = 0, Y = 0, Speed = 0;
    bool Moving = false, Trapped = false, Dead = false, FlightStarted = false, Airborne = false;
    std::string Dir, Facing;
};

// The fields of Monsters in the same order, with FireRoll after Choice.
struct MonstersKiller {
    std::int32_t Col = 0, Row = 0, Cell = 0, WalkTimer = 0, ClimbTimer = 0, Choice = 0, FireRoll = 0, Frame = 0;
    double X = 0, Y = 0, Speed = 0;
    bool Moving = false, Trapped = false, Dead = false, FlightStarted = false, Airborne = false;
    std::string Dir, Facing;
};

struct Bubbles {
    double X = 0, Y = 0, DirX = 0, DirY = 0, FlightTimer = 0, Speed = 0;
    std::string Dir;
};

struct Bonuses {
    std::int32_t Col = 0, Row = 0, Cell = 0, Kind = 0;
    double X = 0, Y = 0, Speed = 0;
    bool Alive = false, KindChosen = false;
};

struct Bullets {
    std::int32_t Col = 0, Row = 0, Cell = 0;
    double X = 0, Y = 0, Speed = 0;
    std::string Dir;
};

struct Tile {
    std::int16_t X = 0, Y = 0, Wall = 0;
};

// One piece of the water stream; DirCode 1 left, 2 right, 4 down.
struct WaterSegment {
    std::int16_t Col = 0, Row = 0, DirCode = 0;
};

}  // namespace orvanta
