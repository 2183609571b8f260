#include "shell/HeadlessRunner.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <vector>

#include "kit/NdxSystem.h"
#include "shell/CommandLine.h"
#include "shell/DataFolder.h"
#include "shell/Form1.h"
#include "shell/FrameDriver.h"
#include "shell/Game.h"
#include "shell/InputRecorder.h"
#include "shell/ScriptPlayer.h"
#include "shell/StateFile.h"

namespace orvanta {

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "orvanta: %s\n", message.c_str());
    return 2;
}

// The run's own output files. Every one is checked, and the data folder entered, before any
// is made, so a mistake anywhere on the command line leaves no file behind.
struct Outputs {
    std::string StatePath, RecordPath;
    std::unique_ptr<std::ofstream> State;
    std::map<std::int64_t, std::vector<std::string>> Screenshots;
};

// Paths made absolute while the command line's folder is still current; the first problem.
std::string PlanOutputs(const Options& o, Outputs& out) {
    if (!o.StateFile.empty()) {
        out.StatePath = AbsolutePath(o.StateFile);
        if (!CanCreateFile(out.StatePath)) return "cannot write state file " + o.StateFile;
    }
    for (const auto& [frame, file] : o.Screenshots) {
        const std::string path = AbsolutePath(file);
        if (!CanCreateFile(path)) return "cannot write screenshot " + file;
        out.Screenshots[frame].push_back(path);
    }
    if (!o.Record.empty()) {
        out.RecordPath = AbsolutePath(o.Record);
        if (!CanCreateFile(out.RecordPath)) return "cannot write recording " + o.Record;
    }
    return "";
}

}  // namespace

int RunHeadless(const Options& o) {
    InputScript script;
    std::string error;
    if (!o.InputFile.empty() && !ReadScriptFile(o.InputFile, script, error)) return Fail(error);
    Outputs out;
    if (std::string problem = PlanOutputs(o, out); !problem.empty()) return Fail(problem);
    if (!EnterDataFolder(o, error)) return Fail(error);
    if (!out.StatePath.empty()) {
        out.State = std::make_unique<std::ofstream>(out.StatePath, std::ios::binary | std::ios::trunc);
        if (!*out.State) return Fail("cannot write state file " + o.StateFile);
    }
    InputRecorder recorder;
    if (!out.RecordPath.empty() && !recorder.Open(out.RecordPath)) return Fail("cannot write recording " + o.Record);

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
        if (!*out.State) return Fail("could not finish writing state file " + o.StateFile);
    }
    return 0;
}

}  // namespace orvanta
