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
#include "game/Game.h"
#include "app/InputRecorder.h"
#include "app/OutputFile.h"
#include "app/ScriptPlayer.h"
#include "app/Settings.h"
#include "app/StateFile.h"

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

}  // namespace

int RunHeadless(const Options& o) {
    InputScript script;
    std::string error;
    if (!o.InputFile.empty() && !ReadScriptFile(o.InputFile, script, error)) return ReportFailure(error);
    Outputs out;
    if (!PlanOutputs(o, out, error)) return ReportFailure(error);
    GameFiles files;
    if (!FindGameFiles(o, files, error)) return ReportFailure(error);
    if (!out.StatePath.empty() && !out.State.Open(out.StatePath))
        return ReportFailure(OutputFailure("state file", o.StateFile, out.State.Why()));
    InputRecorder recorder;
    if (!out.RecordPath.empty() && !recorder.Open(out.RecordPath))
        return ReportFailure(OutputFailure("recording", o.Record, recorder.File().Why()));

    // Runs stay reproducible whatever a player has saved: settings only from a file named.
    std::optional<RememberedSettings> settings;
    if (!out.SettingsPath.empty()) settings.emplace(out.SettingsPath);

    Game game;
    game.Files = files;
    std::vector<NDX_DrawRecord> draws;
    if (o.Draws) game.BackBuffer().DrawLog = &draws;

    // The calendar time that the music reads: the seed, one second later every 60 frames,
    // unless the script gives the time of that frame.
    ScriptPlayer player(std::move(script));
    const std::int64_t seed = o.Seed.value_or(0);
    TForm1* formPointer = nullptr;
    FormSetup setup;
    setup.Clock = [&] { return seed + formPointer->Frame() / 60; };
    setup.Script = &player;
    if (recorder.IsOpen()) setup.Recorder = &recorder;
    if (settings) setup.Settings = &*settings;
    TForm1 form(game, nullptr, setup);
    formPointer = &form;

    // Each is false once an output file could not be written: the run ends there.
    std::ostringstream line;
    auto afterFrame = [&](int k) {
        if (auto shots = out.Screenshots.find(k); shots != out.Screenshots.end()) {
            const NDX_Surface& picture = game.BackBuffer();
            const std::string bytes = EncodeBitmap24(picture.Pixels(), picture.Width(), picture.Height());
            std::string why;
            for (const auto& path : shots->second)
                if (!OutputFile::WriteWhole(path, bytes, why)) {
                    out.Failure = OutputFailure("screenshot", path, why);
                    return false;
                }
        }
        if (!out.State.IsOpen()) return true;
        line.str("");
        WriteStateLine(line, game, k, o.Draws);
        if (out.State.Write(line.str())) return true;
        out.Failure = OutputFailure("state file", o.StateFile, out.State.Why());
        return false;
    };
    auto recorded = [&] {
        if (!recorder.File().Failed()) return true;
        out.Failure = OutputFailure("recording", o.Record, recorder.File().Why());
        return false;
    };

    if (o.Level) game.Level = *o.Level;
    form.FormCreate();
    bool written = afterFrame(0);
    while (written && game.Running && (!o.Frames || form.Frame() < *o.Frames)) {
        form.LoopPass();
        written = recorded() && afterFrame(form.Frame());
    }
    form.FormDestroy();
    // What was written stays, whichever file failed; the first failure is the one reported.
    const bool stateClosed = out.State.Close(), recordingClosed = recorder.Close();
    if (out.Failure.empty() && !stateClosed) out.Failure = OutputFailure("state file", o.StateFile, out.State.Why());
    if (out.Failure.empty() && !recordingClosed) recorded();
    if (!out.Failure.empty()) return ReportFailure(out.Failure);
    return 0;
}

}  // namespace orvanta
