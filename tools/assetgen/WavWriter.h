#pragma once
// RIFF/WAVE encoding of a mono signal as 16-bit PCM.

#include "FileOutput.h"
#include "Synth.h"

namespace assetgen {

// Samples are clamped to -1..1 and scaled to 16 bits; 1.0 maps to 32767.
Bytes EncodeWav16(const Signal& samples, int sampleRate);

}  // namespace assetgen
