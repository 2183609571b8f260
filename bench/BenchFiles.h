#pragma once
// What the benchmark programs share: clocks, reading a file whole, and a long game made of
// copies of one input script.

#include <time.h>

#include <fstream>
#include <sstream>
#include <string>

#include "kit/InputScript.h"

namespace orvanta::bench {

inline double SecondsOf(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}
inline double WallSeconds() { return SecondsOf(CLOCK_MONOTONIC); }
inline double CpuSeconds() { return SecondsOf(CLOCK_PROCESS_CPUTIME_ID); }

inline std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The script's events again and again, each copy `period` frames after the one before, up to
// `frames`. Events from frame `lastKept` on are left out, so the Esc that leaves the table
// never lands on the menu and quits.
inline std::string Repeated(const std::string& script, int period, int lastKept, int frames) {
    const auto parsed = ParseInputScript(script);
    std::string out;
    for (int start = 0; start < frames; start += period)
        for (auto e : parsed.Script.Events) {
            if (e.Frame >= lastKept) continue;
            e.Frame += start;
            if (e.Frame <= frames) out += FormatScriptEvent(e) + "\n";
        }
    return out;
}

}  // namespace orvanta::bench
