#include "hall/Replay.h"

#include "hall/Digest.h"
#include "kit/InputScript.h"

namespace orvanta::hall {

namespace {

// The files, the settings and the events up to the game's finish: two submissions of the same
// game, however far each was cut or whatever name it carries, have the same key.
std::string KeyOf(const ReplayInput& input, const InputScript& script, std::int64_t finishFrame) {
    // Each digest has a fixed 64 characters, so the joined parts cannot be confused with one
    // another.
    std::string material = Sha256Hex(input.PassBytes) + Sha256Hex(input.ScoresBytes) + (input.MusicOn ? "on" : "off");
    for (const auto& e : script.Events)
        if (e.Frame <= finishFrame) material += FormatScriptEvent(e) + "\n";
    return Sha256Hex(material);
}

}  // namespace

ReplayOutcome ReplayGame(const ReplayInput& input, const std::string& scratchRoot, const ReplaySetup& replaySetup) {
    ReplayOutcome outcome;
    static_cast<RecordingReplay&>(outcome) = ReplayRecording(input, scratchRoot, replaySetup);
    if (outcome.LastGame) {
        // The recording was read once already: it parses.
        const auto parsed = ParseInputScript(input.Recording);
        outcome.GameKey = KeyOf(input, parsed.Script, outcome.LastGame->FinishFrame);
    }
    return outcome;
}

}  // namespace orvanta::hall
