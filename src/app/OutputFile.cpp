/*
 * Buffers output in front of a POSIX descriptor. Write gathers bytes and passes them on through
 * Flush once 64 KiB are waiting; Close flushes the rest. The first failure is stored by Fail, and
 * from then on Write and Flush refuse.
 */
#include "app/OutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "kit/Printable.h"

namespace orvanta {

namespace {

// Large enough that a state line or a frame's events cost one write, small enough to matter not.
constexpr std::size_t BufferBytes = std::size_t{64} * 1024;

}  // namespace

OutputFile::~OutputFile() {
    // Releases the descriptor without flushing: bytes still in the buffer are dropped unless Close
    // ran before.
    if (fd_ >= 0) ::close(fd_);
}

bool OutputFile::Fail(int error) {
    if (why_.empty()) why_ = SystemReason(error);
    return false;
}

bool OutputFile::Open(const std::string& path) {
    path_ = path;
    // Not blocking while opening: a FIFO that nothing reads would otherwise hold the run.
    fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NONBLOCK, 0666);
    if (fd_ < 0) return Fail(errno);
    // Blocking is restored, or a write to a full pipe would fail with EAGAIN instead of waiting
    // for the reader.
    const int flags = ::fcntl(fd_, F_GETFL);
    if (flags < 0 || ::fcntl(fd_, F_SETFL, flags & ~O_NONBLOCK) != 0) return Fail(errno);
    return true;
}

bool OutputFile::Write(std::string_view bytes) {
    if (Failed() || fd_ < 0) return false;
    buffer_.append(bytes);
    return buffer_.size() < BufferBytes || Flush();
}

bool OutputFile::Flush() {
    if (Failed() || fd_ < 0) return false;
    std::size_t done = 0;
    while (done < buffer_.size()) {
        const ssize_t n = ::write(fd_, buffer_.data() + done, buffer_.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return Fail(errno);
        // A write may take only part of the bytes; the next pass continues after them.
        done += static_cast<std::size_t>(n);
    }
    buffer_.clear();
    return true;
}

bool OutputFile::Close() {
    // A file that was never opened closes without error, so callers need not check first.
    if (fd_ < 0) return !Failed();
    const bool flushed = Flush();
    const int result = ::close(fd_);
    fd_ = -1;
    if (flushed && result != 0) return Fail(errno);
    return flushed;
}

bool OutputFile::WriteWhole(const std::string& path, std::string_view bytes, std::string& why) {
    OutputFile file;
    const bool written = file.Open(path) && file.Write(bytes) && file.Close();
    if (!written) why = file.Why();
    return written;
}

}  // namespace orvanta
