#include "shell/HeadlessRunner.h"

#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "shell/CommandLine.h"
#include "shell/DataFolder.h"
#include "shell/Form1.h"
#include "shell/FrameDriver.h"
#include "shell/Game.h"
#include "shell/InputRecorder.h"
#include "shell/ScriptPlayer.h"
#include "shell/Settings.h"
#include "shell/StateFile.h"

namespace orvanta {

namespace {

// The run's own output files. Every one is checked, and the data folder entered, before any
// is made, so a mistake anywhere on the command line leaves no file behind.
struct Outputs {
    std::string StatePath, RecordPath, SettingsPath;
    std::unique_ptr<std::ofstream> State;
    std::map<std::int64_t, std::vector<std::string>> Screenshots;
};

bool PlanOutputs(const Options& o, Outputs& out, std::string& error) {
    if (!o.StateFile.empty() && !PlanOutputFile(o.StateFile, "state file", out.StatePath, error)) return false;
    for (const auto& [frame, file] : o.Screenshots) {
        std::string path;
        if (!PlanOutputFile(file, "screenshot", path, error)) return false;
        out.Screenshots[frame].push_back(path);
    }
    if (!o.SettingsFile.empty() && !PlanOutputFile(o.SettingsFile, "settings file", out.SettingsPath, error))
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
    if (!EnterDataFolder(o, error)) return ReportFailure(error);
    if (!out.StatePath.empty()) {
        out.State = std::make_unique<std::ofstream>(out.StatePath, std::ios::binary | std::ios::trunc);
        if (!*out.State) return ReportFailure("cannot write state file " + o.StateFile);
    }
    InputRecorder recorder;
    if (!out.RecordPath.empty() && !recorder.Open(out.RecordPath))
        return ReportFailure("cannot write recording " + o.Record);

    // Runs stay reproducible whatever a player has saved: settings only from a file named.
    std::optional<RememberedSettings> settings;
    if (!out.SettingsPath.empty()) settings.emplace(out.SettingsPath);

    Game game;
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

    auto afterFrame = [&](int k) {
        if (auto shots = out.Screenshots.find(k); shots != out.Screenshots.end())
            for (const auto& path : shots->second) game.BackBuffer().SaveBitmap24(path);
        if (out.State) WriteStateLine(*out.State, game, k, o.Draws);
    };

    if (o.Level) game.Level = *o.Level;
    form.FormCreate();
    afterFrame(0);
    while (game.Running && (!o.Frames || form.Frame() < *o.Frames)) {
        form.LoopPass();
        afterFrame(form.Frame());
    }
    form.FormDestroy();
    if (out.State) {
        out.State->flush();
        if (!*out.State) return ReportFailure("could not finish writing state file " + o.StateFile);
    }
    return 0;
}

}  // namespace orvanta
