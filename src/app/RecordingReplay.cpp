/*
 * Plays a recording again and reports the last game finished in it and how the replay ended.
 * ReplayRecording parses the script, lays the player's tables and settings in a scratch folder,
 * builds a game on them and steps the form frame by frame while a GameWatcher follows. The loop
 * ends when the game stops, the frame limit is reached, the watcher finds the play hopeless, the
 * caller cancels or the time runs out. Standard exceptions thrown during the replay become a
 * Failed result.
 */
#include "app/RecordingReplay.h"

#include <stdlib.h>

#include <exception>
#include <filesystem>
#include <fstream>

#include "app/Form1.h"
#include "app/ScriptPlayer.h"
#include "app/Settings.h"
#include "game/Game.h"
#include "kit/InputScript.h"
#include "kit/KeptPictures.h"
#include "progress/PlayerFiles.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// A folder of the replay's own for the player's files, removed with everything in it.
class ScratchFolder {
public:
    explicit ScratchFolder(const std::string& root) {
        // mkdtemp writes the unique name over the six X in place, so pattern then holds the real
        // path.
        std::string pattern = (fs::path(root) / "replay-XXXXXX").string();
        if (!::mkdtemp(pattern.data())) throw std::runtime_error("cannot make a folder in " + root);
        path_ = pattern;
    }
    ~ScratchFolder() {
        std::error_code ec;
        // The error_code form reports filesystem errors without throwing, which matters because
        // this may run while another exception unwinds.
        fs::remove_all(path_, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

    std::string Write(const std::string& name, const std::string& bytes) const {
        std::string file = (fs::path(path_) / name).string();
        std::ofstream out(file, std::ios::binary | std::ios::trunc);
        // Flushing here makes a full disk show as an error; a failure at closing would go
        // unnoticed.
        if (!out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())) || !out.flush())
            throw std::runtime_error("cannot write " + file);
        return file;
    }

private:
    std::string path_;
};

}  // namespace

RecordingReplay ReplayRecording(const ReplayInput& input, const std::string& scratchRoot,
                                const ReplaySetup& replaySetup) {
    RecordingReplay outcome;
    auto parsed = ParseInputScript(input.Recording);
    if (!parsed.Error.empty()) {
        outcome.Result = RecordingReplay::Kind::BadRecording;
        outcome.Problem = "the recording is not one the game writes: " + parsed.Error;
        return outcome;
    }
    // Every replay loads the same pictures: they are decoded once for the whole process.
    KeepDecodedPictures(true);
    try {
        // Declared first in the block, so it is destroyed last: the game and settings are gone
        // before their folder is removed.
        const ScratchFolder folder(scratchRoot);
        folder.Write("pass.txt", input.PassBytes);
        folder.Write("scores.sco", input.ScoresBytes);
        Settings chosen;
        chosen.Music = input.MusicOn;
        RememberedSettings settings(folder.Write(SettingsFileName, FormatSettings(chosen)));

        Game game;
        game.Files = {replaySetup.DataFolder, folder.Path()};
        game.ShowFileError = [](const std::string&) {};
        game.BackBuffer().PictureFree = replaySetup.PictureFree;
        ScriptPlayer player(std::move(parsed.Script));
        // The clock goes into the setup before the form exists, so it reaches the form through
        // this pointer. Nothing may read the clock until the pointer is set below.
        TForm1* form = nullptr;
        FormSetup setup;
        // As the headless runner's: where a recording gives no time, one second every 60 frames.
        setup.Clock = [&] { return std::int64_t{form->Frame() / 60}; };
        setup.Script = &player;
        setup.Settings = &settings;
        TForm1 running(game, nullptr, setup);
        form = &running;

        GameWatcher watcher;
        // Start-up counts towards the budget.
        const auto until = std::chrono::steady_clock::now() + replaySetup.Budget;
        running.FormCreate();
        while (game.Running && running.Frame() < input.Frames) {
            running.LoopPass();
            watcher.AfterFrame(game, running.Frame());
            // Stopped as soon as no game can be judged: an idle recording costs no more than the limits.
            if (std::string why = watcher.HopelessAt(running.Frame()); !why.empty()) {
                outcome.Result = RecordingReplay::Kind::OutsidePlay;
                outcome.Problem = std::move(why);
                break;
            }
            // Cancel and time are looked at where the low ten bits of the frame are zero: 1024,
            // 2048 and so on. A replay that ends sooner meets neither check.
            if ((running.Frame() & 1023) != 0) continue;
            if (replaySetup.Cancel && replaySetup.Cancel->load()) {
                outcome.Result = RecordingReplay::Kind::Cancelled;
                outcome.Problem = "the hall stopped before the replay ended";
                break;
            }
            if (std::chrono::steady_clock::now() > until) {
                outcome.Result = RecordingReplay::Kind::OverBudget;
                outcome.Problem = "the replay took longer than the hall allows";
                break;
            }
        }
        running.FormDestroy();
        outcome.FramesRun = running.Frame();
        outcome.LastGame = watcher.LastFinished();
        // A reason found in the loop is kept, and the finished game is still handed back beside
        // it.
        if (outcome.LastGame && outcome.Result == RecordingReplay::Kind::Done) {
            outcome.Problem = OutsidePlayProblem(*outcome.LastGame, outcome.FramesRun);
            if (!outcome.Problem.empty()) outcome.Result = RecordingReplay::Kind::OutsidePlay;
        }
    } catch (const std::exception& e) {
        // Unwinding has already removed the scratch folder by now.
        outcome.Result = RecordingReplay::Kind::Failed;
        outcome.Problem = std::string("the replay failed: ") + e.what();
    }
    return outcome;
}

}  // namespace orvanta
