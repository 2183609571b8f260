#pragma once
// A scratch copy of the game's folder for one test: a game given its Files() reads and writes
// the copy's data files.

#include "Harness.h"
#include "game/GameFiles.h"

namespace orvanta::test {

class InGameFolder {
public:
    const DataDir& Dir() const { return dir_; }
    GameFiles Files() const { return {dir_.Path().string(), ""}; }

private:
    DataDir dir_;
};

}  // namespace orvanta::test
