/*
 * Watches a soak run from outside the game: after a frame it reads the Game, counts what happened
 * and records the first rule that was broken. A caller reports a new session first, then its
 * frames, and has the data files checked once the session has ended. Counts, list maxima, visited
 * screens and heap peaks run on across sessions, while the edge flags and the help text length
 * start afresh. Failures meet in one string that keeps its first message, so the order of the
 * checks decides which of several faults in a frame is reported.
 */
#include "SoakWatch.h"

#include <malloc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <optional>
#include <sstream>
#include <string_view>
#include <vector>

#include "app/StateFields.h"
#include "game/Game.h"
#include "game/GameCodes.h"
#include "kit/StringList.h"
#include "progress/ScoreTable.h"
#include "screens/HighScores.h"

#if defined(__SANITIZE_ADDRESS__)
// From the AddressSanitizer runtime (g++ ships no header for it): malloc's own counts do not
// see the sanitizer's allocator.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#endif

namespace orvanta {

namespace {

// Far above anything a game makes (6 monsters, 4 killers, a few bubbles, bonuses and bullets),
// so only a list that keeps growing reaches it.
constexpr std::size_t ListLimit = 100;
// One frame plays a handful of sounds and gives at most a few music commands.
constexpr std::size_t SoundLogLimit = 50, MusicLogLimit = 10;
constexpr std::int64_t HeapSampleFrames = 1000;
// The heap may vary by the text cache and the lists, never by a leak's worth.
constexpr std::size_t HeapSlack = 16u << 20;

std::size_t HeapInUse() {
#if defined(__SANITIZE_ADDRESS__)
    return __sanitizer_get_current_allocated_bytes();
#else
    // uordblks leaves out large blocks that malloc maps on their own; hblkhd adds them, so a leak
    // of big buffers shows too.
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
#endif
}

double Megabytes(std::size_t bytes) { return static_cast<double>(bytes) / (1 << 20); }

// Gives nullopt when the file cannot be opened, but an empty string for an empty file, so the
// caller can tell the two apart. Binary mode keeps the bytes as they are on disk.
std::optional<std::string> ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

bool IsLevelCode(const std::string& line) {
    return std::find(LevelCodes.begin(), LevelCodes.end(), line) != LevelCodes.end();
}

// Every field the state file writes keeps a value it can write: a number stays finite (else it
// is written as null) and a direction one of the five (else it is written as ""). Names the
// first field that does not, by its path ("MonsterList.2.Speed"), or gives "".
class FieldCheck {
public:
    // ForEachField calls this object back with a key and value per field, and nested values come
    // back through the same operator. Clearing bad_ first lets one checker be used again.
    std::string Bad(const Game& g) {
        bad_.clear();
        ForEachField(g, *this);
        return bad_;
    }

    template <typename T>
    void operator()(std::string_view key, const T& value) {
        // Once a field has failed, the rest of the walk does nothing, so the message names the
        // first one only.
        if (!bad_.empty()) return;
        // The key must be on the path while the value is checked, because Fail builds the name
        // from path_. The pop afterwards keeps siblings from inheriting it.
        path_.emplace_back(key);
        Check(value);
        path_.pop_back();
    }

private:
    template <typename T>
    void Check(const T& value) {
        // A type that ForEachField can walk is descended into. Other types without an overload
        // below, such as int or std::string, pass unchecked; an int picks this template over the
        // double overload because it needs no conversion.
        if constexpr (requires { ForEachField(value, *this); }) ForEachField(value, *this);
    }
    void Check(double v) {
        if (!std::isfinite(v)) Fail(std::to_string(v));
    }
    void Check(Direction d) {
        if (static_cast<int>(d) > static_cast<int>(Direction::Down)) Fail(std::to_string(static_cast<int>(d)));
    }
    template <typename T, std::size_t N>
    void Check(const std::array<T, N>& items) {
        // Elements go back through operator() with their index as key, which puts the "2" into
        // "MonsterList.2.Speed".
        for (std::size_t i = 0; i < N; ++i) (*this)(std::to_string(i), items[i]);
    }
    template <typename T>
    void Check(const ObjectList<T>& list) {
        for (std::size_t i = 0; i < list.Count(); ++i) (*this)(std::to_string(i), list[i]);
    }
    void Fail(const std::string& value) {
        // Joins the parts with dots, leaving the dot out before the first: MonsterList, 2, Speed
        // and a NaN give "MonsterList.2.Speed became nan".
        for (const auto& part : path_) bad_ += (bad_.empty() ? "" : ".") + part;
        bad_ += " became " + value;
    }

    std::vector<std::string> path_;
    std::string bad_;
};

}  // namespace

SoakWatch::SoakWatch(std::size_t scoreEntries, std::int64_t totalFrames)
    : scoreEntries_(scoreEntries), totalFrames_(totalFrames) {}

// Later failures are often consequences of the first, so only the first is kept.
void SoakWatch::Fail(const std::string& what) {
    if (failure_.empty()) failure_ = what;
}

// The limit itself is still allowed: a list of 100 passes and one of 101 fails.
void SoakWatch::Bound(const char* what, std::size_t value, std::size_t limit) {
    if (value > limit)
        Fail(std::string(what) + " reached " + std::to_string(value) + " (limit " + std::to_string(limit) + ")");
}

// Must come before the session's first AfterFrame: helpLines_ is the length that later frames are
// compared with. Clearing the flags makes a state already on in the first frame count as new, and
// drops a name entry that the old session left open.
void SoakWatch::SessionStarted(const Game& g) {
    ++sessions_;
    helpLines_ = g.HelpLines.size();
    wasPlaying_ = wasNaming_ = wasScrolling_ = wasLoaded_ = wasWon_ = false;
}

// Counts changes, not frames: a flag that is on now and was off in the previous frame adds one,
// however long it then stays on. The previous values are stored last, since the comparisons above
// need the old ones.
void SoakWatch::CountEvents(const Game& g) {
    if (g.GameActive && !wasPlaying_) ++games_;
    // A name counts when its entry closes, so this looks for the opposite change. wasNaming_ also
    // asks for ScorePlaced, so an entry without a placed score is not counted.
    if (wasNaming_ && !g.NameEntryActive) ++namesEntered_;
    if (g.LevelScrolling && !wasScrolling_) ++levelsCompleted_;
    if (g.LoadedShown && !wasLoaded_) ++levelsLoaded_;
    if (g.GameWon && !wasWon_) ++gamesWon_;
    wasPlaying_ = g.GameActive;
    wasNaming_ = g.NameEntryActive && g.ScorePlaced;
    wasScrolling_ = g.LevelScrolling;
    wasLoaded_ = g.LoadedShown;
    wasWon_ = g.GameWon;
}

void SoakWatch::SampleHeap(std::int64_t frame) {
    if (frame % HeapSampleFrames != 0) return;
    const std::size_t heap = HeapInUse();
    // The first fifth of the run sets the baseline: with 100000 frames, samples before frame 20000
    // raise warmHeap_ and later ones are held against it. In a run so short that no sample falls
    // into that fifth, the zero test makes the first sample the baseline.
    if (frame < totalFrames_ / 5 || warmHeap_ == 0) {
        warmHeap_ = std::max(warmHeap_, heap);
        return;
    }
    lateHeap_ = std::max(lateHeap_, heap);
    // The baseline is a peak, not an average, and stays fixed from here on, so slow growth adds up
    // against it until it passes the slack.
    if (heap > warmHeap_ + HeapSlack)
        Fail("heap grew from " + std::to_string(warmHeap_) + " to " + std::to_string(heap) + " bytes by frame " +
             std::to_string(frame));
}

void SoakWatch::AfterFrame(const Game& g, std::int64_t frame) {
    visited_[static_cast<std::size_t>(ShowingScreen(g))] = true;
    CountEvents(g);
    // This order is shared with listNames, listMaxima_ and the arguments in Summary; a new list
    // must be added to all four at the same position.
    const std::size_t lists[] = {g.MonsterList.Count(), g.KillerList.Count(), g.BubbleList.Count(), g.BonusList.Count(),
                                 g.BulletList.Count()};
    static constexpr const char* listNames[] = {"MonsterList", "KillerList", "BubbleList", "BonusList", "BulletList"};
    for (std::size_t i = 0; i < listMaxima_.size(); ++i) {
        listMaxima_[i] = std::max(listMaxima_[i], lists[i]);
        Bound(listNames[i], lists[i], ListLimit);
    }
    Bound("the sound log", g.SoundDevice.PlayLog.size(), SoundLogLimit);
    Bound("the music log", g.Music.CommandLog.size(), MusicLogLimit);
    Bound("PassList", g.PassList.size(), LevelCodeCount);
    Bound("PlayerName", g.PlayerName.size(), static_cast<std::size_t>(NameMaxLength));
    if (g.NameLength < 0 || g.NameLength > NameMaxLength) Fail("NameLength left 0 to 10");
    if (g.ScoreTable.size() != scoreEntries_) Fail("the score table changed its length");
    if (g.HelpLines.size() != helpLines_) Fail("the help text changed");
    if (g.Level < 1 || g.Level > LevelCodeCount) Fail("Level left 1 to 40: " + std::to_string(g.Level));
    if (g.Lives < -1 || g.Lives > 3) Fail("Lives left -1 to 3: " + std::to_string(g.Lives));
    if (const std::string bad = FieldCheck().Bad(g); !bad.empty()) Fail(bad);
    SampleHeap(frame);
}

// The files stay whole: level codes only, and as many score entries as ever, each with its "|".
void SoakWatch::CheckFiles(const GameFiles& files) {
    const auto pass = ReadBytes(files.PathOf("data/pass.txt"));
    const auto scores = ReadBytes(files.PathOf("data/scores.sco"));
    // Without both files there is nothing to compare, so the checks below are skipped.
    if (!pass || !scores) return Fail("a data file cannot be read back");
    const auto codes = SplitLines(*pass);
    if (codes.size() > static_cast<std::size_t>(LevelCodeCount)) Fail("data/pass.txt holds more than 40 lines");
    for (const auto& line : codes)
        if (!IsLevelCode(line)) Fail("data/pass.txt holds a line that is no level code: " + line);
    const auto entries = ScoreEntriesOf(*scores);
    // The count is held against the same number as the table in memory, so an entry lost or added
    // while saving shows here.
    if (entries.size() != scoreEntries_) Fail("data/scores.sco changed its number of entries");
    for (const auto& entry : entries)
        if (entry.find('|') == std::string::npos) Fail("data/scores.sco holds an entry without '|': " + entry);
}

std::string SoakWatch::ScreensNotVisited() const {
    std::string missing;
    // Relies on the Screen values running from 0 to ScreenCount - 1, as visited_ is indexed by
    // them.
    for (int s = 0; s < ScreenCount; ++s)
        if (!visited_[static_cast<std::size_t>(s)])
            missing += std::string(missing.empty() ? "" : ", ") + ScreenName(static_cast<Screen>(s));
    return missing;
}

// lateHeap_ stays 0 when no sample fell after the warm-up, and the last figure then reads 0.0 MB.
// snprintf cuts the text at the buffer's size rather than overrunning it.
std::string SoakWatch::Summary() const {
    char text[512];
    std::snprintf(text, sizeof text,
                  "%d sessions, %d games (%d won), %d names entered, %d levels loaded, %d levels completed; "
                  "largest lists: monsters %zu, killers %zu, bubbles %zu, bonuses %zu, bullets %zu; "
                  "heap %.1f MB after warm-up, at most %.1f MB later",
                  sessions_, games_, gamesWon_, namesEntered_, levelsLoaded_, levelsCompleted_, listMaxima_[0],
                  listMaxima_[1], listMaxima_[2], listMaxima_[3], listMaxima_[4], Megabytes(warmHeap_),
                  Megabytes(lateHeap_));
    return text;
}

}  // namespace orvanta
