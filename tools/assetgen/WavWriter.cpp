/*
 * Builds a whole WAV file in memory, a 44-byte header followed by the samples in order. The sizes
 * are worked out from the sample count first, so bytes are only appended and no field is patched
 * later.
 */
#include "WavWriter.h"

#include <algorithm>
#include <cmath>
#include <string_view>

namespace assetgen {
namespace {

// Byte by byte: a range insert here led gcc 12 at -O3 to see a write past the end that cannot
// happen.
void PutTag(Bytes& out, std::string_view tag) {
    for (const char c : tag) out.push_back(static_cast<std::uint8_t>(c));
}

void PutLittleEndian(Bytes& out, std::uint32_t value, int byteCount) {
    // Shifting emits the low byte first whatever the host's byte order: 44100 in 4 bytes becomes
    // 44 AC 00 00.
    for (int i = 0; i < byteCount; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

}  // namespace

Bytes EncodeWav16(const Signal& samples, int sampleRate) {
    constexpr int Channels = 1;
    constexpr int BytesPerSample = 2;
    const auto dataSize = static_cast<std::uint32_t>(samples.size() * BytesPerSample);

    Bytes out;
    out.reserve(44 + dataSize);
    PutTag(out, "RIFF");
    // Counts what follows this field: 4 for WAVE, 24 for the fmt chunk, 8 for the data header,
    // then the samples; 100 samples give 236.
    PutLittleEndian(out, 36 + dataSize, 4);
    PutTag(out, "WAVE");

    PutTag(out, "fmt ");
    PutLittleEndian(out, 16, 4);
    PutLittleEndian(out, 1, 2);  // PCM
    PutLittleEndian(out, Channels, 2);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate), 4);
    PutLittleEndian(out, static_cast<std::uint32_t>(sampleRate * Channels * BytesPerSample), 4);
    PutLittleEndian(out, Channels * BytesPerSample, 2);
    PutLittleEndian(out, 8 * BytesPerSample, 2);

    PutTag(out, "data");
    PutLittleEndian(out, dataSize, 4);
    for (float sample : samples) {
        // Keeps louder peaks from overflowing 16 bits; -1.0 becomes -32767, so -32768 is never
        // written.
        const double clamped = std::clamp(static_cast<double>(sample), -1.0, 1.0);
        const auto value = static_cast<std::int16_t>(std::lround(clamped * 32767.0));
        PutLittleEndian(out, static_cast<std::uint16_t>(value), 2);
    }
    return out;
}

}  // namespace assetgen
