// Orvanta: steer the dragon through forty levels, trap the enemies in bubbles, burst them.

#include <cstdio>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "kit/NdxSystem.h"
#include "kit/NdxWindow.h"
#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/EscapedError.h"
#include "app/Form1.h"
#include "game/Game.h"
#include "app/HeadlessRunner.h"
#include "app/InputRecorder.h"
#include "app/ScriptPlayer.h"
#include "app/Settings.h"

namespace {

using orvanta::ReportFailure;

int RunInWindow(const orvanta::Options& o) {
    using namespace orvanta;
    std::string error;
    std::optional<ScriptPlayer> replay;
    if (!o.Replay.empty()) {
        InputScript script;
        if (!ReadScriptFile(o.Replay, script, error)) return ReportFailure(error);
        replay.emplace(std::move(script));
    }
    // The recording is made only once the data folder has been found, so that a mistake
    // on the command line leaves no file behind.
    std::string recording, settingsFile;
    if (!o.Record.empty() && !PlanOutputFile(o.Record, "recording", recording, error)) return ReportFailure(error);
    if (!o.SettingsFile.empty() && !PlanOutputFile(o.SettingsFile, "settings file", settingsFile, error, true))
        return ReportFailure(error);
    std::string playersSettings;
    GameFiles files;
    if (!FindGameFiles(o, files, error, &playersSettings)) return ReportFailure(error);
    InputRecorder recorder;
    if (!recording.empty() && !recorder.Open(recording))
        return ReportFailure(OutputFailure("recording", o.Record, recorder.File().Why()));

    // The command line wins over the remembered settings for this run.
    RememberedSettings settings(settingsFile.empty() ? playersSettings : settingsFile);
    const Settings& saved = settings.Saved();
    NDX_Window window;
    if (!window.Create("Orvanta", o.Windowed || !saved.FullScreen, saved.WindowWidth, saved.WindowHeight))
        return ReportFailure("cannot open a window (no display? try --headless)", 1);
    window.SetScaling(o.Scale.value_or(saved.Scale));
    Game game;
    game.Files = files;
    game.SoundDevice.SetVolumes(saved.SoundVolume, saved.MusicVolume);
    FormSetup setup;
    setup.Clock = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    if (replay) setup.Script = &*replay;
    if (recorder.IsOpen()) setup.Recorder = &recorder;
    setup.Settings = &settings;
    TForm1 form(game, &window, setup);
    form.FormCreate();
    form.FormPaint();
    form.FormDestroy();
    // A recording that could not be written has ended the run.
    if (recorder.IsOpen() && !recorder.Close())
        return ReportFailure(OutputFailure("recording", o.Record, recorder.File().Why()));
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = orvanta::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) return ReportFailure(parsed.Error);
    if (parsed.Opts.Help || parsed.Opts.Version) {
        std::fputs(parsed.Opts.Help ? orvanta::UsageText() : orvanta::VersionText(), stdout);
        return 0;
    }
    // What escapes has closed the music and the window on its way out; a windowed run also
    // shows it in a message box.
    const auto show = [&](const std::string& message) {
        if (!parsed.Opts.Headless) orvanta::NDX_Window::ShowMessage("Orvanta", message, nullptr);
    };
    const auto run = [&] {
        return orvanta::RunShowingEscapedErrors(
            [&] { return parsed.Opts.Headless ? orvanta::RunHeadless(parsed.Opts) : RunInWindow(parsed.Opts); }, show);
    };
    int code = run();
    while (code == 0 && !parsed.Opts.Headless && orvanta::OfferNewGame()) code = run();
    orvanta::ShutdownKit();
    return code;
}
