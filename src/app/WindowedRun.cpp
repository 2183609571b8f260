#include <ctime>
#include <optional>
#include <string>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/EscapedError.h"
#include "app/Form1.h"
#include "app/GameRun.h"
#include "app/GameWatcher.h"
#include "app/HallLink.h"
#include "app/InputRecorder.h"
#include "app/PageExports.h"
#include "app/ScriptPlayer.h"
#include "app/Settings.h"
#include "app/WatchFetch.h"
#include "app/WatchPlayer.h"
#include "app/WatchedGame.h"
#include "game/Game.h"
#include "kit/NdxWindow.h"

namespace orvanta {

namespace {

// Members in the order they are made: the form goes before the game, window and files it uses.
class WindowedRun : public GameRun {
public:
    WindowedRun(const Options& o, std::optional<WatchedGame> watched, const std::string& settingsFile,
                const GameFiles& files)
        : options_(o), settingsFile_(settingsFile) {
        game_.Files = files;
        if (watched) {
            replay_.emplace(std::move(watched->Script));
            watchFolder_.emplace(watched->Start);
            watchEnd_ = watched->LastFrame;
        }
    }
    ~WindowedRun() override {
        ShowRunToPage(nullptr, nullptr);
        ShowWatchToPage(nullptr);
        ShowSoundToPage(nullptr, nullptr);
    }

    // Opens the window and the recording and creates the form; the exit code when one fails.
    int Open(const std::string& recording) {
        if (!recording.empty() && !recorder_.Open(recording))
            return ReportFailure(OutputFailure("recording", options_.Record, recorder_.File().Why()));
        // The command line wins over the remembered settings for this run.
        settings_.emplace(settingsFile_);
        const Settings& saved = settings_->Saved();
        if (!window_.Create("Orvanta", options_.Windowed || !saved.FullScreen, saved.WindowWidth, saved.WindowHeight))
            return ReportFailure("cannot open a window (no display? try --headless)", 1);
        window_.SetScaling(options_.Scale.value_or(saved.Scale));
        game_.Display.ChooseRenderer(saved.Renderer);
        settings_->ApplyVolumes(game_.SoundDevice);
        if (watchFolder_) return OpenWatching(saved);
        // The settings switch the music off straight after start-up: no synthesiser until it is on.
        if (!saved.Music) game_.Music.OpenOnlyWhenReplayed();
        FormSetup setup;
        setup.Clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
        hall_ = ConnectHall(saved.Hall, saved.HallName, game_);
        if (RecordsEveryRun() || hall_) recorder_.KeepInMemory();
        if (recorder_.Recording()) setup.Recorder = &recorder_;
        setup.Watcher = &watcher_;
        setup.Settings = &*settings_;
        ShowRunToPage(&recorder_, &watcher_);
        ShowSoundToPage(&*settings_, &game_.SoundDevice);
        form_.emplace(game_, &window_, setup);
        form_->FormCreate();
        return 0;
    }

    // The wait for the frame's time comes before the window's events, so the frame runs on the
    // newest input and is shown as soon as it is drawn.
    // A watched game's turns are paced alike: without a present that waits, its picture shown
    // again would otherwise spin.
    bool Step() override {
        if (watch_) {
            game_.Display.WaitForFrame();
            return watch_->Step(&window_);
        }
        if (!game_.Running) return false;
        // The page keeps calling while the game's files arrive; no frame runs that needs them.
        if (form_->WaitsForFiles()) return true;
        game_.Display.WaitForFrame();
        form_->ProcessMessages();
        form_->LoopPass();
        if (hall_) hall_->AfterFrame(game_, watcher_, recorder_);
        return game_.Running;
    }

    int Finish() override {
        form_->FormDestroy();
        // A recording that could not be written has ended the run.
        if (recorder_.IsOpen() && !recorder_.Close())
            return ReportFailure(OutputFailure("recording", options_.Record, recorder_.File().Why()));
        return 0;
    }

private:
    // A recorded game, in a folder of its own with its own music setting: the player's window
    // settings and loudness serve, nothing of the player's is written, nothing is sent.
    int OpenWatching(const Settings& saved) {
        if (watchFolder_->Path().empty() || !watchFolder_->Problem().empty())
            return ReportFailure("cannot watch the game: " + watchFolder_->Problem(), 1);
        game_.Files.PlayerFolder = watchFolder_->Path();
        watchSettings_.emplace(watchFolder_->SettingsFile());
        FormSetup setup;
        // As the headless runner's: where the recording gives no time, one second every 60 frames.
        setup.Clock = [this] { return std::int64_t{form_->Frame() / 60}; };
        setup.Script = &*replay_;
        setup.Settings = &*watchSettings_;
        form_.emplace(game_, &window_, setup);
        form_->FormCreate();
        // The watched game never closes the window: its quitting only ends what there is to see.
        game_.Window = nullptr;
        watch_.emplace(game_, *form_, *replay_, watchFolder_->Path());
        watch_->SetVolumes(saved.SoundVolume, saved.MusicVolume);
        const PageWatchPlan plan = PageWatchAsked();
        watch_->Prepare(plan.LastFrame > 0 ? plan.LastFrame : watchEnd_, plan.At);
        ShowWatchToPage(&*watch_);
        return 0;
    }

    Options options_;
    std::optional<ScriptPlayer> replay_;
    std::optional<WatchFolder> watchFolder_;
    std::int64_t watchEnd_ = 0;
    std::optional<RememberedSettings> watchSettings_;
    std::string settingsFile_;
    InputRecorder recorder_;
    GameWatcher watcher_;
    std::optional<RememberedSettings> settings_;
    NDX_Window window_;
    Game game_;
    std::optional<TForm1> form_;
    std::optional<WatchPlayer> watch_;
    std::unique_ptr<HallLink> hall_;
};

}  // namespace

StartedRun StartInWindow(const Options& o) {
    std::string error;
    std::optional<WatchedGame> watched;
    if (!o.Replay.empty()) {
        watched.emplace();
        if (!ReadWatchedGame(o.Replay, *watched, error)) return {nullptr, ReportFailure(error)};
    }
    // The recording is made only once the data folder has been found, so that a mistake
    // on the command line leaves no file behind.
    std::string recording, settingsFile;
    if (!o.Record.empty() && !PlanOutputFile(o.Record, "recording", recording, error))
        return {nullptr, ReportFailure(error)};
    if (!o.SettingsFile.empty() && !PlanOutputFile(o.SettingsFile, "settings file", settingsFile, error, true))
        return {nullptr, ReportFailure(error)};
    std::string playersSettings;
    GameFiles files;
    if (!FindGameFiles(o, files, error, &playersSettings)) return {nullptr, ReportFailure(error)};
    if (!o.Watch.empty()) {
        const std::string hall = RememberedSettings(settingsFile.empty() ? playersSettings : settingsFile).Saved().Hall;
        watched.emplace();
        if (!FetchWatchedGame(hall, o.Watch, *watched, error)) return {nullptr, ReportFailure(error, 1)};
    }
    auto run = std::make_unique<WindowedRun>(o, std::move(watched),
                                             settingsFile.empty() ? playersSettings : settingsFile, files);
    if (const int code = run->Open(recording)) return {nullptr, code};
    return {std::move(run), 0};
}

}  // namespace orvanta
