/*
 * Plays input scripts through the game binary in a data folder of their own and packs the results
 * as submissions. Record does the run; the bench readers and Shifted supply its scripts, and
 * ScoreTyped reads the score back from the table the run left. PlayedGame keeps one such run for
 * the tests to share, so they copy its submission before changing it.
 */
#include "Recordings.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "../DataFileBytes.h"
#include "../Harness.h"
#include "game/GameCodes.h"
#include "kit/InputScript.h"
#include "progress/ScoreTable.h"

namespace orvanta::test {

namespace fs = std::filesystem;

namespace {
std::string Quote(const std::string& s) { return "'" + s + "'"; }
}  // namespace

RecordedRun Record(const RecordingSetup& setup) {
    DataDir dir;
    if (!setup.Pass.empty()) dir.WriteFile("data/pass.txt", setup.Pass);
    if (!setup.Scores.empty()) dir.WriteFile("data/scores.sco", setup.Scores);
    RecordedRun run;
    run.Game.Version = ORVANTA_VERSION;
    run.Game.Frames = setup.Frames;
    // Both files are read back before the run, because the game may rewrite them and a replay has
    // to start from what the game started from.
    run.Game.Pass = dir.ReadFile("data/pass.txt");
    run.Game.Scores = dir.ReadFile("data/scores.sco");
    run.Game.MusicOn = setup.MusicOn;
    dir.WriteFile("input.txt", setup.Script);
    // The run gets the same music setting as the submission records; a replay under the other
    // setting can end differently.
    dir.WriteFile("settings.cfg", std::string("music = ") + (setup.MusicOn ? "on" : "off") + "\n");
    const fs::path at = dir.Path();
    std::string command = Quote(GameBinary()) + " --headless --data-dir " + Quote(at.string()) + " --input " +
                          Quote((at / "input.txt").string()) + " --record " + Quote((at / "recording.txt").string()) +
                          " --settings " + Quote((at / "settings.cfg").string()) + " --frames " +
                          std::to_string(setup.Frames);
    for (const auto& a : setup.Args) command.append(" ").append(Quote(a));
    // Errors go to a file so that the exception below can quote them.
    command += " 2>" + Quote((at / "stderr.txt").string());
    if (std::system(command.c_str()) != 0)
        throw std::runtime_error("the recording run failed: " + dir.ReadFile("stderr.txt"));
    run.Game.Recording = dir.ReadFile("recording.txt");
    run.ScoresAfter = dir.ReadFile("data/scores.sco");
    return run;
}

std::string BenchFile(const std::string& name) {
    return ReadBytes(fs::path(ORVANTA_SOURCE_DIR) / "bench" / "frames" / name);
}

std::string BenchScript(const std::string& name) {
    std::istringstream in(BenchFile(name));
    std::string line, out;
    while (std::getline(in, line))
        if (!line.empty() && line[0] != '#') out += line + "\n";
    return out;
}

std::string Shifted(const std::string& script, int from, int by) {
    auto parsed = ParseInputScript(script);
    if (!parsed.Error.empty()) throw std::runtime_error(parsed.Error);
    std::string out;
    for (auto e : parsed.Script.Events) {
        // With from 190 and by 12,000, an event at 189 stays and one at 200 moves to 12,200.
        if (e.Frame >= from) e.Frame += by;
        out += FormatScriptEvent(e) + "\n";
    }
    return out;
}

std::vector<std::string> ScoreEntries(const std::string& fileBytes) { return ScoreEntriesOf(fileBytes); }

std::int64_t ScoreTyped(const RecordedRun& run, const std::string& name) {
    for (const auto& entry : ScoreEntries(run.ScoresAfter))
        if (entry.rfind(name + "|", 0) == 0) return std::stoll(entry.substr(name.size() + 1));
    return -1;
}

const RecordedRun& PlayedGame() {
    // A local static is made on the first call and kept for the process. If Record throws, it
    // stays unmade and the next call tries again.
    static const RecordedRun run =
        Record({.Script = BenchScript("play.txt"), .Frames = 5420, .Scores = BenchFile("low-scores.sco")});
    return run;
}

LoadedLevelGame GameFromALoadedLevel() {
    // The frame of the first click, one after the pointer has been moved onto the item; the later
    // steps are counted from here.
    const int open = FramesToMenu + 3;
    std::vector<std::string> codes;
    for (const auto code : LevelCodes) codes.emplace_back(code);
    return {SkipIntro()
                .Mouse(FramesToMenu + 2, 400, 245)  // the menu's load-level item
                .Click(open, 400, 245)
                .Click(open + 10, 650, 138 + 28 * 5 + 10)  // level 5 in the list
                .Press(open + 30, 1)
                .Click(open + 60, 400, 100)  // new game
                .Press(open + 200, 1)        // Esc ends it
                .Text(),
            CrLfLines(codes), open + 400};
}

}  // namespace orvanta::test
