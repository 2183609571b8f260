#pragma once
// The game's window and its five handlers: start-up, the main loop, shutting down, typed
// characters and pointer moves.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "kit/NdxWindow.h"

namespace orvanta {

struct Game;
class GameWatcher;
class InputRecorder;
class RememberedSettings;
class ScriptPlayer;

// Where the form's input and calendar time come from, and where they are recorded.
struct FormSetup {
    // The calendar time when no script gives it.
    std::function<std::int64_t()> Clock = [] { return std::int64_t{0}; };
    // Input comes from this script rather than from the window, until the script ends.
    ScriptPlayer* Script = nullptr;
    InputRecorder* Recorder = nullptr;
    // Told of every frame run, to know when a game has finished.
    GameWatcher* Watcher = nullptr;
    // The player's remembered settings, applied at start-up and written when they change.
    RememberedSettings* Settings = nullptr;
};

class TForm1 : public NDX_WindowEvents {
public:
    // window is null when the game runs headless.
    TForm1(Game& game, NDX_Window* window, FormSetup setup = {});
    TForm1(const TForm1&) = delete;
    TForm1& operator=(const TForm1&) = delete;
    ~TForm1() override;

    void FormCreate();
    // The design's main loop as one call: passes until the game quits, one at least. The
    // program never calls it, as a page cannot wait in a loop: main hands one pass a step to
    // the kit's DriveFrames instead. For a caller that owns its thread and stops only at a quit.
    void FormPaint();
    void FormDestroy();
    void FormKeyPress(char key);
    void FormMouseMove(int x, int y);

    // One pass of the main loop: the script's events, one frame, the window's events; false
    // when no frame ran (the window is in the background).
    bool LoopPass();
    // The script's events for the next frame and that frame, without the window: a watch player
    // runs frames so, many between two of the window's turns.
    void RunNextFrame();
    // A watched game restored to an earlier or later frame carries on from there.
    void JumpToFrame(int frame) { frame_ = frame; }
    // Dispatches the window's pending events.
    void ProcessMessages();
    // Frames run so far.
    int Frame() const { return frame_; }
    // Before a frame: loads the pictures and sounds whose files have arrived since start-up;
    // true while the frame must wait for the others (the intro's frames need none of them).
    bool WaitsForFiles();

private:
    void OnMouseMove(int x, int y) override { FormMouseMove(x, y); }
    void OnKeyPress(char c) override { FormKeyPress(c); }
    void OnCloseRequest() override;
    // The name entry takes a letter while it is open and its lock is clear.
    Typing TypingState() const override;
    // The window is told what the screen showing offers its keys and the pad.
    void TellWindowTheScreen();

    void LoadAssets();
    // Whether the file is still on its way: then it is loaded once it has come.
    bool LoadsLater(const std::string& name);
    // The frame after the script's events have reached the game, and the watcher told of it.
    void RunScriptedFrame();
    void ReadDataFiles();
    std::int64_t ReadCalendarTime();
    bool Replaying() const;
    // Hands the window's events to the handlers (and waits for one first, in the background).
    void DispatchEvents(bool waitForOne);
    void SetMusicHeld(bool held);
    // Leaving the window during play pauses it with a press of P, made through the game's input
    // (so a recording holds it): held for the first frame back, let go after it.
    void NoteLeftDuringPlay();
    void PressPauseForLeaving();
    void ReleasePauseForLeaving();

    Game& game_;
    NDX_Window* window_;
    FormSetup setup_;
    int frame_ = 0;
    bool musicHeld_ = false;
    enum class LeavingPause { None, Due, Held } leavingPause_ = LeavingPause::None;
    std::vector<std::string> comingFiles_;
};

}  // namespace orvanta
