#include "shell/HeadlessRunner.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>

#include "kit/InputScript.h"
#include "kit/NdxSystem.h"
#include "shell/CommandLine.h"
#include "shell/Form1.h"
#include "shell/FrameDriver.h"
#include "shell/Game.h"
#include "shell/StateFile.h"

namespace orvanta {

namespace {

int Fail(const std::string& message) {
    std::fprintf(stderr, "orvanta: %s\n", message.c_str());
    return 2;
}

// The output files, opened before the game starts so that a bad path stops the run at once.
struct Outputs {
    std::unique_ptr<std::ofstream> State;
    std::map<std::int64_t, std::vector<std::string>> Screenshots;
};

void ApplyEvent(const ScriptEvent& e, Game& game, TForm1& form, std::map<int, std::int64_t>& clocks) {
    switch (e.Type) {
        case ScriptEvent::Kind::Key: game.Input.SetKey(e.A, e.Down); break;
        case ScriptEvent::Kind::Button: game.Input.SetButton(e.Down); break;
        case ScriptEvent::Kind::Mouse: form.FormMouseMove(e.A, e.B); break;
        case ScriptEvent::Kind::Char: form.FormKeyPress(static_cast<char>(e.A)); break;
        case ScriptEvent::Kind::Clock: clocks[e.Frame] = e.Seconds; break;
    }
}

}  // namespace

int RunHeadless(const Options& o) {
    InputScript script;
    if (!o.InputFile.empty()) {
        std::ifstream in(o.InputFile, std::ios::binary);
        if (!in) return Fail("cannot read input script " + o.InputFile);
        std::ostringstream text;
        text << in.rdbuf();
        auto parsed = ParseInputScript(text.str());
        if (!parsed.Error.empty()) return Fail(o.InputFile + ": " + parsed.Error);
        script = std::move(parsed.Script);
    }

    Outputs out;
    if (!o.StateFile.empty()) {
        out.State = std::make_unique<std::ofstream>(AbsolutePath(o.StateFile), std::ios::binary | std::ios::trunc);
        if (!*out.State) return Fail("cannot write state file " + o.StateFile);
    }
    for (const auto& [frame, file] : o.Screenshots) {
        const std::string path = AbsolutePath(file);
        std::ofstream probe(path, std::ios::binary | std::ios::app);
        if (!probe) return Fail("cannot write screenshot " + file);
        out.Screenshots[frame].push_back(path);
    }

    const std::string dataDir = o.DataDir.empty() ? ExecutableFolder() : o.DataDir;
    if (!dataDir.empty() && !ChangeFolder(dataDir)) return Fail("cannot enter data folder " + dataDir);

    Game game;
    std::vector<NDX_DrawRecord> draws;
    if (o.Draws) game.BackBuffer().DrawLog = &draws;

    // The calendar time that the music reads: the seed, one second later every 60 frames,
    // unless the script gives the time of that frame.
    int frame = 0;
    std::map<int, std::int64_t> clocks;
    const std::int64_t seed = o.Seed.value_or(0);
    game.CalendarTime = [&] {
        auto given = clocks.find(frame);
        return given != clocks.end() ? given->second : seed + frame / 60;
    };

    TForm1 form(game, nullptr);
    std::size_t next = 0;
    auto applyEventsOf = [&](int k) {
        for (; next < script.Events.size() && script.Events[next].Frame <= k; ++next)
            ApplyEvent(script.Events[next], game, form, clocks);
    };
    auto afterFrame = [&](int k) {
        if (auto shots = out.Screenshots.find(k); shots != out.Screenshots.end())
            for (const auto& path : shots->second) game.BackBuffer().SaveBitmap24(path);
        if (out.State) WriteStateLine(*out.State, game, k, o.Draws);
        ClearFrameLogs(game);
    };

    applyEventsOf(0);
    if (o.Level) game.Level = *o.Level;
    form.FormCreate();
    afterFrame(0);
    while (game.Running && (!o.Frames || frame < *o.Frames)) {
        ++frame;
        applyEventsOf(frame);
        RunFrame(game);
        afterFrame(frame);
    }
    form.FormDestroy();
    if (out.State) {
        out.State->flush();
        if (!*out.State) return Fail("could not finish writing state file " + o.StateFile);
    }
    return 0;
}

}  // namespace orvanta
