#include "kit/StringList.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "kit/NdxSystem.h"
#include "kit/Printable.h"

namespace orvanta {

namespace {

// A FIFO that nothing writes into, or a writer that stops, is given up after this long.
constexpr int StreamIdleMilliseconds = 10'000;

bool Fail(std::string* why, std::string reason) {
    if (why) *why = std::move(reason);
    return false;
}

std::string TooLarge(std::size_t maxBytes) { return "is larger than " + std::to_string(maxBytes) + " bytes"; }

// Closes the descriptor on every way out.
class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int Get() const { return fd_; }

private:
    int fd_;
};

std::string KindOf(mode_t mode) {
    if (S_ISDIR(mode)) return "is a folder";
    if (S_ISCHR(mode) || S_ISBLK(mode)) return "is a device, not a file";
    if (S_ISFIFO(mode)) return "is a pipe, not a file";
    return "is not a regular file";
}

// Waits until the stream has something (or its end) to read; false after the idle time.
bool StreamReady(int fd) {
    pollfd p{fd, POLLIN, 0};
    int r;
    do r = ::poll(&p, 1, StreamIdleMilliseconds);
    while (r < 0 && errno == EINTR);
    return r > 0;
}

std::optional<std::string> ReadOpened(int fd, bool stream, std::size_t maxBytes, std::string* why) {
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        if (stream && !StreamReady(fd)) {
            Fail(why, "nothing came through the pipe for " + std::to_string(StreamIdleMilliseconds / 1000) + " s");
            return std::nullopt;
        }
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n < 0) {
            Fail(why, SystemReason(errno));
            return std::nullopt;
        }
        if (n == 0) return content;
        if (content.size() + static_cast<std::size_t>(n) > maxBytes) {
            Fail(why, TooLarge(maxBytes));
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(n));
    }
}

std::optional<std::string> ReadBounded(const std::string& path, std::size_t maxBytes, bool streamsToo,
                                       std::string* why) {
    // Not blocking: opening a FIFO would otherwise wait for a writer before anything is known.
    const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (fd.Get() < 0) {
        Fail(why, errno == ENOENT ? "no such file" : SystemReason(errno));
        return std::nullopt;
    }
    struct stat info {};
    if (::fstat(fd.Get(), &info) != 0) {
        Fail(why, SystemReason(errno));
        return std::nullopt;
    }
    const bool stream = S_ISFIFO(info.st_mode) || S_ISSOCK(info.st_mode);
    if (!S_ISREG(info.st_mode) && !(streamsToo && stream)) {
        Fail(why, KindOf(info.st_mode));
        return std::nullopt;
    }
    if (S_ISREG(info.st_mode) && static_cast<std::uint64_t>(info.st_size) > maxBytes) {
        Fail(why, TooLarge(maxBytes));
        return std::nullopt;
    }
    return ReadOpened(fd.Get(), stream, maxBytes, why);
}

}  // namespace

std::string InFolder(const std::string& folder, const std::string& name) {
    if (folder.empty()) return name;
    return folder.back() == '/' ? folder + name : folder + "/" + name;
}

std::vector<std::string> SplitLines(std::string_view text) {
    return SplitEveryLine(text.substr(0, std::min(text.find('\0'), text.size())));
}

std::vector<std::string> SplitEveryLine(std::string_view text) {
    std::vector<std::string> lines;
    const std::size_t end = text.size();
    std::size_t start = 0, i = 0;
    while (i < end) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < end && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < end) lines.emplace_back(text.substr(start, end - start));
    return lines;
}

std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string* why) {
    return ReadBounded(path, maxBytes, false, why);
}

std::optional<std::string> ReadFileOrStream(const std::string& path, std::size_t maxBytes, std::string* why) {
    return ReadBounded(path, maxBytes, true, why);
}

std::optional<std::vector<std::string>> LoadLines(const std::string& path, std::size_t maxBytes, std::string* why) {
    auto content = ReadFileBytes(path, maxBytes, why);
    if (!content) return std::nullopt;
    return SplitLines(*content);
}

bool SaveLines(const std::string& path, const std::vector<std::string>& lines, std::string* why) {
    std::string content;
    for (const auto& line : lines) content += line + "\r\n";
    return WriteFileAtomically(path, content, why);
}

bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* why) {
    // What stands there may be the player's, and what is to be written cannot have come from
    // it: a file that cannot be read, a read-only one and anything but a plain file stay.
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0) {
        if (!S_ISREG(info.st_mode)) return Fail(why, KindOf(info.st_mode));
        if ((info.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return Fail(why, "is read-only");
        const Descriptor readable(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
        if (readable.Get() < 0) return Fail(why, SystemReason(errno));
    }
    if (!PersistPlayerFile(path, std::string(content))) return Fail(why, "the browser's storage refused it");

    // A name of its own, so that two copies of the game never write into one temporary file.
    std::string temporary = path + ".XXXXXX";
    const int fd = ::mkstemp(temporary.data());
    if (fd < 0) return Fail(why, SystemReason(errno));
    auto failed = [&](int error) {
        ::close(fd);
        ::unlink(temporary.c_str());
        return Fail(why, SystemReason(error));
    };
    for (std::size_t done = 0; done < content.size();) {
        const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return failed(errno);
        done += static_cast<std::size_t>(n);
    }
    // On the disk before it replaces the old file, so a crash leaves one or the other whole.
    if (::fsync(fd) != 0 && errno != EINVAL) return failed(errno);
    // mkstemp makes it private; the player's files are as readable as any other file of theirs.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Fail(why, SystemReason(error));
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary.c_str());
        return Fail(why, SystemReason(error));
    }
    return true;
}

}  // namespace orvanta
