// libFuzzer target: the score-file reader and the high-score screen.

#include "FuzzMain.h"
#include "ReaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvanta::fuzz::RunCheck(orvanta::fuzz::CheckScoreFile, data, size);
}
