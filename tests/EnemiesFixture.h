#pragma once
// A hand-made playfield for the enemy and item tests: walls drawn as text, a level started as
// the game starts it but without enemies, the dragon placed by hand, and the draws and sounds
// recorded.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "FieldDrawing.h"
#include "game/Game.h"
#include "kit/NdxSurface.h"
#include "play/Playfield.h"

namespace orvanta::test {

// Top-left corner of a playfield cell on the screen.
inline double CellX(int col) { return col * 40.0; }
inline double CellY(int row) { return 40.0 + row * 40.0; }

class EnemyField : public ::testing::Test {
protected:
    EnemyField() {
        SetWalls(FirstLevelWalls);
        SetLevel(1);
        g.BackBuffer().DrawLog = &draws;
    }

    void SetWalls(const std::vector<std::string>& rows) { DrawTileTable(g.TileTable, rows); }

    // The level started as the game starts it, then emptied of its enemies, with the dragon
    // above the field, out of every enemy's and item's way unless a test moves it.
    void SetLevel(int level) {
        g.Level = level;
        ResetLevel(g);
        g.MonsterList.Clear();
        g.KillerList.Clear();
        PlaceDragon(CellX(0), CellY(-3));
    }

    // The dragon at a picture position, with the cell its own update would give it.
    void PlaceDragon(double x, double y) {
        g.Dragon.X = x;
        g.Dragon.Y = y;
        g.Dragon.Col = static_cast<int>((x + 20) / 40);
        g.Dragon.Row = static_cast<int>((y - 40) / 40);
        g.Dragon.Cell = g.Dragon.Row * FieldCols + g.Dragon.Col;
    }

    // A monster standing on the floor of its cell, in the middle of a decision.
    template <typename Enemy = Monsters>
    static Enemy Standing(double x, double y, int choice, Direction dir = Direction::Left) {
        Enemy e;
        e.X = x;
        e.Y = y;
        e.Speed = 2.0;
        e.Choice = choice;
        e.WalkTimer = 1;
        e.Dir = std::move(dir);
        e.Facing = Direction::Left;
        return e;
    }

    std::vector<std::string>& Sounds() { return g.SoundDevice.PlayLog; }

    // The draws of one picture, in order.
    std::vector<NDX_DrawRecord> DrawsOf(const std::string& picture) const {
        std::vector<NDX_DrawRecord> out;
        for (const auto& d : draws)
            if (d.Picture == picture) out.push_back(d);
        return out;
    }

    Game g;
    std::vector<NDX_DrawRecord> draws;
};

// How many numbers the game drew since a generator state.
inline int DrawsSince(std::uint32_t state, const Game& g) {
    Random copy;
    copy.SetState(state);
    for (int n = 0; n <= 10000; ++n) {
        if (copy.State() == g.Rand.State()) return n;
        copy.Next();
    }
    return -1;
}

}  // namespace orvanta::test
