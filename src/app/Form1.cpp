#include "app/Form1.h"

#include <algorithm>
#include <cstdio>
#include <sstream>

#include "app/FrameDriver.h"
#include "app/GameWatcher.h"
#include "app/InputRecorder.h"
#include "app/RecordingHead.h"
#include "app/ScriptPlayer.h"
#include "app/Settings.h"
#include "app/StateFile.h"
#include "game/Game.h"
#include "game/Music.h"
#include "kit/FileLimits.h"
#include "kit/NdxSystem.h"
#include "kit/Printable.h"
#include "kit/StringList.h"
#include "play/Playfield.h"
#include "progress/LevelCodes.h"
#include "progress/ScoreTable.h"
#include "screens/HighScores.h"
#include "screens/LoadLevel.h"
#include "screens/Pause.h"
#include "screens/Screens.h"

namespace orvanta {

namespace {

int CountBits(std::uint32_t mask) {
    int n = 0;
    for (; mask; mask &= mask - 1) ++n;
    return n;
}

int LowestBit(std::uint32_t mask) {
    if (!mask) return 0;
    int n = 0;
    while (!(mask & 1u)) {
        mask >>= 1;
        ++n;
    }
    return n;
}

}  // namespace

std::uint16_t ComputeGreyKey(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask) {
    std::uint32_t key = 0;
    for (std::uint32_t mask : {redMask, greenMask, blueMask}) key |= (128u >> (8 - CountBits(mask))) << LowestBit(mask);
    return static_cast<std::uint16_t>(key);
}

// Input that arrives while no frame runs only discards, for a replay in a window.
class IgnoredEvents : public NDX_WindowEvents {
public:
    explicit IgnoredEvents(Game& game) : game_(game) {}
    void OnMouseMove(int, int) override {}
    void OnKeyPress(char) override {}
    void OnCloseRequest() override { game_.QuitRequested = 1; }

private:
    Game& game_;
};

TForm1::TForm1(Game& game, NDX_Window* window, FormSetup setup)
    : game_(game), window_(window), setup_(std::move(setup)) {
    game_.Window = window;
    if (window) {
        game_.ShowFileError = [window](const std::string& message) {
            std::fprintf(stderr, "%s\n", message.c_str());
            NDX_Window::ShowMessage("Orvanta", message, window);
        };
    }
    game_.CalendarTime = [this] { return ReadCalendarTime(); };
    // A host watching the game sees the state-file line of the frame last run.
    game_.Display.SetFrameDescription([this] {
        std::ostringstream line;
        WriteStateLine(line, game_, frame_, false);
        return line.str();
    });
    if (InputRecorder* recorder = setup_.Recorder) {
        game_.Input.OnKeyChange = [this, recorder](int code, bool down) { recorder->Key(frame_ + 1, code, down); };
        game_.Input.OnButtonChange = [this, recorder](bool down) { recorder->Button(frame_ + 1, down); };
    }
}

TForm1::~TForm1() { game_.Display.SetFrameDescription(nullptr); }

std::int64_t TForm1::ReadCalendarTime() {
    std::int64_t seconds = 0;
    if (auto given = setup_.Script ? setup_.Script->ClockAt(frame_) : std::nullopt)
        seconds = *given;
    else
        seconds = setup_.Clock();
    if (setup_.Recorder) setup_.Recorder->Clock(frame_, seconds);
    return seconds;
}

bool TForm1::Replaying() const { return window_ && setup_.Script && !setup_.Script->Finished(); }

namespace {

void LoadPicture(Game& g, const PictureEntry& entry) {
    NDX_Surface& picture = g.Pictures.*entry.Picture;
    picture.LoadBitmap(g.Files.PathOf(picture.Name()));
    if (entry.Key == ColourKey::Black) picture.SetColorKey(0);
    if (entry.Key == ColourKey::Grey) picture.SetColorKey(g.GreyKey);
}

void LoadSound(Game& g, NDX_Sample& sample) { sample.LoadSample(g.SoundDevice, g.Files.PathOf(sample.Name()), 1); }

}  // namespace

bool TForm1::LoadsLater(const std::string& name) {
    if (!FileStillComing(name)) return false;
    comingFiles_.push_back(name);
    return true;
}

void TForm1::LoadAssets() {
    for (const PictureEntry& entry : PictureTable)
        if (!LoadsLater((game_.Pictures.*entry.Picture).Name())) LoadPicture(game_, entry);
}

// A late file is read as start-up would have read it, between frames: the game sees the same
// pixels and samples. A sound not there yet is silent, its plays logged all the same. One file
// a call, so that a page given many at once still shows its frames in time.
bool TForm1::WaitsForFiles() {
    if (comingFiles_.empty()) return false;
    Game& g = game_;
    const auto arrived = std::find_if(comingFiles_.begin(), comingFiles_.end(),
                                      [](const std::string& name) { return !FileStillComing(name); });
    if (arrived != comingFiles_.end()) {
        for (const PictureEntry& entry : PictureTable)
            if ((g.Pictures.*entry.Picture).Name() == *arrived) LoadPicture(g, entry);
        for (auto sound : SoundTable)
            if ((g.Sounds.*sound).Name() == *arrived) LoadSound(g, g.Sounds.*sound);
        comingFiles_.erase(arrived);
    }
    return !comingFiles_.empty() && !(g.IntroActive && !IntroEndsNextFrame(g));
}

// Each data file is read on its own: one that is missing is reported, and the others are
// still read. The player's two tables mend themselves: one that cannot be used is kept beside
// and the starting one takes its place.
void TForm1::ReadDataFiles() {
    Game& g = game_;
    std::string why;
    const std::string help = g.Files.PathOf("data/help.dat");
    if (auto lines = LoadLines(help, MaxHelpFileBytes, &why)) {
        g.HelpLines = std::move(*lines);
    } else {
        g.ShowFileError("Cannot open file data/help.dat");
        ReportFileFailure(g.Files.Shown("data/help.dat"), why);
    }
    LoadLevelCodes(g);
    LoadScoreTable(g);
}

void TForm1::FormCreate() {
    Game& g = game_;
    g.Display.CreateDisplay(window_, ScreenWidth, ScreenHeight, 16, g.Files.DataFolder);
    g.GreyKey = ComputeGreyKey(g.Display.RedMask, g.Display.GreenMask, g.Display.BlueMask);
    g.Input.CreateInput();
    // Headless runs make no sound.
    if (window_) g.SoundDevice.CreateSoundDevice();
    LoadAssets();
    g.Music.SetMusicWindow(g.SoundDevice);
    g.Music.SetDataFolder(g.Files.DataFolder);
    for (auto sound : SoundTable)
        if (!LoadsLater((g.Sounds.*sound).Name())) LoadSound(g, g.Sounds.*sound);
    if (window_) window_->ShowCursor(false);
    // The tables as they were before the game reads (and perhaps mends) them.
    if (setup_.Recorder)
        setup_.Recorder->Head(HeadAtStart(g.Files, !setup_.Settings || setup_.Settings->Saved().Music));
    ReadDataFiles();
    PickMusic(g);
    ResetLevel(g);
    BuildTileTable(g);
    if (setup_.Settings) setup_.Settings->ApplyAtStart(g, window_);
}

void TForm1::FormPaint() {
    do LoopPass();
    while (game_.Running);
}

// In the background (minimised, or another window has the keyboard) no frame runs and the
// music holds; a quit still goes through. The music holds as well while play is paused, and
// play left in the background is paused when the player comes back.
bool TForm1::LoopPass() {
    if (window_ && window_->TakeLeft()) NoteLeftDuringPlay();
    if (window_ && !window_->IsActive() && !game_.QuitRequested) {
        SetMusicHeld(true);
        DispatchEvents(true);
        return false;
    }
    SetMusicHeld(game_.Paused);
    if (setup_.Script) setup_.Script->DeliverUpTo(frame_ + 1, game_.Input, *this);
    PressPauseForLeaving();
    RunScriptedFrame();
    ReleasePauseForLeaving();
    SetMusicHeld(game_.Paused);
    // A recording that can no longer be written ends the run; its caller says why.
    if (setup_.Recorder && !setup_.Recorder->Flush()) game_.Running = 0;
    ProcessMessages();
    if (setup_.Settings) setup_.Settings->Observe(game_, window_);
    return true;
}

void TForm1::RunNextFrame() {
    if (setup_.Script) setup_.Script->DeliverUpTo(frame_ + 1, game_.Input, *this);
    RunScriptedFrame();
    if (setup_.Settings) setup_.Settings->Observe(game_, window_);
}

void TForm1::RunScriptedFrame() {
    // The kit logs one frame's sounds and music commands; a long game must not pile them up.
    ClearFrameLogs(game_);
    ++frame_;
    RunFrame(game_);
    if (setup_.Watcher) setup_.Watcher->AfterFrame(game_, frame_);
}

// Not while a replay drives the game: the recording already holds the pauses it had.
void TForm1::NoteLeftDuringPlay() {
    const Game& g = game_;
    if (leavingPause_ == LeavingPause::None && g.GameActive && !g.Paused && !g.PauseRequested && !Replaying())
        leavingPause_ = LeavingPause::Due;
}

// Pressed only now, after the window's last events: the release of every key on leaving must
// not take it back.
void TForm1::PressPauseForLeaving() {
    if (leavingPause_ != LeavingPause::Due) return;
    leavingPause_ = LeavingPause::Held;
    game_.Input.SetKey(KeyP, true);
}

void TForm1::ReleasePauseForLeaving() {
    if (leavingPause_ != LeavingPause::Held) return;
    leavingPause_ = LeavingPause::None;
    game_.Input.SetKey(KeyP, false);
}

void TForm1::SetMusicHeld(bool held) {
    if (held == musicHeld_) return;
    musicHeld_ = held;
    if (held)
        game_.Music.Pause();
    else
        game_.Music.Resume();
}

void TForm1::ProcessMessages() { DispatchEvents(false); }

// While a recording plays in a window, the player's own input waits until it has ended.
void TForm1::DispatchEvents(bool waitForOne) {
    if (!window_) return;
    TellWindowTheScreen();
    auto dispatch = [&](NDX_WindowEvents& handlers, NDX_Input& input) {
        if (waitForOne)
            window_->WaitMessages(handlers, input);
        else
            window_->ProcessMessages(handlers, input);
    };
    if (!Replaying()) return dispatch(*this, game_.Input);
    IgnoredEvents ignored(game_);
    NDX_Input unused;
    dispatch(ignored, unused);
}

void TForm1::FormDestroy() {
    game_.Display.DestroyDisplay();
    game_.Input.DestroyInput();
}

void TForm1::FormKeyPress(char key) {
    if (setup_.Recorder) setup_.Recorder->Char(frame_ + 1, key);
    NameEntryKeyPress(game_, key);
}

void TForm1::FormMouseMove(int x, int y) {
    if (setup_.Recorder) setup_.Recorder->Mouse(frame_ + 1, x, y);
    MovePointer(game_, x, y);
}

NDX_WindowEvents::Typing TForm1::TypingState() const {
    const Game& g = game_;
    if (!g.ScoresActive || !g.NameEntryActive || !g.ScorePlaced) return Typing::Closed;
    return g.InputLock ? Typing::Busy : Typing::Ready;
}

// As the last frame left the screens, so a key pressed after the frame that changed screen
// means what it means on the new one.
void TForm1::TellWindowTheScreen() {
    const Game& g = game_;
    NDX_ScreenControls controls;
    controls.Pointer = g.MenuActive || g.LoadLevelActive;
    if (g.MenuActive)
        controls.Items = MenuItemPoints();
    else if (g.LoadLevelActive)
        controls.Items = LoadLevelItemPoints();
    controls.EnterAsSpace = g.OptionsActive != 0;
    window_->SetScreenControls(controls, game_.Input);
}

// Closing the window from outside quits the way the menu's quit item does.
void TForm1::OnCloseRequest() { game_.QuitRequested = 1; }

}  // namespace orvanta
