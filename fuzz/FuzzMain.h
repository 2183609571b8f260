#pragma once
// Runs one reader check on libFuzzer's bytes; a finding stops the run with its reason.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace orvanta::fuzz {

inline int RunCheck(std::string (*check)(std::string_view), const std::uint8_t* data, std::size_t size) {
    const std::string what = check(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!what.empty()) {
        std::fprintf(stderr, "finding: %s\n", what.c_str());
        std::abort();
    }
    return 0;
}

}  // namespace orvanta::fuzz
