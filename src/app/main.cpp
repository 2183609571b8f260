// Orvanta: steer the dragon through forty levels, trap the enemies in bubbles, burst them.

#include <cstdio>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/EscapedError.h"
#include "app/GameRun.h"
#include "app/HeadlessRunner.h"
#include "app/SubmitCommand.h"
#include "app/TopCommand.h"
#include "kit/NdxSystem.h"
#include "kit/NdxWindow.h"

namespace {

using namespace orvanta;

// The program one frame step at a time: a run of the game, and where the platform offers one
// (a page), a new run once the player asks for it.
class Program {
public:
    explicit Program(Options options) : options_(std::move(options)) { Start(); }

    // False once the program has ended.
    bool Step() {
        if (!run_) return awaitingNewGame_ && (!NewGameAsked() || Start());
        bool going = false;
        const int code = Guarded([&] {
            going = run_->Step();
            return going ? 0 : run_->Finish();
        });
        if (going && run_) return true;
        run_.reset();
        return Ended(code);
    }

    int ExitCode() const { return exitCode_; }

private:
    // An error that escapes a run has closed it, its music and its window, before it is shown.
    template <class Body>
    int Guarded(Body&& body) {
        const auto show = [&](const std::string& message) {
            if (!options_.Headless) NDX_Window::ShowMessage("Orvanta", message, nullptr);
        };
        return RunShowingEscapedErrors(
            [&] {
                try {
                    return body();
                } catch (...) {
                    run_.reset();
                    throw;
                }
            },
            show);
    }

    // True while a run goes on.
    bool Start() {
        awaitingNewGame_ = false;
        const int code = Guarded([&] {
            StartedRun started = options_.Headless ? StartHeadless(options_) : StartInWindow(options_);
            run_ = std::move(started.Run);
            return started.ExitCode;
        });
        return run_ ? true : Ended(code);
    }

    // True while the program waits for the player to ask for a new game.
    bool Ended(int code) {
        exitCode_ = code;
        awaitingNewGame_ = code == 0 && !options_.Headless && OfferNewGame();
        return awaitingNewGame_;
    }

    Options options_;
    std::unique_ptr<GameRun> run_;
    bool awaitingNewGame_ = false;
    int exitCode_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.Error.empty()) return ReportFailure(parsed.Error);
    if (parsed.Opts.Help || parsed.Opts.Version) {
        std::fputs(parsed.Opts.Help ? UsageText() : VersionText(), stdout);
        return 0;
    }
    if (!parsed.Opts.Submit.empty()) return SubmitRecording(parsed.Opts);
    if (parsed.Opts.Top) return PrintTop(parsed.Opts);
    // Kept for a page, which calls its steps after main has returned.
    static Program program(parsed.Opts);
    return DriveFrames([] { return program.Step(); }, [] { return program.ExitCode(); });
}
