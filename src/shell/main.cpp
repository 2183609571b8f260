// Orvanta: steer the dragon through forty levels, trap the enemies in bubbles, burst them.

#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

#include "kit/NdxSystem.h"
#include "kit/NdxWindow.h"
#include "shell/CommandLine.h"
#include "shell/Form1.h"
#include "shell/Game.h"
#include "shell/HeadlessRunner.h"

namespace {

// The result is the exit code: 2 when the data folder cannot be entered, 1 when no window opens, 0
// after the form has run.
int RunInWindow(const orvanta::Options& o) {
    using namespace orvanta;
    // If the executable's folder comes back empty too, the current folder is kept. Relative names
    // such as data/scores.sco depend on this step.
    const std::string dataDir = o.DataDir.empty() ? ExecutableFolder() : o.DataDir;
    if (!dataDir.empty() && !ChangeFolder(dataDir)) {
        std::fprintf(stderr, "orvanta: cannot enter data folder %s\n", dataDir.c_str());
        return 2;
    }
    // Declared ahead of game and form, so it is destroyed last, after the form that was given its
    // address.
    NDX_Window window;
    if (!window.Create("Orvanta", o.Windowed)) {
        std::fprintf(stderr, "orvanta: cannot open a window (is there a display? try --headless)\n");
        return 1;
    }
    Game game;
    // Set before the form is created, so the clock is in place by FormCreate.
    game.CalendarTime = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
    TForm1 form(game, &window);
    form.FormCreate();
    form.FormPaint();
    form.FormDestroy();
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = orvanta::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) {
        std::fprintf(stderr, "orvanta: %s\n", parsed.Error.c_str());
        return 2;
    }
    if (parsed.Opts.Help) {
        std::fputs(orvanta::UsageText(), stdout);
        return 0;
    }
    const int code = parsed.Opts.Headless ? orvanta::RunHeadless(parsed.Opts) : RunInWindow(parsed.Opts);
    // By now RunInWindow has returned and its form, game and window are destroyed. The early
    // returns above skip this call.
    orvanta::ShutdownKit();
    return code;
}
