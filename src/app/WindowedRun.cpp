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
#include "game/Game.h"
#include "kit/NdxWindow.h"

namespace orvanta {

namespace {

// Members in the order they are made: the form goes before the game, window and files it uses.
class WindowedRun : public GameRun {
public:
    WindowedRun(const Options& o, std::optional<ScriptPlayer> replay, const std::string& settingsFile,
                const GameFiles& files)
        : options_(o), replay_(std::move(replay)), settingsFile_(settingsFile) {
        game_.Files = files;
    }
    ~WindowedRun() override {
        ShowRunToPage(nullptr, nullptr);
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
        // The settings switch the music off straight after start-up: no synthesiser until it is on.
        if (!saved.Music) game_.Music.OpenOnlyWhenReplayed();
        FormSetup setup;
        setup.Clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
        if (replay_) setup.Script = &*replay_;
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
    bool Step() override {
        if (!game_.Running) return false;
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
    Options options_;
    std::optional<ScriptPlayer> replay_;
    std::string settingsFile_;
    InputRecorder recorder_;
    GameWatcher watcher_;
    std::optional<RememberedSettings> settings_;
    NDX_Window window_;
    Game game_;
    std::optional<TForm1> form_;
    std::unique_ptr<HallLink> hall_;
};

}  // namespace

StartedRun StartInWindow(const Options& o) {
    std::string error;
    std::optional<ScriptPlayer> replay;
    if (!o.Replay.empty()) {
        InputScript script;
        if (!ReadScriptFile(o.Replay, script, error)) return {nullptr, ReportFailure(error)};
        replay.emplace(std::move(script));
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
    auto run = std::make_unique<WindowedRun>(o, std::move(replay),
                                             settingsFile.empty() ? playersSettings : settingsFile, files);
    if (const int code = run->Open(recording)) return {nullptr, code};
    return {std::move(run), 0};
}

}  // namespace orvanta
