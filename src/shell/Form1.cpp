/*
 * Connects the game to its window. Start-up creates the devices, loads pictures, sounds and data
 * files and prepares the first level; the loop then alternates one frame with one round of window
 * events. The pointer and close handlers only store into Game, so their effect comes with the next
 * frame.
 */
#include "shell/Form1.h"

#include <cstdio>

#include "kit/StringList.h"
#include "play/Playfield.h"
#include "shell/FrameDriver.h"
#include "shell/Game.h"
#include "shell/Music.h"
#include "text/HighScores.h"

namespace orvanta {

namespace {

// Each pass clears the lowest set bit, so the loop runs once per set bit.
int CountBits(std::uint32_t mask) {
    int n = 0;
    for (; mask; mask &= mask - 1) ++n;
    return n;
}

int LowestBit(std::uint32_t mask) {
    // Without this a zero mask would loop for ever.
    if (!mask) return 0;
    int n = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++n;
    }
    return n;
}

}  // namespace

// The value 128 cut to each channel's width and moved into place: with 5-6-5 masks the parts are
// 16 << 11, 32 << 5 and 16, together 0x8410. A channel wider than 8 bits would make the shift
// count negative.
std::uint16_t ComputeGreyKey(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask) {
    std::uint32_t key = 0;
    for (std::uint32_t mask : {redMask, greenMask, blueMask})
        key |= (128u >> (8 - CountBits(mask))) << LowestBit(mask);
    return static_cast<std::uint16_t>(key);
}

TForm1::TForm1(Game& game, NDX_Window* window) : game_(game), window_(window) {
    game_.Window = window;
    // Without a window, the handler that Game set, which writes to stderr, stays. The lambda keeps
    // the raw pointer, so the window must outlive its use.
    if (window) {
        game_.ShowFileError = [window](const std::string& message) {
            std::fprintf(stderr, "%s\n", message.c_str());
            NDX_Window::ShowMessage("Orvanta", message, window);
        };
    }
}

void TForm1::LoadAssets() {
    Game& g = game_;
    for (const auto& [member, key] : PictureTable) {
        NDX_Surface& picture = g.Pictures.*member;
        picture.LoadBitmap(picture.Name());
        if (key == ColourKey::Black) picture.SetColorKey(0);
        if (key == ColourKey::Grey) picture.SetColorKey(g.GreyKey);
    }
}

// Each data file is read on its own: one that is missing is reported, and the others are
// still read, so a missing help file cannot empty the level codes that the game writes back.
void TForm1::ReadDataFiles() {
    Game& g = game_;
    auto read = [&](const char* path, std::vector<std::string>& into) {
        // A failed read leaves the list as it was.
        if (auto lines = LoadLines(path)) {
            into = std::move(*lines);
            return true;
        }
        g.ShowFileError(std::string("Cannot open file ") + path);
        return false;
    };
    read("data/help.dat", g.HelpLines);
    read("data/pass.txt", g.PassList);
    if (!LoadScoreTable(g)) g.ShowFileError("Cannot open file data/scores.sco");
}

void TForm1::FormCreate() {
    Game& g = game_;
    g.Display.CreateDisplay(window_, ScreenWidth, ScreenHeight, 16);
    g.GreyKey = ComputeGreyKey(g.Display.RedMask, g.Display.GreenMask, g.Display.BlueMask);
    g.Input.CreateInput();
    // Headless runs make no sound.
    if (window_) g.SoundDevice.CreateSoundDevice();
    // Needs GreyKey, which in turn needs the masks of the created display.
    LoadAssets();
    g.Music.SetMusicWindow(g.SoundDevice);
    for (auto sound : SoundTable) {
        NDX_Sample& sample = g.Sounds.*sound;
        sample.LoadSample(g.SoundDevice, sample.Name(), 1);
    }
    if (window_) window_->ShowCursor(false);
    ReadDataFiles();
    PickMusic(g);
    ResetLevel(g);
    BuildTileTable(g);
}

void TForm1::FormPaint() {
    // At least one frame runs, even if Running is already clear.
    do {
        RunFrame(game_);
        ProcessMessages();
    } while (game_.Running);
}

void TForm1::ProcessMessages() {
    if (window_) window_->ProcessMessages(*this, game_.Input);
}

void TForm1::FormDestroy() {
    game_.Display.DestroyDisplay();
    game_.Input.DestroyInput();
}

void TForm1::FormKeyPress(char key) { NameEntryKeyPress(game_, key); }

void TForm1::FormMouseMove(int x, int y) {
    game_.MouseX = x;
    game_.MouseY = y;
}

// Closing the window from outside quits the way the menu's quit item does.
void TForm1::OnCloseRequest() { game_.QuitRequested = 1; }

}  // namespace orvanta
