// libFuzzer target: the settings file's reader.

#include "FuzzMain.h"
#include "ReaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvanta::fuzz::RunCheck(orvanta::fuzz::CheckSettingsFile, data, size);
}
