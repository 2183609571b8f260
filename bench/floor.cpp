// The floor a windowed game cannot go below: one window showing one 800 x 600 RGB565 streaming
// texture, updated from a fixed picture every frame, through the kit's own display (the same
// renderer, present and pacing as the game) and nothing else; with a data folder, also the
// game's first tune through the kit's sound device and MIDI player, as the game with its music
// on plays it. bench/window-cpu.sh sets the game beside it.
//   floor SECONDS [DATA_FOLDER]

#include <cstdint>
#include <cstdlib>

#include "kit/NdxInput.h"
#include "kit/NdxScreen.h"
#include "kit/NdxSound.h"
#include "kit/NdxSystem.h"
#include "kit/NdxWindow.h"

namespace {

class NoHandlers : public orvanta::NDX_WindowEvents {
public:
    void OnMouseMove(int, int) override {}
    void OnKeyPress(char) override {}
    void OnCloseRequest() override { closed = true; }
    bool closed = false;
};

}  // namespace

int main(int argc, char** argv) {
    using namespace orvanta;
    const int seconds = argc > 1 ? std::atoi(argv[1]) : 20;
    NDX_Window window;
    if (!window.Create("Orvanta floor", true)) return 1;
    NDX_Screen display;
    if (!display.CreateDisplay(&window, 800, 600, 16)) return 1;
    // The back buffer is the fixed picture: every Flip uploads it whole, as the game's does.
    for (int y = 0; y < 600; ++y)
        for (int x = 0; x < 800; ++x) display.BackBuffer.SetPixel(x, y, static_cast<std::uint16_t>(x * 41 + y * 1021));
    NDX_Sound sound;
    NDX_Midi music;
    if (argc > 2 && sound.CreateSoundDevice()) {
        music.SetMusicWindow(sound);
        music.SetDataFolder(argv[2]);
        music.SetMusicFile("music/1.mid");
        music.PlayMusic();
    }
    NDX_Input input;
    NoHandlers handlers;
    for (int frame = 0; frame < seconds * NDX_Screen::MaxFramesPerSecond && !handlers.closed; ++frame) {
        display.WaitForFrame();
        window.ProcessMessages(handlers, input);
        input.PollInput();
        display.Flip();
    }
    display.DestroyDisplay();
    ShutdownKit();
    return 0;
}
