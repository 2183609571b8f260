#include "shell/Game.h"

#include <cstdio>

namespace orvanta {

Game::Game() {
    // The sound objects exist from the start, still empty, so every play is heard or logged.
    for (auto sound : SoundTable) (Sounds.*sound).Attach(SoundDevice);
    Music.SetMusicWindow(SoundDevice);
    ShowFileError = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
    OtherGamesTexts = {
        "Lantern Keeper - guide a firefly through a maze of sleeping owls",
        "Moss Runner - a snail races the seasons across a garden wall",
        "Clockwork Harbour - wind up tin boats before the tide turns",
        "Star Miner - dig for falling comets on a tiny planet",
        "Paper Knights - fold, fight and unfold in a castle of origami",
        "Frost Baker - bake bread on a glacier before it melts",
        "",
        "",
    };
}

}  // namespace orvanta
