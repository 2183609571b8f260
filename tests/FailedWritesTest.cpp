// Writes that fail in a whole game: a completed level cannot write its code file, a confirmed
// name cannot write the score file. The failure is reported, the game plays on with what it
// has in memory, and the old file stays as it was. Each case runs the game in a test process
// of its own, which may take a file-size limit or give up root without touching the others.

#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "DataFileBytes.h"
#include "Harness.h"
#include "InProcessGame.h"
#include "Unprivileged.h"
#include "game/Constants.h"
#include "game/GameCodes.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;

enum class Failure {
    ReadOnlyFile,    // the old file is read-only: it must not be replaced
    LockIsFolder,    // a folder stands where the lock taken for the write is kept
    DiskFull,        // a file-size limit far below the file's size
    ReadOnlyFolder,  // data/ cannot be written
    UnreadableFile,  // the old file cannot be read: it is kept beside, never replaced
};

struct WriteCase {
    const char* File;
    Failure Kind;
};

const char* FailureName(Failure f) {
    switch (f) {
        case Failure::ReadOnlyFile: return "ReadOnlyFile";
        case Failure::LockIsFolder: return "LockIsFolder";
        case Failure::DiskFull: return "DiskFull";
        case Failure::ReadOnlyFolder: return "ReadOnlyFolder";
        case Failure::UnreadableFile: return "UnreadableFile";
    }
    return "";
}

void PrintTo(const WriteCase& c, std::ostream* out) { *out << c.File << ' ' << FailureName(c.Kind); }

bool NeedsPermissions(Failure f) { return f == Failure::ReadOnlyFolder || f == Failure::UnreadableFile; }

std::vector<std::string> CodesUpTo(int level) { return {LevelCodes.begin(), LevelCodes.begin() + level}; }

// The player's files before the write: twenty level codes, and twenty scores above one that
// any score beats. Both are far longer than the error messages, so a file-size limit can lie
// between them and still let the test see what the game reports.
const std::vector<std::string> Codes = CodesUpTo(20);
std::vector<std::string> ScoresWith(const std::string& last) {
    std::vector<std::string> entries(20, "PLAYER|100");
    entries.push_back(last);
    return entries;
}
constexpr rlim_t FileSizeLimit = 128;

constexpr int GameStart = FramesToMenu + 2;

const std::string KeptBeside =
    "data/pass.txt could not be used: it is kept as data/pass.txt.damaged, and the starting list of level codes takes "
    "its place.";

// In the test's own process, from here on: the limit or the user the case needs.
bool ImposeFailure(Failure f) {
    if (f == Failure::DiskFull) {
        std::signal(SIGXFSZ, SIG_IGN);  // a write past the limit then fails instead of killing
        const rlimit limit{FileSizeLimit, FileSizeLimit};
        return setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    return !NeedsPermissions(f) || DropRootInThisProcess();
}

std::string Reported(const InProcessGame& game, const std::string& error) {
    const auto& errors = game.FileErrors();
    return !errors.empty() && errors.back() == error ? "" : "the failed write was not reported";
}

// A new game on level 20, cleared by taking its enemies away: 1000 frames on, the completed
// level adds the code of level 21 and writes the code file, and the next level scrolls in and
// is played.
std::string ClearALevel(const GameFiles& files, Failure f) {
    InProcessGame game(SkipIntro().Click(GameStart, 300, 100).Press(GameStart + 1200, KeyRight, 30).Text(),
                       {.Files = files});
    game.G().Level = 20;
    game.RunTo(GameStart + 10);
    game.G().MonsterList.Clear();
    game.G().KillerList.Clear();
    game.RunTo(GameStart + 1250);
    const Game& g = game.G();
    // Unread, it was kept beside and the list started from level 1's code alone; the code of
    // level 21 followed it.
    const bool unread = f == Failure::UnreadableFile;
    if (g.Level != 21 || !g.GameActive) return "the game did not go on to level 21";
    if (g.PassList !=
        (unread ? std::vector<std::string>{std::string(LevelCodes[0]), std::string(LevelCodes[20])} : CodesUpTo(21)))
        return "the list in memory does not go on";
    return Reported(game, unread ? KeptBeside : "Cannot create file data/pass.txt");
}

// A score that beats the only entry, a name typed and confirmed with Enter; then a new game.
std::string ConfirmAName(const GameFiles& files) {
    const int scores = GameStart, menu = scores + 60, play = menu + 10;
    Script s = SkipIntro();
    s.Click(scores, 300, 160).Char(scores + 15, 'a').Char(scores + 30, 'b').Press(scores + 45, KeyEnter);
    s.Press(menu, KeyEsc).Click(play, 300, 100).Press(play + 5, KeyRight, 30);
    InProcessGame game(s.Text(), {.Files = files});
    const Game& g = game.G();
    game.RunTo(scores + 45);
    if (g.NameEntryActive) return "Enter left the name entry open";
    game.RunTo(play);
    const double startX = g.Dragon.X;
    game.RunTo(play + 40);
    if (!g.GameActive || g.Dragon.X <= startX) return "no game was played after the failed write";
    if (g.ScoreTable != ScoresWith("AB|0")) return "the table in memory lost the name";
    return Reported(game, "Cannot create file data/scores.sco");
}

int PlayUntilTheWriteFails(const DataDir& dir, const WriteCase& c) {
    if (!ImposeFailure(c.Kind)) {
        std::fprintf(stderr, "cannot set the case up\n");
        return 2;
    }
    const GameFiles files{dir.Path().string(), ""};
    const std::string what = std::string(c.File) == "pass.txt" ? ClearALevel(files, c.Kind) : ConfirmAName(files);
    if (!what.empty()) std::fprintf(stderr, "%s\n", what.c_str());
    return what.empty() ? 0 : 1;
}

class FailedWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(FailedWrite, IsReportedThePlayGoesOnAndTheOldFileStaysWhole) {
    const WriteCase& c = GetParam();
    if (NeedsPermissions(c.Kind) && !PermissionsCanBeTested())
        GTEST_SKIP() << "root, and no way to give root up for the game";
    GTEST_FLAG_SET(death_test_style, "fast");  // the game runs in a fork that shares this folder
    DataDir dir;
    const bool passFile = std::string(c.File) == "pass.txt";
    const std::string before = passFile ? CrLfLines(Codes) : ScoreFileBytes(ScoresWith("X|-1"));
    dir.WriteFile(std::string("data/") + c.File, before);
    const fs::path file = dir.Data(c.File), lock = dir.Data(std::string(c.File) + ".lock");
    if (NeedsPermissions(c.Kind)) OpenToOtherUsers(dir);
    if (c.Kind == Failure::LockIsFolder) fs::create_directory(lock);
    if (c.Kind == Failure::ReadOnlyFile)
        fs::permissions(file, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                        fs::perm_options::remove);
    if (c.Kind == Failure::ReadOnlyFolder)
        fs::permissions(dir.Path() / "data", fs::perms::others_write | fs::perms::group_write | fs::perms::owner_write,
                        fs::perm_options::remove);
    if (c.Kind == Failure::UnreadableFile) fs::permissions(file, fs::perms::none);

    const bool keptBeside = c.Kind == Failure::UnreadableFile;
    EXPECT_EXIT(std::exit(PlayUntilTheWriteFails(dir, c)), ::testing::ExitedWithCode(0),
                keptBeside ? KeptBeside : std::string("Cannot create file data/") + c.File);

    const fs::path old = keptBeside ? dir.Data(std::string(c.File) + ".damaged") : file;
    fs::permissions(dir.Path() / "data", fs::perms::owner_all, fs::perm_options::add);
    fs::permissions(old, fs::perms::owner_read, fs::perm_options::add);
    EXPECT_EQ(ReadBytes(old), before);
    // Nothing is left beside the file but its lock (and, unread, the file kept beside).
    for (const auto& entry : fs::directory_iterator(dir.Path() / "data")) {
        const std::string name = entry.path().filename().string();
        if (name.starts_with(std::string(c.File) + ".") && name != lock.filename() &&
            !(keptBeside && entry.path() == old))
            ADD_FAILURE() << name << " was left behind";
    }
}

// An unreadable file is kept beside at start-up, as the damaged-files cases show for both
// tables; here the level codes then go on from level 1's.
std::vector<WriteCase> WriteCases() {
    std::vector<WriteCase> cases;
    for (Failure f : {Failure::ReadOnlyFile, Failure::LockIsFolder, Failure::DiskFull, Failure::ReadOnlyFolder}) {
        cases.push_back({"pass.txt", f});
        cases.push_back({"scores.sco", f});
    }
    cases.push_back({"pass.txt", Failure::UnreadableFile});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachFile, FailedWrite, ::testing::ValuesIn(WriteCases()), [](const auto& testCase) {
    std::string file = testCase.param.File;
    return file.substr(0, file.find('.')) + FailureName(testCase.param.Kind);
});

}  // namespace
}  // namespace orvanta::test
