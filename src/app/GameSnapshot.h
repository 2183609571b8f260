#pragma once
// A copy of everything the game's coming frames depend on, to come back to that frame later:
// its state, what its input devices hold, the frame's sound and music logs and, while a pause
// shows it, the picture.

#include <memory>

namespace orvanta {

struct Game;

class GameSnapshot {
public:
    // withPicture keeps the picture whatever the frame.
    GameSnapshot(const Game& game, bool withPicture);
    GameSnapshot(GameSnapshot&&) noexcept;
    GameSnapshot& operator=(GameSnapshot&&) noexcept;
    ~GameSnapshot();

    // The game is as it was when the snapshot was taken; its kit objects, files and callbacks
    // stay its own. The picture is restored only when the snapshot kept one.
    void Restore(Game& game) const;
    // Kept only where a later frame shows it: while play is paused or about to pause. Every
    // other frame draws its picture afresh.
    bool HasPicture() const;

private:
    struct Kept;
    std::unique_ptr<Kept> kept_;
};

}  // namespace orvanta
