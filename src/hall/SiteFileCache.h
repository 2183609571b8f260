#pragma once
// The site's files, each read once into memory and shared by every answer that sends it, read
// again when its size or modification time changes. Only regular files inside the root are
// ever read: a name whose real path (symbolic links followed) leaves the root is no file.

#include <cstdint>
#include <ctime>
#include <map>
#include <memory>
#include <optional>
#include <shared_mutex>
#include <string>

namespace orvanta::hall {

struct SiteFile {
    std::shared_ptr<const std::string> Bytes;
    std::string ETag;  // strong: a quoted digest of the bytes
    std::time_t Modified = 0;
    std::int64_t ModifiedNs = 0;  // to tell a copy made from an older file
};

class SiteFileCache {
public:
    // root: a folder, absolute or not; nothing is served when it does not exist.
    explicit SiteFileCache(const std::string& root);
    // The file at `relative` (a path under the root without "." or ".." parts), or nothing.
    std::shared_ptr<const SiteFile> Get(const std::string& relative) const;

private:
    struct Kept {
        std::shared_ptr<const SiteFile> File;
        std::uint64_t Size = 0, Device = 0, Inode = 0;
    };
    std::optional<std::string> Resolve(const std::string& relative) const;
    std::string root_;  // its real path, ending in '/'
    mutable std::shared_mutex mutex_;
    mutable std::map<std::string, Kept> files_;  // by real path
};

}  // namespace orvanta::hall
