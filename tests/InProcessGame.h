#pragma once
// The real game headless in this process, started in the given folder and driven by an
// input script, as the headless runner drives it. For what the runner cannot show or reach:
// sounds and music (the runner never opens a sound device, so it never loads them), a level
// cleared on purpose, and limits set on the game's own writes alone.

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

#include "app/Form1.h"
#include "app/ScriptPlayer.h"
#include "game/Game.h"

namespace orvanta::test {

struct InProcessOptions {
    bool Sound = false;   // the sound device opens first (on SDL's dummy driver: set SDL_AUDIODRIVER)
    bool States = false;  // keep every frame's state line
    GameFiles Files;      // where the game's files are; the current folder when empty
};

class InProcessGame {
public:
    explicit InProcessGame(const std::string& script, InProcessOptions options = {});
    ~InProcessGame();
    InProcessGame(const InProcessGame&) = delete;
    InProcessGame& operator=(const InProcessGame&) = delete;

    // Runs frames until frame `last` has run or the game quits.
    void RunTo(int last);

    Game& G() { return game_; }
    int Frame() const { return form_.Frame(); }
    // With States, the state file's line of every frame run so far; States()[k] is frame k.
    const std::vector<nlohmann::json>& States() const { return states_; }
    // The file errors reported so far (they also go to stderr).
    const std::vector<std::string>& FileErrors() const { return fileErrors_; }

private:
    void Record();

    Game game_;
    ScriptPlayer player_;
    TForm1 form_;
    bool keepStates_;
    std::vector<nlohmann::json> states_;
    std::vector<std::string> fileErrors_;
};

}  // namespace orvanta::test
