// libFuzzer target: the tune reader that counts a MIDI file's notes before the synthesiser
// gets it.

#include "FuzzMain.h"
#include "ReaderChecks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    return orvanta::fuzz::RunCheck(orvanta::fuzz::CheckTuneReader, data, size);
}
