#pragma once
// A game in play on a hand-drawn field, without enemies: the dragon at its start, and the
// real play block run frame by frame.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "FieldDrawing.h"
#include "app/FrameDriver.h"
#include "game/Game.h"
#include "game/InputLock.h"
#include "kit/NdxSurface.h"
#include "play/PlayBlock.h"
#include "play/Playfield.h"

namespace orvanta::test {

class PlayFixture : public ::testing::Test {
protected:
    PlayFixture() {
        g.IntroActive = 0;
        g.GameActive = 1;
        ResetLevel(g);
        g.MonsterList.Clear();
        g.KillerList.Clear();
        DrawField(OpenBox);
    }

    void DrawField(const std::vector<std::string>& rows) { DrawTileTable(g.TileTable, rows); }

    void SetWall(int col, int row, bool wall = true) {
        g.TileTable[static_cast<std::size_t>(row * FieldCols + col)].Wall = wall ? 1 : 0;
    }

    void PlaceDragon(double x, double y) {
        g.Dragon.X = x;
        g.Dragon.Y = y;
    }

    void Hold(int key, bool down = true) { g.Input.SetKey(key, down); }

    // Frames of play as RunFrame runs them: the keys polled, then the play block.
    void Step(int frames = 1) {
        for (int i = 0; i < frames; ++i) {
            g.Input.PollInput();
            PlayBlock(g);
        }
    }

    // Draws of one picture in the last frame run through StepLogged.
    std::vector<NDX_DrawRecord> DrawsOf(const NDX_Surface& picture) const {
        std::vector<NDX_DrawRecord> found;
        for (const auto& d : drawLog)
            if (d.Picture == picture.Name()) found.push_back(d);
        return found;
    }

    void StepLogged() {
        drawLog.clear();
        g.BackBuffer().DrawLog = &drawLog;
        Step();
        g.BackBuffer().DrawLog = nullptr;
    }

    Game g;
    std::vector<NDX_DrawRecord> drawLog;
};

}  // namespace orvanta::test
