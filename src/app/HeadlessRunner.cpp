#include "app/HeadlessRunner.h"

#include <map>
#include <optional>
#include <sstream>
#include <vector>

#include "kit/BitmapFile.h"

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/Form1.h"
#include "app/FrameDriver.h"
#include "app/GameRun.h"
#include "app/GameWatcher.h"
#include "app/HallLink.h"
#include "app/InputRecorder.h"
#include "app/OutputFile.h"
#include "app/PageExports.h"
#include "app/ScriptPlayer.h"
#include "app/Settings.h"
#include "app/StateFile.h"
#include "game/Game.h"

namespace orvanta {

namespace {

// The run's own output files. Every one is checked, and the data folder entered, before any
// is made, so a mistake anywhere on the command line leaves no file behind.
struct Outputs {
    std::string StatePath, RecordPath, SettingsPath;
    OutputFile State;
    std::map<std::int64_t, std::vector<std::string>> Screenshots;
    std::string Failure;  // the line that ends the run when one could not be written
};

bool PlanOutputs(const Options& o, Outputs& out, std::string& error) {
    if (!o.StateFile.empty() && !PlanOutputFile(o.StateFile, "state file", out.StatePath, error)) return false;
    for (const auto& [frame, file] : o.Screenshots) {
        std::string path;
        if (!PlanOutputFile(file, "screenshot", path, error)) return false;
        out.Screenshots[frame].push_back(path);
    }
    if (!o.SettingsFile.empty() && !PlanOutputFile(o.SettingsFile, "settings file", out.SettingsPath, error, true))
        return false;
    return o.Record.empty() || PlanOutputFile(o.Record, "recording", out.RecordPath, error);
}

// The run's objects in the order they are made: the form goes before the game it drives.
class HeadlessRun : public GameRun {
public:
    HeadlessRun(const Options& o, InputScript script) : options_(o), player_(std::move(script)) {}
    ~HeadlessRun() override { ShowRunToPage(nullptr, nullptr); }

    // Checks the output files and finds the data folder, then opens the files and starts the
    // game; the exit code when one fails.
    int Open() {
        const Options& o = options_;
        std::string error;
        if (!PlanOutputs(o, out_, error) || !FindGameFiles(o, game_.Files, error)) return ReportFailure(error);
        if (!out_.StatePath.empty() && !out_.State.Open(out_.StatePath))
            return ReportFailure(OutputFailure("state file", o.StateFile, out_.State.Why()));
        if (!out_.RecordPath.empty() && !recorder_.Open(out_.RecordPath))
            return ReportFailure(OutputFailure("recording", o.Record, recorder_.File().Why()));
        if (!out_.SettingsPath.empty()) settings_.emplace(out_.SettingsPath);
        if (settings_) hall_ = ConnectHall(settings_->Saved().Hall, settings_->Saved().HallName, game_);
        if (hall_ || RecordsEveryRun()) recorder_.KeepInMemory();
        if (o.Draws) game_.BackBuffer().DrawLog = &draws_;

        // The calendar time that the music reads: the seed, one second later every 60 frames,
        // unless the script gives the time of that frame.
        const std::int64_t seed = o.Seed.value_or(0);
        FormSetup setup;
        setup.Clock = [this, seed] { return seed + form_->Frame() / 60; };
        setup.Script = &player_;
        if (recorder_.Recording()) setup.Recorder = &recorder_;
        setup.Watcher = &watcher_;
        if (settings_) setup.Settings = &*settings_;
        ShowRunToPage(&recorder_, &watcher_);
        form_.emplace(game_, nullptr, setup);

        if (o.Level) game_.Level = *o.Level;
        form_->FormCreate();
        written_ = AfterFrame(0);
        return 0;
    }

    bool Step() override {
        if (!Going()) return false;
        form_->LoopPass();
        if (hall_) hall_->AfterFrame(game_, watcher_, recorder_);
        written_ = Recorded() && AfterFrame(form_->Frame());
        return Going();
    }

    int Finish() override {
        form_->FormDestroy();
        // What was written stays, whichever file failed; the first failure is the one reported.
        const bool stateClosed = out_.State.Close(), recordingClosed = recorder_.Close();
        if (out_.Failure.empty() && !stateClosed)
            out_.Failure = OutputFailure("state file", options_.StateFile, out_.State.Why());
        if (out_.Failure.empty() && !recordingClosed) Recorded();
        if (!out_.Failure.empty()) return ReportFailure(out_.Failure);
        return 0;
    }

private:
    bool Going() const { return written_ && game_.Running && (!options_.Frames || form_->Frame() < *options_.Frames); }

    // Each is false once an output file could not be written: the run ends there.
    bool AfterFrame(int k) {
        if (auto shots = out_.Screenshots.find(k); shots != out_.Screenshots.end()) {
            const NDX_Surface& picture = game_.BackBuffer();
            const std::string bytes = EncodeBitmap24(picture.Pixels(), picture.Width(), picture.Height());
            std::string why;
            for (const auto& path : shots->second)
                if (!OutputFile::WriteWhole(path, bytes, why)) {
                    out_.Failure = OutputFailure("screenshot", path, why);
                    return false;
                }
        }
        if (!out_.State.IsOpen()) return true;
        line_.str("");
        WriteStateLine(line_, game_, k, options_.Draws);
        if (out_.State.Write(line_.str())) return true;
        out_.Failure = OutputFailure("state file", options_.StateFile, out_.State.Why());
        return false;
    }
    bool Recorded() {
        if (!recorder_.File().Failed()) return true;
        out_.Failure = OutputFailure("recording", options_.Record, recorder_.File().Why());
        return false;
    }

    Options options_;
    Outputs out_;
    InputRecorder recorder_;
    GameWatcher watcher_;
    // Runs stay reproducible whatever a player has saved: settings only from a file named.
    std::optional<RememberedSettings> settings_;
    ScriptPlayer player_;
    Game game_;
    std::vector<NDX_DrawRecord> draws_;
    std::optional<TForm1> form_;
    std::unique_ptr<HallLink> hall_;
    std::ostringstream line_;
    bool written_ = false;
};

}  // namespace

StartedRun StartHeadless(const Options& o) {
    InputScript script;
    std::string error;
    if (!o.InputFile.empty() && !ReadScriptFile(o.InputFile, script, error)) return {nullptr, ReportFailure(error)};
    auto run = std::make_unique<HeadlessRun>(o, std::move(script));
    if (const int code = run->Open()) return {nullptr, code};
    return {std::move(run), 0};
}

}  // namespace orvanta
