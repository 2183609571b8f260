#include "play/Bubbles.h"

#include <vector>

#include "field/GridCell.h"
#include "field/Sprite.h"
#include "game/Game.h"
#include "kit/ThreadLocal.h"

namespace orvanta {

namespace {

constexpr double BubbleFlightFrames = 50;
constexpr double FloatSpeed = 0.5;

bool Floating(const Bubbles& b) { return b.Dir == Direction::Up; }

void Burst(Game& g, const Bubbles& b) {
    g.BubbleList.Remove(&b);
    g.Sounds.BubbleBurst.PlaySample();
}

void FlyOrFloat(Game& g, Bubbles& b) {
    if (b.FlightTimer < BubbleFlightFrames && !Floating(b)) {
        b.X += b.DirX * b.Speed;
        b.FlightTimer += 1;
    }
    if (b.FlightTimer >= BubbleFlightFrames && !Floating(b)) {
        b.DirX = 0.0;
        b.DirY = -1.0;
        b.Speed = FloatSpeed;
        b.Dir = Direction::Up;
    }
    if (Floating(b) && b.Y > CellSize) b.Y += b.DirY * b.Speed;
    // Bursts under the top wall.
    if (Floating(b) && b.Y <= CellSize) Burst(g, b);
}

// The cells of one kind's enemies. They stand still while the bubbles move, so each is taken
// once a pass rather than once for every bubble; the kind's record keeps the last one's, as
// taking it bubble by bubble would leave it.
template <typename Enemy>
const std::vector<int>& EnemyCells(ObjectList<Enemy>& enemies, object& kind, std::vector<int>& cells) {
    cells.clear();
    for (std::size_t i = 0; i < enemies.Count(); ++i) {
        const Enemy& e = enemies[i];
        cells.push_back(StoreGridCell(kind, e.X, e.Y, kind.Width).Cell);
    }
    return cells;
}

// A flying bubble traps every free enemy whose cell it is in, also unseen ones of the kind
// the level does not use.
template <typename Enemy>
void TrapEnemies(Game& g, Bubbles& b, ObjectList<Enemy>& enemies, const std::vector<int>& cells, int bubbleCell) {
    for (std::size_t i = 0; i < enemies.Count(); ++i) {
        Enemy& e = enemies[i];
        if (cells[i] == bubbleCell && !e.Trapped && !e.Dead && !Floating(b)) {
            e.Trapped = true;
            Burst(g, b);
        }
    }
}

}  // namespace

// A bubble removed on its way still finishes its frame: it can trap and is drawn once more.
void UpdateBubbles(Game& g) {
    if (g.BubbleList.Empty()) return;
    // Kept from frame to frame, one pair for each thread that replays a game.
    static ORVANTA_THREAD_LOCAL std::vector<int> monsterCells, killerCells;
    const auto& monsters = EnemyCells(g.MonsterList, g.MonsterKind, monsterCells);
    const auto& killers = EnemyCells(g.KillerList, g.KillerKind, killerCells);
    g.BubbleList.ForEachOnce([&](Bubbles& b) {
        // The bubble's column is taken at its left edge.
        const int cell = StoreGridCell(g.BubbleKind, b.X, b.Y, 0).Cell;
        FlyOrFloat(g, b);
        TrapEnemies(g, b, g.MonsterList, monsters, cell);
        TrapEnemies(g, b, g.KillerList, killers, cell);
        if (g.Dragon.Cell == cell && Floating(b)) Burst(g, b);
        DrawSprite(g.BackBuffer(), g.Pictures.Bubble, b.X, b.Y, g.Pictures.Bubble.Bounds());
    });
}

}  // namespace orvanta
