#include "hall/ScratchFolders.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>

#include "hall/HallLog.h"

namespace orvanta::hall {

namespace fs = std::filesystem;

namespace {

constexpr const char* Prefix = "orvanta-hall-";
constexpr const char* LockName = "hall.pid";

bool OwnFolder(const fs::path& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode) && info.st_uid == ::geteuid();
}

// True when the folder has a lock file whose lock could be taken and which holds a pid: its hall
// is gone. An empty file belongs to a hall between making it and locking it.
bool Abandoned(const fs::path& folder) {
    const int fd = ::open((folder / LockName).c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    bool gone = false;
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
        char byte = 0;
        gone = ::read(fd, &byte, 1) == 1;
    }
    ::close(fd);  // a remover still racing another sees the folder gone or its lock held
    return gone;
}

}  // namespace

std::vector<std::string> RemoveAbandonedScratchFolders(const std::string& root) {
    std::vector<std::string> removed;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(root, ec)) {
        const fs::path& path = entry.path();
        if (path.filename().string().rfind(Prefix, 0) != 0 || !OwnFolder(path) || !Abandoned(path)) continue;
        std::error_code removing;
        fs::remove_all(path, removing);
        if (!removing) removed.push_back(path.string());
    }
    return removed;
}

HallScratchFolder::HallScratchFolder(const std::string& root) {
    for (const auto& gone : RemoveAbandonedScratchFolders(root))
        Log("removed " + gone + ", left by a hall that was killed");
    std::string pattern = (fs::path(root) / (std::string(Prefix) + "XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw std::runtime_error("cannot make a folder for the replays in " + root + ": " + std::strerror(errno));
    path_ = pattern;
    const std::string lockPath = (fs::path(path_) / LockName).string();
    lock_ = ::open(lockPath.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    // The pid is written only once the lock is held: until then the file stays empty, and
    // another hall starting leaves the folder alone.
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (lock_ < 0 || ::flock(lock_, LOCK_EX) != 0 ||
        ::write(lock_, pid.data(), pid.size()) != static_cast<ssize_t>(pid.size())) {
        const std::string why = std::strerror(errno);
        if (lock_ >= 0) ::close(lock_);
        std::error_code ec;
        fs::remove_all(path_, ec);
        throw std::runtime_error("cannot lock the folder for the replays " + path_ + ": " + why);
    }
}

HallScratchFolder::~HallScratchFolder() {
    std::error_code ec;
    fs::remove_all(path_, ec);
    ::close(lock_);
}

}  // namespace orvanta::hall
