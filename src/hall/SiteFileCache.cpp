#include "hall/SiteFileCache.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <mutex>

#include "hall/Digest.h"
#include "kit/FileLimits.h"

namespace orvanta::hall {

namespace {

std::int64_t NanosecondsOf(const struct timespec& time) {
    return static_cast<std::int64_t>(time.tv_sec) * 1'000'000'000 + time.tv_nsec;
}

bool Same(const struct stat& a, const struct stat& b) {
    return a.st_size == b.st_size && a.st_dev == b.st_dev && a.st_ino == b.st_ino &&
           NanosecondsOf(a.st_mtim) == NanosecondsOf(b.st_mtim);
}

// Closes on every way out.
struct Descriptor {
    int Fd;
    ~Descriptor() {
        if (Fd >= 0) ::close(Fd);
    }
};

// The bytes of the regular file at `path` (a real path) and what fstat said of it while they
// were read: a file that changed part-way through is read again, and given up if it keeps changing.
std::optional<std::pair<std::string, struct stat>> ReadWhole(const std::string& path) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const Descriptor file{::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC)};
        struct stat before {};
        if (file.Fd < 0 || ::fstat(file.Fd, &before) != 0 || !S_ISREG(before.st_mode) ||
            static_cast<std::uint64_t>(before.st_size) > MaxSiteFileBytes)
            return std::nullopt;
        std::string bytes(static_cast<std::size_t>(before.st_size), '\0');
        std::size_t done = 0;
        while (done < bytes.size()) {
            const ssize_t n = ::read(file.Fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        struct stat after {};
        if (done == bytes.size() && ::fstat(file.Fd, &after) == 0 && Same(before, after))
            return std::pair{std::move(bytes), before};
    }
    return std::nullopt;
}

}  // namespace

SiteFileCache::SiteFileCache(const std::string& root) {
    char real[PATH_MAX];
    if (::realpath(root.c_str(), real)) root_ = std::string(real) + "/";
}

std::optional<std::string> SiteFileCache::Resolve(const std::string& relative) const {
    if (root_.empty() || relative.empty()) return std::nullopt;
    char real[PATH_MAX];
    if (!::realpath((root_ + relative).c_str(), real)) return std::nullopt;
    std::string path(real);
    if (path.size() <= root_.size() || path.compare(0, root_.size(), root_) != 0) return std::nullopt;
    return path;
}

std::shared_ptr<const SiteFile> SiteFileCache::Get(const std::string& relative) const {
    const auto path = Resolve(relative);
    struct stat now {};
    // lstat: the real path names no link, unless one was put there since.
    if (!path || ::lstat(path->c_str(), &now) != 0 || !S_ISREG(now.st_mode)) {
        if (!path) return nullptr;
        std::shared_lock look(mutex_);
        if (files_.find(*path) == files_.end()) return nullptr;
        look.unlock();
        std::unique_lock forget(mutex_);
        files_.erase(*path);
        return nullptr;
    }
    {
        std::shared_lock look(mutex_);
        const auto kept = files_.find(*path);
        if (kept != files_.end() && kept->second.Size == static_cast<std::uint64_t>(now.st_size) &&
            kept->second.Device == now.st_dev && kept->second.Inode == now.st_ino &&
            kept->second.File->ModifiedNs == NanosecondsOf(now.st_mtim))
            return kept->second.File;
    }
    // Read outside the lock: other files are served meanwhile. Two threads may both read a
    // changed file; either copy is the file.
    auto read = ReadWhole(*path);
    if (!read) return nullptr;
    auto& [bytes, info] = *read;
    auto file = std::make_shared<SiteFile>();
    // Built apart and moved in: gcc 12 at -O3 takes a copy into the new member for an overlap.
    std::string etag(1, '"');
    etag.append(Sha256Hex(bytes), 0, 32).push_back('"');
    file->ETag = std::move(etag);
    file->Bytes = std::make_shared<const std::string>(std::move(bytes));
    file->Modified = info.st_mtim.tv_sec;
    file->ModifiedNs = NanosecondsOf(info.st_mtim);
    std::unique_lock keep(mutex_);
    files_[*path] = Kept{file, static_cast<std::uint64_t>(info.st_size), info.st_dev, info.st_ino};
    return file;
}

}  // namespace orvanta::hall
