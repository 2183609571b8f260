#include "progress/TableFile.h"

#include "game/GameFiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <thread>

#include "kit/FileLimits.h"
#include "kit/NdxSystem.h"
#include "kit/Printable.h"
#include "kit/StringList.h"

namespace orvanta {

namespace {

// Another copy holds the lock only while it reads and writes a few KiB; one that holds it
// longer is not waited for, so a save never freezes the game for more than this.
constexpr auto LockWait = std::chrono::seconds(2);
constexpr auto LockRetry = std::chrono::milliseconds(10);

// An exclusive lock on the table's lock file, released when it goes. The lock file stays:
// removing it could let a copy that has just opened it lock a file no longer there.
class TableLock {
public:
    enum class Outcome { Held, Busy, NoLockFile };

    explicit TableLock(const std::string& path) {
        // Never blocking: whatever stands at the path (a FIFO too) is opened at once.
        fd_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd_ < 0 && (errno == EACCES || errno == EROFS))
            fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd_ < 0) {
            why_ = SystemReason(errno);
            outcome_ = Outcome::NoLockFile;
            return;
        }
        const auto until = std::chrono::steady_clock::now() + LockWait;
        while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
            if (errno == EINTR) continue;
            // A folder that cannot lock at all (some network folders) is written as before.
            if (errno != EWOULDBLOCK) break;
            if (std::chrono::steady_clock::now() >= until) {
                outcome_ = Outcome::Busy;
                return;
            }
            std::this_thread::sleep_for(LockRetry);
        }
        outcome_ = Outcome::Held;
    }
    ~TableLock() {
        if (fd_ >= 0) ::close(fd_);
    }
    TableLock(const TableLock&) = delete;
    TableLock& operator=(const TableLock&) = delete;

    Outcome Result() const { return outcome_; }
    const std::string& Why() const { return why_; }

private:
    int fd_ = -1;
    Outcome outcome_ = Outcome::NoLockFile;
    std::string why_;
};

struct Reading {
    std::optional<std::string> Bytes;
    std::vector<std::string> Lines;
    std::string Why;
    bool Usable = false;
    bool Missing = false;
};

Reading ReadNow(const TableFile& table, const std::string& real) {
    Reading r;
    r.Bytes = ReadFileBytes(real, table.MaxBytes, &r.Why);
    if (r.Bytes) {
        r.Lines = SplitLines(*r.Bytes);
        r.Usable = table.Usable(r.Lines);
    } else {
        struct stat info {};
        r.Missing = ::lstat(real.c_str(), &info) != 0 && errno == ENOENT;
    }
    return r;
}

// Moves what stands at the table's path to PATH.damaged, whatever it is. The browser keeps
// each of the player's files under its own name, so the copy goes there too.
bool KeepBeside(const std::string& real, const Reading& r, std::string& why) {
    const std::string kept = real + ".damaged";
    if (::rename(real.c_str(), kept.c_str()) != 0) {
        why = SystemReason(errno);
        return false;
    }
    // A file too large to use is still kept whole where the browser's storage can hold it.
    const auto bytes = r.Bytes ? r.Bytes : ReadFileBytes(kept, MaxKeptTableBytes);
    if (bytes && !PersistPlayerFile(kept, *bytes)) {
        ::rename(kept.c_str(), real.c_str());
        why = "the browser's storage refused it";
        return false;
    }
    return true;
}

std::optional<std::vector<std::string>> WriteUnderLock(
    const TableFile& table, const GameFiles& files,
    const std::function<std::vector<std::string>(const std::optional<std::vector<std::string>>&)>& linesFor,
    const TellPlayer& tell, const std::string& replacement) {
    const std::string path = table.GamePath, real = files.PathOf(path), shown = files.Shown(path);
    const TableLock lock(real + ".lock");
    if (lock.Result() == TableLock::Outcome::NoLockFile) {
        tell("Cannot create file " + path);
        ReportFileFailure(shown + ".lock", lock.Why());
        return std::nullopt;
    }
    if (lock.Result() == TableLock::Outcome::Busy) {
        tell(path + " is in use by another copy of the game and was not written.");
        return std::nullopt;
    }
    const Reading now = ReadNow(table, real);
    if (!now.Usable && !now.Missing) {
        std::string why;
        if (!KeepBeside(real, now, why)) {
            tell("Cannot create file " + path + ".damaged");
            ReportFileFailure(shown + ".damaged", why);
            return std::nullopt;
        }
        tell(path + " could not be used: it is kept as " + shown + ".damaged, and " + replacement +
             " takes its place.");
    }
    std::vector<std::string> lines = linesFor(now.Usable ? std::optional(now.Lines) : std::nullopt);
    std::string why;
    if (!SaveLines(real, lines, &why)) {
        tell("Cannot create file " + path);
        ReportFileFailure(shown, why);
        return std::nullopt;
    }
    return lines;
}

}  // namespace

LoadedTable LoadTable(const TableFile& table, const GameFiles& files, const std::vector<std::string>& starting,
                      const TellPlayer& tell) {
    const Reading first = ReadNow(table, files.PathOf(table.GamePath));
    if (first.Usable) return {first.Lines, true};
    const std::string path = table.GamePath;
    if (!first.Bytes) {
        tell("Cannot open file " + path);
        ReportFileFailure(files.Shown(path), first.Why);
    }
    // Read again under the lock: another copy starting at the same time may have mended it.
    const std::string replacement = std::string("the starting ") + table.What;
    const auto written = WriteUnderLock(
        table, files, [&](const auto& now) { return now ? *now : starting; }, tell, replacement);
    if (first.Missing) tell("The starting " + std::string(table.What) + " takes its place.");
    return {written ? *written : starting, false};
}

std::optional<std::vector<std::string>> WriteTable(
    const TableFile& table, const GameFiles& files,
    const std::function<std::vector<std::string>(const std::optional<std::vector<std::string>>& now)>& linesFor,
    const TellPlayer& tell) {
    return WriteUnderLock(table, files, linesFor, tell, std::string("this game's ") + table.What);
}

}  // namespace orvanta
