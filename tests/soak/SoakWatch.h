#pragma once
// What a long random run must keep true, checked after every frame: lists and logs stay
// within bounds, the score table keeps its length, the name its ten characters, every field
// of the state file a value it can write, the heap does not grow, and no file error is raised.
// It also counts what the run did.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "RandomPlayer.h"
#include "game/GameFiles.h"

namespace orvanta {

struct Game;

class SoakWatch {
public:
    SoakWatch(std::size_t scoreEntries, std::int64_t totalFrames);

    void SessionStarted(const Game& g);
    void AfterFrame(const Game& g, std::int64_t frame);
    // The data files on disk, read back once a session has ended.
    void CheckFiles(const GameFiles& files);
    void FileError(const std::string& message) { Fail("file error: " + message); }

    bool Failed() const { return !failure_.empty(); }
    const std::string& Failure() const { return failure_; }
    // The screens never shown, by name; empty when every one was.
    std::string ScreensNotVisited() const;
    std::string Summary() const;

private:
    void Fail(const std::string& what);
    void Bound(const char* what, std::size_t value, std::size_t limit);
    void CountEvents(const Game& g);
    void SampleHeap(std::int64_t frame);

    std::size_t scoreEntries_, helpLines_ = 0;
    std::int64_t totalFrames_;
    std::string failure_;
    std::array<bool, ScreenCount> visited_{};

    // What the run did, and the largest list sizes seen.
    int sessions_ = 0, games_ = 0, gamesWon_ = 0, namesEntered_ = 0, levelsCompleted_ = 0, levelsLoaded_ = 0;
    std::array<std::size_t, 5> listMaxima_{};
    bool wasPlaying_ = false, wasNaming_ = false, wasScrolling_ = false, wasLoaded_ = false, wasWon_ = false;

    // Heap in use: the highest after the warm-up, and the highest since.
    std::size_t warmHeap_ = 0, lateHeap_ = 0;
};

}  // namespace orvanta
