/*
 * Stamps a line with the current time and writes it under one process-wide lock, so threads' lines
 * do not mix.
 */
#include "hall/HallLog.h"

#include <cstdio>
#include <mutex>

#include "hall/Store.h"
#include "kit/Printable.h"

namespace orvanta::hall {

void Log(const std::string& line) {
    static std::mutex mutex;
    const std::string shown = Printable(line, 2000);
    std::lock_guard lock(mutex);
    std::fprintf(stderr, "%s %s\n", IsoUtc(NowMicros()).c_str(), shown.c_str());
}

}  // namespace orvanta::hall
