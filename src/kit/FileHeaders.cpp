/*
 * Compares what bitmap, WAV and MIDI files claim about themselves with the bytes they hold and
 * with fixed limits. Each check returns an empty string when it finds no problem, and otherwise
 * the reason in words. The bitmap and chunk checks also return empty for data without their
 * signature, so an empty answer does not prove the kind of file. CheckWaveFormat and CheckTune run
 * the chunk checks first and then judge the contents, and ReportRefusedFile prints a reason to
 * stderr.
 */
#include "kit/FileHeaders.h"

#include <cstdio>

#include "kit/MidiNotes.h"
#include "kit/Printable.h"

namespace orvanta {

namespace {

// Builds the number from its last byte down, so 2C 01 read as two bytes gives 300. The caller must
// have checked that the bytes are there.
std::uint32_t Little(std::string_view b, std::size_t at, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = v << 8 | static_cast<unsigned char>(b[at + static_cast<std::size_t>(i)]);
    return v;
}

// The most significant byte comes first, as in MIDI chunk lengths: 00 00 00 06 gives 6.
std::uint32_t Big(std::string_view b, std::size_t at) {
    std::uint32_t v = 0;
    for (std::size_t i = 0; i < 4; ++i) v = v << 8 | static_cast<unsigned char>(b[at + i]);
    return v;
}

std::string Bytes(std::uint64_t n) { return std::to_string(n) + " bytes"; }

constexpr std::uint32_t BitmapRgb = 0, BitmapRle8 = 1, BitmapRle4 = 2, BitmapFields = 3, BitmapJpeg = 4, BitmapPng = 5;

}  // namespace

std::string CheckBitmapHeader(std::string_view head, std::uint64_t fileSize) {
    if (head.size() < 2 || head.substr(0, 2) != "BM") return "";
    constexpr std::size_t FileHeader = 14, CoreHeader = 12, InfoHeader = 40;
    // 14 bytes of file header and the 4 that hold the info header's size must be present before
    // that size can be read.
    if (head.size() < FileHeader + 4) return "the file ends inside its header";
    const std::uint64_t pixelsAt = Little(head, 10, 4), infoSize = Little(head, 14, 4);
    // Takes 12, or 40 and more, as long as the whole header fits into the BitmapHeaderBytes that
    // DecodeBitmap passes in.
    if ((infoSize != CoreHeader && infoSize < InfoHeader) || infoSize > BitmapHeaderBytes - FileHeader)
        return "its header size " + std::to_string(infoSize) + " is no picture header's";
    // head may be just the start of the file, so the header must fit into both the file and the
    // part given here.
    if (FileHeader + infoSize > fileSize || head.size() < FileHeader + infoSize)
        return "the file ends inside its header";

    std::int64_t width, height;
    std::uint32_t bits, compression = BitmapRgb, imageSize = 0;
    // The 12-byte header has unsigned 16-bit sides and no compression field, so the defaults set
    // above stand.
    if (infoSize == CoreHeader) {
        width = Little(head, 18, 2);
        height = Little(head, 20, 2);
        bits = Little(head, 24, 2);
    } else {
        width = static_cast<std::int32_t>(Little(head, 18, 4));
        height = static_cast<std::int32_t>(Little(head, 22, 4));  // negative: rows from the top
        bits = Little(head, 28, 2);
        compression = Little(head, 30, 4);
        imageSize = Little(head, 34, 4);
    }
    // Held in 64 bits, so even the lowest 32-bit height can be negated without overflow before the
    // limits are tested.
    if (height < 0) height = -height;
    if (width < 1 || height < 1 || width > MaxPictureSide || height > MaxPictureSide)
        return "its header claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels (at most " +
               std::to_string(MaxPictureSide) + " x " + std::to_string(MaxPictureSide) + ")";
    const bool embedded = compression == BitmapJpeg || compression == BitmapPng;  // these have 0 bits
    if (bits != 1 && bits != 4 && bits != 8 && bits != 16 && bits != 24 && bits != 32 && !(embedded && bits == 0))
        return "its header claims " + std::to_string(bits) + " bits per pixel";
    // Pixels must start after the headers and before the end of the file, which keeps the
    // subtraction below from wrapping.
    if (pixelsAt < FileHeader + infoSize || pixelsAt >= fileSize)
        return "its pixels start at byte " + std::to_string(pixelsAt) + " of its " + Bytes(fileSize);

    const std::uint64_t available = fileSize - pixelsAt;
    if (compression == BitmapRgb || compression == BitmapFields) {
        // Rows are rounded up to whole groups of 32 bits: 5 pixels of 24 bits are 120 bits, so
        // (120 + 31) / 32 * 4 gives 16 bytes.
        const std::uint64_t stride = (static_cast<std::uint64_t>(width) * bits + 31) / 32 * 4;
        const std::uint64_t needed = stride * static_cast<std::uint64_t>(height);
        if (needed > available)
            return "its header claims " + std::to_string(width) + " x " + std::to_string(height) + " pixels, " +
                   Bytes(needed) + ", and the file holds " + Bytes(available);
    } else if (compression == BitmapRle8 || compression == BitmapRle4) {
        // The packed size cannot be worked out from width and height, so only the depth and the
        // claimed data size are tested. A claimed size of 0 passes, and DecodeBitmap finds the end
        // while unpacking.
        if (bits != (compression == BitmapRle8 ? 8u : 4u))
            return "its header claims run-length pixels of " + std::to_string(bits) + " bits";
        if (imageSize > available)
            return "its header claims " + Bytes(imageSize) + " of pixels, and the file holds " + Bytes(available);
    }
    // JPEG, PNG and unknown compression kinds get here without a size test; DecodeBitmap refuses
    // them by kind.
    return "";
}

std::string CheckWaveChunks(std::string_view file) {
    if (file.size() < 4 || file.substr(0, 4) != "RIFF") return "";
    if (file.size() < 12) return "the file ends inside its header";
    // The RIFF size leaves out the first 8 bytes, so a 44-byte file claims 36. The sum is made in
    // 64 bits because the field alone can fill 32.
    const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(Little(file, 4, 4));
    if (riffEnd > file.size())
        return "its RIFF chunk claims " + Bytes(riffEnd - 8) + ", and the file holds " + Bytes(file.size() - 8);
    if (file.substr(8, 4) != "WAVE") return "";
    // Fewer than 8 bytes left over cannot hold a chunk header and are ignored.
    for (std::uint64_t at = 12; at + 8 <= riffEnd;) {
        const std::uint64_t size = Little(file, static_cast<std::size_t>(at + 4), 4);
        if (at + 8 + size > riffEnd)
            return "its \"" + std::string(file.substr(static_cast<std::size_t>(at), 4)) + "\" chunk claims " +
                   Bytes(size) + ", and only " + Bytes(riffEnd - at - 8) + " follow";
        // A chunk of 5 bytes at 12 is followed by one at 12 + 8 + 5 + 1 = 26. The size field does
        // not count the padding byte.
        at += 8 + size + (size & 1);  // chunks start on even bytes
    }
    return "";
}

std::string CheckMidiChunks(std::string_view file) {
    if (file.size() < 4 || file.substr(0, 4) != "MThd") return "";
    // The MThd chunk must claim at least the 6 bytes of its fixed fields, and the file must hold
    // them.
    if (file.size() < 14 || Big(file, 4) < 6) return "the file ends inside its header";
    // Starts at 0, so the header chunk's own length is tested like the others.
    for (std::uint64_t at = 0; at + 8 <= file.size();) {
        const std::uint64_t size = Big(file, static_cast<std::size_t>(at + 4));
        if (at + 8 + size > file.size())
            return "its \"" + std::string(file.substr(static_cast<std::size_t>(at), 4)) + "\" chunk claims " +
                   Bytes(size) + ", and only " + Bytes(file.size() - at - 8) + " follow";
        // Unlike WAV chunks, MIDI chunks are not padded to even positions.
        at += 8 + size;
    }
    return "";
}

std::string CheckWaveFormat(std::string_view file, SoundOutput output) {
    if (file.size() < 12 || file.substr(0, 4) != "RIFF" || file.substr(8, 4) != "WAVE") return "it is no WAV sound";
    // Must come before the walk below, which relies on every chunk lying inside the file and does
    // not test the sizes again.
    if (std::string problem = CheckWaveChunks(file); !problem.empty()) return problem;
    const std::uint64_t riffEnd = 8 + static_cast<std::uint64_t>(Little(file, 4, 4));
    std::string_view format;
    for (std::uint64_t at = 12; at + 8 <= riffEnd;) {
        const auto chunk = static_cast<std::size_t>(at);
        const std::uint32_t size = Little(file, chunk + 4, 4);
        // The first non-empty format chunk counts; later ones are ignored.
        if (file.substr(chunk, 4) == "fmt " && format.empty()) format = file.substr(chunk + 8, size);
        if (file.substr(chunk, 4) == "data") {
            // Also refuses a format chunk too short for the 16 bytes of fields read next.
            if (format.size() < 16) return "its samples come before their format";
            const std::uint32_t tag = Little(format, 0, 2), channels = Little(format, 2, 2),
                                rate = Little(format, 4, 4), blockAlign = Little(format, 12, 2),
                                bits = Little(format, 14, 2);
            // WAVE_FORMAT_EXTENSIBLE holds the format's own tag at the start of its sub-format.
            const bool extensiblePcm = tag == 0xFFFE && format.size() >= 26 && Little(format, 24, 2) == 1;
            if (tag != 1 && !extensiblePcm) return "its samples are of format " + std::to_string(tag) + ", not PCM";
            if (channels < 1 || channels > 2)
                return "it has " + std::to_string(channels) + " channels (1 or 2 are read)";
            if (bits != 8 && bits != 16) return "its samples have " + std::to_string(bits) + " bits (8 or 16 are read)";
            if (rate < MinSoundRate || rate > MaxSoundRate)
                return "its rate is " + std::to_string(rate) + " Hz (" + std::to_string(MinSoundRate) + " to " +
                       std::to_string(MaxSoundRate) + " Hz are read)";
            // 16-bit stereo needs 2 * 16 / 8 = 4 bytes per frame. Passing this test also means
            // blockAlign is at least 1, so the division below cannot be by zero.
            if (blockAlign != channels * bits / 8)
                return "its frames of " + std::to_string(blockAlign) + " bytes do not fit its channels and bits";
            const std::uint64_t frames = size / blockAlign;
            // The frame count after conversion to the output rate, rounded up: 3 frames at 44100
            // Hz played at 22050 Hz are 1.5, counted as 2. 64-bit numbers leave room for the
            // product.
            const std::uint64_t converted = (frames * static_cast<std::uint64_t>(output.Rate) + rate - 1) / rate *
                                            static_cast<std::uint64_t>(output.BytesPerFrame);
            if (converted > MaxConvertedSoundBytes)
                return "its " + Bytes(size) + " of samples become " + Bytes(converted) +
                       " once converted for output (at most " + Bytes(MaxConvertedSoundBytes) + ")";
            // The first data chunk decides; whatever follows it is not judged.
            return "";
        }
        at += 8 + size + (size & 1);
    }
    return "it holds no samples";
}

std::string CheckTune(std::string_view file) {
    if (std::string problem = CheckMidiChunks(file); !problem.empty()) return problem;
    // Notes are counted only once the chunk lengths are known to fit the file. The three limits
    // below cover the whole tune, the notes sounding together and the notes started within one
    // second.
    const TuneNotes notes = CountTuneNotes(file, MaxTuneNotes);
    if (!notes.Problem.empty()) return notes.Problem;
    if (notes.Notes > MaxTuneNotes) return "it plays more than " + std::to_string(MaxTuneNotes) + " notes";
    if (notes.MostAtOnce > MaxTuneNotesAtOnce)
        return "it sounds " + std::to_string(notes.MostAtOnce) + " notes at once (at most " +
               std::to_string(MaxTuneNotesAtOnce) + ")";
    if (notes.MostInOneSecond > MaxTuneNotesInOneSecond)
        return "it starts " + std::to_string(notes.MostInOneSecond) + " notes within one second (at most " +
               std::to_string(MaxTuneNotesInOneSecond) + ")";
    return "";
}

void ReportRefusedFile(const std::string& path, const std::string& reason) {
    // The file readers' reasons ("is a folder") read as the file's.
    const std::string said = reason.starts_with("is ") ? "it " + reason : reason;
    // Reasons can quote chunk names straight from the file, so they pass through Printable just as
    // the path does, each with a limit of 200.
    std::fprintf(stderr, "orvanta: %s not loaded: %s\n", Printable(path, 200).c_str(), Printable(said, 200).c_str());
}

}  // namespace orvanta
