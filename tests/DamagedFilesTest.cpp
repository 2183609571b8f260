// Damaged and missing files: every picture, sound, the tune and each data file missing, empty,
// cut short, overwritten with random bytes, a folder in its place, or unreadable; pictures,
// sounds and the tune also with a header that claims more than the file holds. The game still
// starts, reaches the menu, plays and shows every screen that reads the files; the help file it
// cannot read is reported by name and left as it was; a score table or level-code file it
// cannot use is kept beside and the starting one takes its place; no whole level code or
// score entry is lost; a picture, sound or tune whose header claims more than its file is
// reported once.
// Pictures, sounds and the tune also come as a FIFO, a device, padded to 300 MB, in kinds the
// decoder does not read, at a rate or with notes that would cost minutes: each one that is not
// loaded is reported once, with its reason, and costs nothing.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <random>

#include <sys/stat.h>
#include <sys/wait.h>

#include "DataFileBytes.h"
#include "FileDamage.h"
#include "Harness.h"
#include "InGameFolder.h"
#include "InProcessGame.h"
#include "MidiBytes.h"
#include "Unprivileged.h"
#include "app/Settings.h"
#include "game/Assets.h"
#include "game/Constants.h"
#include "game/GameCodes.h"
#include "kit/FileLimits.h"
#include "kit/StringList.h"
#include "progress/LevelCodes.h"
#include "progress/ScoreTable.h"
#include "screens/HighScores.h"

namespace orvanta::test {
namespace {

namespace fs = std::filesystem;

// A player's files worth losing: five level codes and ten scores.
std::vector<std::string> FiveCodes() { return {LevelCodes.begin(), LevelCodes.begin() + 5}; }
std::vector<std::string> TenEntries() {
    return {"ANNA|9000", "BO|8000",  "CY|7000",  "DEE|6000", "EVE|5000",
            "FAY|4000",  "GUS|3000", "HAL|2000", "IDA|1000", "JO|500"};
}

struct DataFileCase {
    const char* File;
    const char* ListInState;         // where the state file shows the lines read, if it does
    std::vector<std::string> Lines;  // the file in plain text
    Damage Kind;
};

void PrintTo(const DataFileCase& c, std::ostream* out) { *out << c.File << ' ' << DamageName(c.Kind); }

std::string PrintDataFileCase(const ::testing::TestParamInfo<DataFileCase>& info) {
    std::string file = info.param.File;
    file = file.substr(0, file.find('.'));
    return file + DamageName(info.param.Kind);
}

class DamagedDataFile : public ::testing::TestWithParam<DataFileCase> {};

TEST_P(DamagedDataFile, IsReportedIfUnreadableLeftAsItWasAndLosesNoWholeLine) {
    const DataFileCase& c = GetParam();
    DataDir dir;
    const std::string relative = std::string("data/") + c.File;
    const bool scores = relative == "data/scores.sco";
    dir.WriteFile(relative, scores ? ScoreFileBytes(c.Lines) : CrLfLines(c.Lines));
    std::string wrapper;
    if (c.Kind == Damage::Unreadable) {
        if (!PermissionsCanBeTested()) GTEST_SKIP() << "root, and no way to run the game as another user";
        OpenToOtherUsers(dir);
        wrapper = WherePermissionsCount();
    }
    const std::string before = DamageFile(dir, relative, c.Kind);

    const auto r = RunGame(dir, PlayAndVisitEveryDataScreen(), {"--frames", std::to_string(LastFrame)}, wrapper);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ExpectPlayedThrough(r.Frames);
    EXPECT_EQ(r.Stderr, CannotBeOpened(c.Kind) ? "Cannot open file " + relative + "\norvanta: " + relative + ": " +
                                                     ReasonGiven(c.Kind) + "\n"
                                               : "");
    EXPECT_EQ(WhatIsLeftAt(dir.Path() / relative), before) << "the file was written";

    // Cut short, the file's whole lines are all still there.
    if (c.Kind == Damage::Truncated && *c.ListInState) {
        const std::size_t whole = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        const auto& read = r[0][c.ListInState];
        ASSERT_GE(read.size(), whole);
        for (std::size_t i = 0; i < whole; ++i) EXPECT_EQ(read[i], c.Lines[i]) << "line " << i;
    }
}

std::vector<DataFileCase> DataFileCases() {
    std::vector<DataFileCase> cases;
    const std::vector<std::string> help = {"HOW TO PLAY", "", "Left and Right walk, Up jumps, Space blows.",
                                           "Trap the enemies in bubbles and burst them."};
    for (Damage d : AllDamages) cases.push_back({"help.dat", "", help, d});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachDataFile, DamagedDataFile, ::testing::ValuesIn(DataFileCases()), PrintDataFileCase);

// The player's two tables. One that cannot be used (missing, unreadable, too large, or without
// a single valid entry) is kept beside as FILE.damaged, the player is told, and the starting
// table the generator ships takes its place, so a score can be placed and level 1 is open.
// One with a valid entry left is read as it is.
struct TableCase {
    const char* File;
    const char* Name;
    std::optional<Damage> Kind;  // or, without one, these bytes
    std::string Bytes;
    const char* Why;  // the reason given when the file cannot be read
    bool Mends;
};

void PrintTo(const TableCase& c, std::ostream* out) { *out << c.File << ' ' << c.Name; }

class DamagedTable : public ::testing::TestWithParam<TableCase> {};

TEST_P(DamagedTable, IsKeptBesideAndTheStartingTableTakesItsPlace) {
    const TableCase& c = GetParam();
    DataDir dir;
    const std::string relative = std::string("data/") + c.File;
    const bool scores = std::string(c.File) == "scores.sco";
    const std::string shipped = dir.ReadFile(relative);
    dir.WriteFile(relative, scores ? ScoreFileBytes(TenEntries()) : CrLfLines(FiveCodes()));
    std::string wrapper;
    if (c.Kind == Damage::Unreadable) {
        if (!PermissionsCanBeTested()) GTEST_SKIP() << "root, and no way to run the game as another user";
        OpenToOtherUsers(dir);
        wrapper = WherePermissionsCount();
    }
    std::string before;
    if (c.Kind)
        before = DamageFile(dir, relative, *c.Kind);
    else
        dir.WriteFile(relative, before = c.Bytes);

    const auto r = RunGame(dir, PlayAndVisitEveryDataScreen(), {"--frames", std::to_string(LastFrame)}, wrapper);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ExpectPlayedThrough(r.Frames);
    const fs::path file = dir.Path() / relative, kept = dir.Path() / (relative + ".damaged");
    if (!c.Mends) {
        EXPECT_EQ(r.Stderr, "");
        EXPECT_EQ(WhatIsAt(file), before);
        EXPECT_FALSE(fs::exists(kept));
        // Its whole lines are all read.
        const auto read = r[0][scores ? "ScoreTable" : "PassList"].get<std::vector<std::string>>();
        const auto lines = scores ? TenEntries() : FiveCodes();
        const auto whole = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\n'));
        ASSERT_GE(read.size(), whole);
        for (std::size_t i = 0; i < whole; ++i) EXPECT_EQ(read[i], lines[i]) << "line " << i;
        return;
    }
    const std::string what = scores ? "high-score table" : "list of level codes";
    std::string told = *c.Why ? "Cannot open file " + relative + "\norvanta: " + relative + ": " + c.Why + "\n" : "";
    told += c.Kind == Damage::Missing ? "The starting " + what + " takes its place.\n"
                                      : relative + " could not be used: it is kept as " + relative +
                                            ".damaged, and the starting " + what + " takes its place.\n";
    EXPECT_EQ(r.Stderr, told);
    EXPECT_EQ(WhatIsAt(file), shipped) << "the starting table, as the generator ships it";
    EXPECT_EQ(WhatIsLeftAt(kept), c.Kind == Damage::Missing ? "<missing>" : before);
    const auto read = r[0][scores ? "ScoreTable" : "PassList"].get<std::vector<std::string>>();
    if (scores)
        EXPECT_EQ(read, std::vector<std::string>(StartingScoreEntries.begin(), StartingScoreEntries.end()));
    else
        EXPECT_EQ(read, std::vector<std::string>{std::string(LevelCodes[0])}) << "level 1 is open";
}

// Bytes from a fixed generator, all the way through.
std::string BinaryBytes(std::size_t size) {
    std::mt19937 random(7);
    std::string bytes;
    while (bytes.size() < size) bytes += static_cast<char>(std::uniform_int_distribution<int>(0, 255)(random));
    return bytes;
}

std::vector<TableCase> TableCases() {
    std::vector<TableCase> cases;
    for (const char* file : {"scores.sco", "pass.txt"}) {
        const bool scores = std::string(file) == "scores.sco";
        cases.push_back({file, "Missing", Damage::Missing, "", "no such file", true});
        cases.push_back({file, "Empty", Damage::Empty, "", "", true});
        cases.push_back({file, "Truncated", Damage::Truncated, "", "", false});
        cases.push_back({file, "RandomBytes", Damage::RandomBytes, "", "", true});
        cases.push_back({file, "Folder", Damage::Folder, "", "is a folder", true});
        cases.push_back({file, "Unreadable", Damage::Unreadable, "", "Permission denied", true});
        cases.push_back({file, "Binary", std::nullopt, BinaryBytes(4096), "", true});
        cases.push_back({file, "TwoMegabytesOfText", std::nullopt, std::string(2 * 1024 * 1024, 'a'),
                         "is larger than 65536 bytes", true});
        cases.push_back({file, "HugeLineCount", std::nullopt, std::string(60000, '\n'), "", true});
        cases.push_back({file, "NoValidEntry", std::nullopt,
                         scores ? ScoreFileBytes({"NO BAR", "X|1x", "Y|99999999999"})
                                : CrLfLines({std::string(LevelCodes[1]), std::string(LevelCodes[2])}),
                         "", true});
    }
    cases.push_back({"scores.sco", "MoreEntriesThanTheLimit", std::nullopt,
                     ScoreFileBytes(std::vector<std::string>(MaxScoreEntries + 1, "A|1")), "", true});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(EachTable, DamagedTable, ::testing::ValuesIn(TableCases()), [](const auto& testCase) {
    std::string file = testCase.param.File;
    return file.substr(0, file.find('.')) + testCase.param.Name;
});

// Pictures: each damage is done to all 21 at once. The kit loads each on its own and draws
// nothing from one it could not load, so one case per damage meets every picture with it.
class DamagedPictures : public ::testing::TestWithParam<Damage> {};

TEST_P(DamagedPictures, LeaveTheGameQuietAndPlayable) {
    DataDir dir;
    std::string wrapper;
    if (GetParam() == Damage::Unreadable) {
        if (!PermissionsCanBeTested()) GTEST_SKIP() << "root, and no way to run the game as another user";
        OpenToOtherUsers(dir);
        wrapper = WherePermissionsCount();
    }
    const PictureSet pictures;
    std::vector<std::string> names;
    for (const auto& [member, key] : PictureTable) {
        names.push_back((pictures.*member).Name());
        DamageFile(dir, names.back(), GetParam());
    }

    const auto r = RunGame(dir, PlayAndVisitEveryDataScreen(), {"--frames", std::to_string(LastFrame)}, wrapper);
    ASSERT_EQ(r.ExitCode, 0) << r.Stderr;
    ExpectPlayedThrough(r.Frames);
    ExpectRefusalsReported(r.Stderr, names, GetParam());
}

INSTANTIATE_TEST_SUITE_P(AllAtOnce, DamagedPictures, ::testing::ValuesIn(PictureDamages),
                         [](const auto& testCase) { return std::string(DamageName(testCase.param)); });

// ---- Streams, the settings file, output files and full disks ----
// A script may come through a pipe, but a folder or a device is refused; a settings file
// that is no plain file, too large or holds a NUL is reported and never replaced; an output
// file that cannot be written ends the run with exit code 2 and one line, and what was
// written stays. Every run has a time limit, so a game that would hang fails instead.

enum class Hostile {
    InputFifo,
    InputDevice,
    InputFolder,
    ReplayDevice,
    ReplayFolder,
    HugeCountScript,
    ScriptWithEscapes,
    SettingsFifo,
    SettingsPadded,
    SettingsNul,
    SettingsReadOnly,
    ScreenshotReadOnlyFolder,
    ScreenshotDiskFull,
    RecordReadOnlyFolder,
    RecordDiskFull,
    StateReadOnlyFolder,
    StateDiskFull,
    FullDiskAtStart,
    FullDiskDuringPlay,
};

const char* HostileName(Hostile h) {
    switch (h) {
        case Hostile::InputFifo: return "InputFifo";
        case Hostile::InputDevice: return "InputDevice";
        case Hostile::InputFolder: return "InputFolder";
        case Hostile::ReplayDevice: return "ReplayDevice";
        case Hostile::ReplayFolder: return "ReplayFolder";
        case Hostile::HugeCountScript: return "HugeCountScript";
        case Hostile::ScriptWithEscapes: return "ScriptWithEscapes";
        case Hostile::SettingsFifo: return "SettingsFifo";
        case Hostile::SettingsPadded: return "SettingsPadded";
        case Hostile::SettingsNul: return "SettingsNul";
        case Hostile::SettingsReadOnly: return "SettingsReadOnly";
        case Hostile::ScreenshotReadOnlyFolder: return "ScreenshotReadOnlyFolder";
        case Hostile::ScreenshotDiskFull: return "ScreenshotDiskFull";
        case Hostile::RecordReadOnlyFolder: return "RecordReadOnlyFolder";
        case Hostile::RecordDiskFull: return "RecordDiskFull";
        case Hostile::StateReadOnlyFolder: return "StateReadOnlyFolder";
        case Hostile::StateDiskFull: return "StateDiskFull";
        case Hostile::FullDiskAtStart: return "FullDiskAtStart";
        case Hostile::FullDiskDuringPlay: return "FullDiskDuringPlay";
    }
    return "";
}

struct HostileCase {
    Hostile Kind;
    int ExitCode;
    std::string Reported;  // what stderr must hold (a regular expression)
};

void PrintTo(const HostileCase& c, std::ostream* out) { *out << HostileName(c.Kind); }

// A small tmpfs over a folder, unmounted again whatever the test does. Only root may mount.
class SmallDisk {
public:
    SmallDisk(const fs::path& at, const char* size) : at_(at) {
        const std::string command = "mount -t tmpfs -o size=" + std::string(size) + " orvanta-test " + at.string();
        mounted_ = RunningAsRoot() && std::system((command + " 2>/dev/null").c_str()) == 0;
    }
    ~SmallDisk() {
        if (mounted_) std::system(("umount " + at_.string()).c_str());
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool Mounted() const { return mounted_; }
    // Writes a file until the disk has no room left.
    void Fill() const {
        std::ofstream filler(at_ / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size())) && filler.flush()) {
        }
    }

private:
    fs::path at_;
    bool mounted_ = false;
};

constexpr const char* NoTmpfs = "needs root to mount a small tmpfs (not root, or mounting refused)";

// A score that beats the table's last entry, a name typed and confirmed: the table is written.
std::string EnterAName() {
    const int scores = FramesToMenu + 2;
    return SkipIntro().Click(scores, 300, 160).Char(scores + 15, 'a').Press(scores + 45, KeyEnter).Text();
}
constexpr int AfterTheName = FramesToMenu + 60;

// The options screen's music switch: a remembered setting changes and is to be saved.
std::string SwitchTheMusic() {
    return SkipIntro().Click(FramesToMenu + 20, 300, 310).Press(FramesToMenu + 40, KeySpace).Text();
}
constexpr int AfterTheSwitch = FramesToMenu + 45;

std::string AllOnOneLine(const std::string& text) { return "^[^\n]*" + text + "[^\n]*\n$"; }

// The game run as a window would be, for --replay: the file is refused before any window.
HeadlessResult RunInWindow(const DataDir& dir, const std::vector<std::string>& args) {
    std::string command = "timeout 120 " + GameBinary() + " --data-dir '" + dir.Path().string() + "'";
    for (const auto& a : args) command += " '" + a + "'";
    const int status = std::system((command + " 2>'" + (dir.Path() / "stderr.txt").string() + "'").c_str());
    HeadlessResult r;
    r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Stderr = dir.ReadFile("stderr.txt");
    return r;
}

class HostileFile : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileFile, IsRefusedOrReportedAndNothingHangsOrIsLost) {
    const Hostile h = GetParam().Kind;
    DataDir dir;
    const fs::path root = dir.Path(), settings = root / "mine.cfg", readOnly = root / "closed";
    std::string script = SkipIntro().Text(), wrapper = "timeout 120";
    std::vector<std::string> args = {"--frames", std::to_string(FramesToMenu + 10)};
    std::optional<SmallDisk> disk;
    // A folder the game may not write into, and the game run where that counts.
    auto closeAFolder = [&] {
        if (!PermissionsCanBeTested()) return false;
        OpenToOtherUsers(dir);
        fs::create_directory(readOnly);
        fs::permissions(
            readOnly, fs::perms::owner_read | fs::perms::owner_exec | fs::perms::others_read | fs::perms::others_exec);
        wrapper.append(" ").append(WherePermissionsCount());
        return true;
    };
    constexpr const char* CannotClose = "root, and no way to run the game as another user";
    // The settings file of the run, and a change in the game that is to be saved in it.
    auto changeASetting = [&] {
        script = SwitchTheMusic();
        args = {"--frames", std::to_string(AfterTheSwitch), "--settings", settings.string()};
    };
    switch (h) {
        case Hostile::InputFifo:
            ASSERT_EQ(mkfifo((root / "fifo").c_str(), 0600), 0);
            // Its writer waits for the game to open the pipe, and gives up with the run.
            wrapper = "(timeout 120 cat '" + (root / "input.txt").string() + "' > '" + (root / "fifo").string() +
                      "' &); " + wrapper;
            args.insert(args.end(), {"--input", (root / "fifo").string()});
            break;
        case Hostile::InputDevice: args.insert(args.end(), {"--input", "/dev/zero"}); break;
        case Hostile::InputFolder: args.insert(args.end(), {"--input", (root / "data").string()}); break;
        case Hostile::ReplayDevice: args = {"--replay", "/dev/zero"}; break;
        case Hostile::ReplayFolder: args = {"--replay", (root / "data").string()}; break;
        case Hostile::HugeCountScript:
            for (std::size_t i = 0; i <= MaxScriptEvents; ++i) script += "500 char 65\n";
            break;
        case Hostile::ScriptWithEscapes:
            script = "\x1b]0;owned\x07\x1b[2J" + std::string(1'000'000, 'x') + " key 1 up\n";
            break;
        case Hostile::SettingsFifo:
            ASSERT_EQ(mkfifo(settings.c_str(), 0600), 0);
            changeASetting();
            break;
        case Hostile::SettingsPadded:
            // A sparse file: 100 MB long, one page on the disk.
            dir.WriteFile("mine.cfg", "music = off\n");
            fs::resize_file(settings, 100 * MiB);
            changeASetting();
            break;
        case Hostile::SettingsNul:
            dir.WriteFile("mine.cfg",
                          "fullscreen = no\n" + std::string(1, '\0') + "\x1b[2J\nmusic = off\nscale = sharp\n");
            changeASetting();
            break;
        case Hostile::SettingsReadOnly:
            dir.WriteFile("mine.cfg", "music = off\n");
            fs::permissions(settings, fs::perms::owner_read | fs::perms::others_read);
            changeASetting();
            break;
        case Hostile::ScreenshotReadOnlyFolder:
            if (!closeAFolder()) GTEST_SKIP() << CannotClose;
            args.insert(args.end(), {"--screenshot", "5:" + (readOnly / "shot.bmp").string()});
            break;
        case Hostile::ScreenshotDiskFull:
            args.insert(args.end(),
                        {"--screenshot", "2:" + (root / "first.bmp").string(), "--screenshot", "5:/dev/full"});
            break;
        case Hostile::RecordReadOnlyFolder:
            if (!closeAFolder()) GTEST_SKIP() << CannotClose;
            args.insert(args.end(), {"--record", (readOnly / "rec.txt").string()});
            break;
        case Hostile::RecordDiskFull: args.insert(args.end(), {"--record", "/dev/full"}); break;
        case Hostile::StateReadOnlyFolder:
            if (!closeAFolder()) GTEST_SKIP() << CannotClose;
            args.insert(args.end(), {"--state", (readOnly / "state.jsonl").string()});
            break;
        case Hostile::StateDiskFull: args.insert(args.end(), {"--state", "/dev/full"}); break;
        case Hostile::FullDiskAtStart: {
            // The player's table on a full disk; their own folder elsewhere, empty.
            dir.WriteFile("data/scores.sco", ScoreFileBytes({"ANNA|9000", "X|-1"}));
            std::vector<std::pair<std::string, std::string>> files;
            for (const auto& entry : fs::directory_iterator(root / "data"))
                files.emplace_back(entry.path().filename().string(), ReadBytes(entry.path()));
            disk.emplace(root / "data", "256k");
            if (!disk->Mounted()) GTEST_SKIP() << NoTmpfs;
            for (const auto& [name, bytes] : files) dir.WriteFile("data/" + name, bytes);
            disk->Fill();
            script = EnterAName();
            args = {"--frames", std::to_string(AfterTheName)};
            wrapper += " env XDG_DATA_HOME=" + (root / "own").string() + " HOME=" + (root / "home").string();
            break;
        }
        case Hostile::FullDiskDuringPlay:
            // The state file, some 9 KB a frame, fills the disk after a few dozen frames.
            fs::create_directory(root / "small");
            disk.emplace(root / "small", "256k");
            if (!disk->Mounted()) GTEST_SKIP() << NoTmpfs;
            args.insert(args.end(), {"--state", (root / "small" / "state.jsonl").string()});
            break;
    }
    const bool replay = h == Hostile::ReplayDevice || h == Hostile::ReplayFolder;
    const auto r = replay ? RunInWindow(dir, args) : RunGame(dir, script, args, wrapper);

    EXPECT_EQ(r.ExitCode, GetParam().ExitCode) << r.Stderr.substr(0, 2000);
    EXPECT_THAT(r.Stderr, ::testing::ContainsRegex(GetParam().Reported)) << r.Stderr.substr(0, 2000);
    EXPECT_EQ(r.Stderr.find('\x1b'), std::string::npos) << "an escape reached the terminal";
    EXPECT_LT(r.Stderr.size(), 2000u);
    switch (h) {
        case Hostile::InputFifo:
            ASSERT_EQ(r.Frames.size(), static_cast<std::size_t>(FramesToMenu + 11));
            EXPECT_EQ(r[FramesToMenu]["MenuActive"], 1) << "the script came through the pipe";
            break;
        case Hostile::InputDevice:
        case Hostile::InputFolder:
        case Hostile::HugeCountScript:
        case Hostile::ScriptWithEscapes:
        case Hostile::ScreenshotReadOnlyFolder:
        case Hostile::RecordReadOnlyFolder:
        case Hostile::StateReadOnlyFolder:
            EXPECT_TRUE(r.Frames.empty()) << "a refused run writes nothing";
            EXPECT_TRUE(!fs::exists(readOnly) || fs::is_empty(readOnly));
            break;
        case Hostile::SettingsFifo:
            EXPECT_TRUE(fs::is_fifo(settings)) << "the pipe was replaced";
            EXPECT_EQ(r[AfterTheSwitch]["MusicOn"], 0);
            break;
        case Hostile::SettingsPadded:
            EXPECT_EQ(r[0]["MusicOn"], 1) << "the defaults";
            EXPECT_EQ(fs::file_size(settings), 100 * MiB) << "the file was replaced";
            break;
        case Hostile::SettingsNul: {
            EXPECT_EQ(r[0]["MusicOn"], 0) << "the line after the NUL counts";
            // Switched on again and saved: every setting after the NUL is kept.
            Settings expected;
            expected.FullScreen = false;
            expected.Scale = Scaling::Sharp;
            EXPECT_EQ(dir.ReadFile("mine.cfg"), FormatSettings(expected));
            break;
        }
        case Hostile::SettingsReadOnly:
            EXPECT_EQ(r[AfterTheSwitch]["MusicOn"], 1) << "switched on in the game";
            EXPECT_EQ(dir.ReadFile("mine.cfg"), "music = off\n") << "the read-only file was replaced";
            break;
        case Hostile::ScreenshotDiskFull:
        case Hostile::RecordDiskFull:
            EXPECT_GE(r.Frames.size(), 1u) << "the state lines written before stay";
            if (h == Hostile::ScreenshotDiskFull) {
                EXPECT_EQ(r.Frames.size(), 5u) << "the run ends at the frame that could not be saved";
                EXPECT_EQ(ReadBytes(root / "first.bmp").substr(0, 2), "BM") << "the screenshot taken before stays";
            }
            break;
        case Hostile::FullDiskAtStart:
            ASSERT_EQ(r.Frames.size(), static_cast<std::size_t>(AfterTheName + 1));
            EXPECT_EQ(r[AfterTheName]["ScoreTable"][1], "A|0") << "the name is in the table in memory";
            EXPECT_FALSE(fs::exists(root / "own")) << "the player's files moved to another folder";
            EXPECT_FALSE(fs::exists(root / "home" / ".local"));
            EXPECT_EQ(dir.ReadFile("data/scores.sco"), ScoreFileBytes({"ANNA|9000", "X|-1"}));
            for (const auto& entry : fs::directory_iterator(root / "data"))
                EXPECT_EQ(entry.path().filename().string().find(".orvanta-write-test"), std::string::npos)
                    << "the probe was left behind";
            break;
        case Hostile::FullDiskDuringPlay:
            EXPECT_GT(fs::file_size(root / "small" / "state.jsonl"), 100'000u) << "what was written stays";
            break;
        default: break;
    }
}

std::vector<HostileCase> HostileCases() {
    const std::string cannotWrite = "^orvanta: cannot write ";
    return {
        {Hostile::InputFifo, 0, "^$"},
        {Hostile::InputDevice, 2, AllOnOneLine("input script /dev/zero: is a device, not a file")},
        {Hostile::InputFolder, 2, AllOnOneLine("input script .*/data: is a folder")},
        {Hostile::ReplayDevice, 2, AllOnOneLine("input script /dev/zero: is a device, not a file")},
        {Hostile::ReplayFolder, 2, AllOnOneLine("input script .*/data: is a folder")},
        {Hostile::HugeCountScript, 2, AllOnOneLine("input.txt: line 1000001: more than 1000000 events")},
        {Hostile::ScriptWithEscapes, 2,
         AllOnOneLine("line 1: bad frame number '\\\\x1B]0;owned\\\\x07\\\\x1B\\[2Jxxx")},
        {Hostile::SettingsFifo, 0,
         "cannot read settings file .*; the defaults are used\norvanta: .*mine.cfg: is a pipe, "
         "not a file\norvanta: cannot write settings file .*mine.cfg\norvanta: .*mine.cfg: not "
         "replaced: it could not be read\n$"},
        {Hostile::SettingsPadded, 0, "orvanta: .*mine.cfg: is larger than 65536 bytes\n.*not replaced"},
        {Hostile::SettingsNul, 0, "^orvanta: settings file .*mine.cfg, line 2: holds a NUL byte; ignored\n$"},
        {Hostile::SettingsReadOnly, 0,
         "^orvanta: cannot write settings file .*mine.cfg\norvanta: .*mine.cfg: is "
         "read-only\n$"},
        {Hostile::ScreenshotReadOnlyFolder, 2, cannotWrite + "screenshot .*closed/shot.bmp: Permission denied\n$"},
        {Hostile::ScreenshotDiskFull, 2, cannotWrite + "screenshot /dev/full: No space left on device\n$"},
        {Hostile::RecordReadOnlyFolder, 2, cannotWrite + "recording .*closed/rec.txt: Permission denied\n$"},
        {Hostile::RecordDiskFull, 2, cannotWrite + "recording /dev/full: No space left on device\n$"},
        {Hostile::StateReadOnlyFolder, 2, cannotWrite + "state file .*closed/state.jsonl: Permission denied\n$"},
        {Hostile::StateDiskFull, 2, cannotWrite + "state file /dev/full: No space left on device\n$"},
        {Hostile::FullDiskAtStart, 0, "Cannot create file data/scores.sco\n"},
        {Hostile::FullDiskDuringPlay, 2, cannotWrite + "state file .*small/state.jsonl: No space left on device\n$"},
    };
}

INSTANTIATE_TEST_SUITE_P(EachShape, HostileFile, ::testing::ValuesIn(HostileCases()),
                         [](const auto& testCase) { return std::string(HostileName(testCase.param.Kind)); });

// ---- End of streams, settings, output files and full disks ----

}  // namespace
}  // namespace orvanta::test
