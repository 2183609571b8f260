#pragma once
// The hall's folder for the replays' files, orvanta-hall-XXXXXX under TMPDIR: a file in it holds
// the hall's pid under a lock kept while the hall lives, so the next hall to start can tell the
// folders of killed halls, and removes them, from those of halls still running.

#include <string>
#include <vector>

namespace orvanta::hall {

class HallScratchFolder {
public:
    // Removes what killed halls left under root, then makes this hall's folder and takes its
    // lock; throws std::runtime_error when it cannot.
    explicit HallScratchFolder(const std::string& root);
    // Removes the folder.
    ~HallScratchFolder();
    HallScratchFolder(const HallScratchFolder&) = delete;
    HallScratchFolder& operator=(const HallScratchFolder&) = delete;

    const std::string& Path() const { return path_; }

private:
    std::string path_;
    int lock_ = -1;
};

// The orvanta-hall-* folders under root that are this user's and whose lock no live hall holds,
// removed; their paths. A folder without the lock file is left alone.
std::vector<std::string> RemoveAbandonedScratchFolders(const std::string& root);

}  // namespace orvanta::hall
