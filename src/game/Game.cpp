#include "game/Game.h"

#include <cstdio>

#include "game/SystemTexts.h"

namespace orvanta {

Game::Game() {
    // The sound objects exist from the start, still empty, so every play is heard or logged.
    for (auto sound : SoundTable) (Sounds.*sound).Attach(SoundDevice);
    Music.SetMusicWindow(SoundDevice);
    ShowFileError = [](const std::string& message) { std::fprintf(stderr, "%s\n", message.c_str()); };
    for (std::size_t i = 0; i < OtherGamesTexts.size(); ++i) OtherGamesTexts[i] = OtherGamesLines[i];
}

}  // namespace orvanta
