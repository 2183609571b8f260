#include "hall/HallLog.h"

#include <unistd.h>

#include "hall/Store.h"
#include "kit/Printable.h"

namespace orvanta::hall {

void Log(const std::string& line) {
    // One write a line, with no lock: the kernel keeps a single write to a file or pipe whole,
    // and the request threads never queue behind each other's log lines.
    const std::string text = IsoUtc(NowMicros()) + " " + Printable(line, 2000) + "\n";
    std::size_t written = 0;
    while (written < text.size()) {
        const ssize_t n = ::write(STDERR_FILENO, text.data() + written, text.size() - written);
        if (n <= 0) return;
        written += static_cast<std::size_t>(n);
    }
}

}  // namespace orvanta::hall
