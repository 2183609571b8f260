#include "app/SubmitCommand.h"

#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <optional>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/HallClient.h"
#include "app/HallSubmission.h"
#include "app/RecordingHead.h"
#include "app/RecordingReplay.h"
#include "app/Settings.h"
#include "game/GameFiles.h"
#include "kit/FileLimits.h"
#include "kit/InputScript.h"
#include "kit/Printable.h"
#include "kit/StringList.h"

namespace orvanta {

namespace {

// Polls of the verdict, backing off to 8 s: about five minutes for a busy hall.
constexpr int VerdictPolls = 45;
// Frames replayed after the last event, as the hall does when no cut is given.
constexpr std::int64_t FramesAfterLastEvent = 600;

// The frame the recording's last finished game closed on, found by replaying it here as the hall
// will: a run recorded to its end goes on after its game (the menu, the next game begun and
// left), and the hall replays only a little past the game it judges. Nothing when no game
// finishes in it (the hall then says why).
std::optional<std::int64_t> LastGameCut(const std::string& recording, const std::string& dataFolder) {
    const auto head = FindRecordingHead(recording);
    const auto parsed = ParseInputScript(recording);
    if (!head || !parsed.Error.empty()) return std::nullopt;
    const std::int64_t lastEvent = parsed.Script.Events.empty() ? 0 : parsed.Script.Events.back().Frame;
    const char* tmp = std::getenv("TMPDIR");
    std::string scratch = (std::filesystem::path(tmp && *tmp ? tmp : "/tmp") / "orvanta-submit-XXXXXX").string();
    if (!::mkdtemp(scratch.data())) return std::nullopt;
    ReplaySetup setup;
    setup.DataFolder = dataFolder;
    const RecordingReplay replay = ReplayRecording(
        {recording, lastEvent + FramesAfterLastEvent, head->Pass, head->Scores, head->MusicOn}, scratch, setup);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    if (!replay.LastGame) return std::nullopt;
    return replay.LastGame->FinishFrame;
}

}  // namespace

int SubmitRecording(const Options& o) {
    const std::string shown = Printable(o.Submit, 200);
    std::string why;
    const auto recording = ReadFileBytes(o.Submit, MaxScriptFileBytes, &why);
    if (!recording) return ReportFailure("cannot read recording " + shown + ": " + why);
    const HallSubmission submission = BuildHallSubmission(*recording, std::nullopt, "", std::nullopt);
    if (submission.Body.empty()) return ReportFailure("recording " + shown + ": " + submission.Error);

    std::string settingsFile = o.SettingsFile, error;
    GameFiles files;
    std::string* foundSettings = settingsFile.empty() ? &settingsFile : nullptr;
    if (!FindGameFiles(o, files, error, foundSettings)) return ReportFailure(error);
    const RememberedSettings settings(settingsFile);
    const Settings& chosen = settings.Saved();
    if (chosen.Hall.empty())
        return ReportFailure("no hall is set: add \"hall = URL\" to the settings file " + Printable(settingsFile, 200));
    // The name as the settings give it: the hall takes it for a score that took no place.
    const HallClient hall(chosen.Hall);
    const HallSubmission named =
        BuildHallSubmission(*recording, LastGameCut(*recording, files.DataFolder), chosen.HallName, std::nullopt);
    const HallVerdict sent = hall.Submit(named.Body);
    if (sent.Result == HallVerdict::Kind::Unreachable) return ReportFailure(sent.Reason);
    HallVerdict verdict = sent;
    if (sent.Result == HallVerdict::Kind::Pending)
        verdict = hall.AwaitVerdict(sent.Id, VerdictPolls, [] { return false; });
    switch (verdict.Result) {
        case HallVerdict::Kind::Accepted:
            std::printf("accepted: %lld points, level %lld", static_cast<long long>(verdict.Score),
                        static_cast<long long>(verdict.Level));
            if (verdict.Rank > 0) std::printf(", rank %lld", static_cast<long long>(verdict.Rank));
            std::printf("\n");
            return 0;
        case HallVerdict::Kind::Refused: std::printf("refused: %s\n", Printable(verdict.Reason, 400).c_str()); return 1;
        default: return ReportFailure("the hall has not judged game " + verdict.Id + " yet; ask it again later");
    }
}

}  // namespace orvanta
