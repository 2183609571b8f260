#pragma once
// The plain records of the game: the shared sprite state `object`, the five kinds of
// listed things, and the cells of the playfield. No base classes, no virtual operations. A
// new field goes into its record's list in app/StateFields.h (a test checks).

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta {

// Which way a thing moves or faces; None until it is given one.
enum class Direction : std::uint8_t { None, Left, Right, Up, Down };

// As the state file writes it: "left", "right", "up", "down", and "" for none.
constexpr std::string_view DirectionName(Direction d) {
    switch (d) {
        case Direction::Left: return "left";
        case Direction::Right: return "right";
        case Direction::Up: return "up";
        case Direction::Down: return "down";
        case Direction::None: break;
    }
    return "";
}

// Fields in declaration order; every instance starts with numbers 0 and no direction.
struct object {
    double X = 0, Y = 0;
    std::int32_t StepX = 0, StepY = 0, Col = 0, Row = 0, Pick = 0, Width = 0, Height = 0, Count = 0, Cell = 0,
                 DirCode = 0, Timer = 0, PresenceTimer = 0, PowerTimer = 0, SpriteRow = 0, FireCount = 0, Frame = 0,
                 FrameCount = 0;
    double DistX = 0, DistY = 0, RatioX = 0, RatioY = 0, Speed = 0, AnimTimer = 0, ClimbTimer = 0;
    std::uint8_t Present = 0, Moving = 0, Active = 0, Airborne = 0, SideJump = 0, SetUp = 0, Dying = 0;
    Direction Dir = Direction::None, VertDir = Direction::None, Facing = Direction::None;
};

struct Monsters {
    std::int32_t Col = 0, Row = 0, Cell = 0, WalkTimer = 0, ClimbTimer = 0, Choice = 0, Frame = 0;
    double X = 0, Y = 0, Speed = 0;
    bool Moving = false, Trapped = false, Dead = false, FlightStarted = false, Airborne = false;
    Direction Dir = Direction::None, Facing = Direction::None;
};

// The fields of Monsters in the same order, with FireRoll after Choice.
struct MonstersKiller {
    std::int32_t Col = 0, Row = 0, Cell = 0, WalkTimer = 0, ClimbTimer = 0, Choice = 0, FireRoll = 0, Frame = 0;
    double X = 0, Y = 0, Speed = 0;
    bool Moving = false, Trapped = false, Dead = false, FlightStarted = false, Airborne = false;
    Direction Dir = Direction::None, Facing = Direction::None;
};

struct Bubbles {
    double X = 0, Y = 0, DirX = 0, DirY = 0, FlightTimer = 0, Speed = 0;
    Direction Dir = Direction::None;
};

struct Bonuses {
    std::int32_t Col = 0, Row = 0, Cell = 0, Kind = 0;
    double X = 0, Y = 0, Speed = 0;
    bool Alive = false, KindChosen = false;
};

struct Bullets {
    std::int32_t Col = 0, Row = 0, Cell = 0;
    double X = 0, Y = 0, Speed = 0;
    Direction Dir = Direction::None;
};

struct Tile {
    std::int16_t X = 0, Y = 0, Wall = 0;
};

// One piece of the water stream; DirCode 1 left, 2 right, 4 down.
struct WaterSegment {
    std::int16_t Col = 0, Row = 0, DirCode = 0;
};

}  // namespace orvanta
