#pragma once
// Plays a recorded game for someone to watch: paused or at a speed from 1/4 to 8, frame by
// frame, or from any frame on, reached from snapshots of the game kept along it; the keys that
// drive it, and the frames where each level starts and each life is lost. It never presses a
// key of the game: the recording's own pauses play as recorded.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "app/GameSnapshot.h"
#include "kit/NdxInput.h"
#include "kit/NdxWindow.h"

namespace orvanta {

struct Game;
class ScriptPlayer;
class TForm1;

struct WatchMark {
    enum class Kind { LevelStart, LifeLost };
    int Frame = 0;
    Kind What = Kind::LevelStart;
    int Level = 0;
};

class WatchPlayer : private NDX_WindowEvents {
public:
    // A snapshot every minute of play: a seek runs at most this many frames.
    static constexpr int SnapshotEvery = 3600;
    // The speeds, in quarters of the game's own.
    static constexpr std::array<int, 6> Speeds = {1, 2, 4, 8, 16, 32};
    static constexpr int NormalSpeed = 4;

    // The form has made the game (FormCreate) and stands at frame 0; playerFolder holds the
    // game's two tables (a scratch copy: seeking back puts them back as they were).
    WatchPlayer(Game& game, TForm1& form, ScriptPlayer& script, std::string playerFolder);
    WatchPlayer(const WatchPlayer&) = delete;
    WatchPlayer& operator=(const WatchPlayer&) = delete;

    // Runs the game once to its end, silent and picture-free, keeping snapshots and marks, then
    // stands at frame `at`. lastFrame 0: 600 frames after the last event. The game ends earlier
    // where it quits.
    void Prepare(std::int64_t lastFrame, int at = 0);

    // One turn of the display: the window's events (the watch keys), then as many frames as
    // the speed gives, the last one shown. False once the watcher has asked to stop.
    bool Step(NDX_Window* window);

    // Shows that frame, as the game reaches it there (clamped to the game).
    void Seek(int frame);
    // False for a speed not in Speeds.
    bool SetSpeed(int quarters);
    int Speed() const { return quarters_; }
    void SetPaused(bool paused);
    bool Paused() const { return paused_; }
    int Frame() const;
    int LastFrame() const { return lastFrame_; }
    const std::vector<WatchMark>& Marks() const { return marks_; }
    // The loudness to play the game at when it is heard (at normal speed only).
    void SetVolumes(int soundPercent, int musicPercent);

    // The controls, as the keys and the page's buttons give them.
    enum class Control { PlayPause, FrameBack, FrameForward, PreviousMark, NextMark, Slower, Faster, Start, End, Stop };
    void Apply(Control control);

private:
    // Where a seek can start from: the game, the script's place, the player's tables and the
    // tune at that frame.
    struct Kept {
        int Frame = 0;
        std::size_t ScriptPosition = 0;
        GameSnapshot State;
        std::array<std::optional<std::string>, 2> Tables;
        std::string Tune;
        bool TunePlaying = false;
    };

    void OnMouseMove(int, int) override {}
    void OnKeyPress(char c) override;
    void OnCloseRequest() override { pending_.push_back(Control::Stop); }
    void OnKey(int scanCode, bool down);

    Kept Keep(bool withPicture) const;
    void Restore(const Kept& kept);
    // Runs frames up to that one, each picture-free unless it is the last or a later frame may
    // show its picture under a pause.
    void RunTo(int frame);
    // What a frame just run says about the tune and, while preparing, the marks.
    void NoteFrame();
    void Hear(bool audible);

    Game& game_;
    TForm1& form_;
    ScriptPlayer& script_;
    std::string playerFolder_;
    std::vector<Kept> kept_;
    std::vector<WatchMark> marks_;
    int lastFrame_ = 0;
    bool preparing_ = false;
    int lastLevel_ = 0, lastLives_ = 0;
    bool wasPlaying_ = false;
    std::string tune_;
    bool tunePlaying_ = false;

    bool paused_ = false, stop_ = false;
    int quarters_ = NormalSpeed, credit_ = 0;
    std::optional<bool> heard_;
    bool musicHeld_ = false;
    int soundPercent_ = 100, musicPercent_ = 100;
    // The window's keys, for the controls only: the watched game takes none.
    NDX_Input keys_;
    std::vector<Control> pending_;
};

}  // namespace orvanta
