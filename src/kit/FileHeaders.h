#pragma once
// Checks that a picture's, sound's or tune's header tells the truth about its size before a
// loader trusts it: a 1 KB picture claiming 30000 x 30000 pixels would otherwise have gigabytes
// allocated for it. Each check returns what is wrong, or an empty text when the header fits the
// file. A file that does not start like its kind at all is left to its loader, which refuses it.

#include <cstdint>
#include <string>
#include <string_view>

namespace orvanta {

// The largest picture the game loads.
inline constexpr int MaxPictureSide = 4096;
// The most of a BMP file that CheckBitmapHeader reads.
inline constexpr std::size_t BitmapHeaderBytes = 14 + 124;

// head: the file's first bytes (up to BitmapHeaderBytes); fileSize: its whole length.
std::string CheckBitmapHeader(std::string_view head, std::uint64_t fileSize);
// The whole file: the RIFF chunk and every chunk in it must fit.
std::string CheckWaveChunks(std::string_view file);
// The whole file: every chunk, header and tracks, must fit.
std::string CheckMidiChunks(std::string_view file);

// What a sound costs once the mixer has converted it to the output's format.
struct SoundOutput {
    int Rate = 44100;       // frames a second
    int BytesPerFrame = 4;  // all channels of one frame
};
// Sounds are plain PCM WAV files of 1 or 2 channels of 8 or 16 bits, at a rate from 4 kHz to
// 192 kHz; a lower rate is stretched by the conversion (2 KB at 1 Hz would become 800 MB).
inline constexpr int MinSoundRate = 4000, MaxSoundRate = 192000;
// Our longest sound converts to a few hundred KiB; this is three minutes of CD-quality stereo.
inline constexpr std::uint64_t MaxConvertedSoundBytes = 32ull * 1024 * 1024;

// The whole file: a WAV whose chunks fit (CheckWaveChunks), whose format is one of the above,
// and whose samples take at most MaxConvertedSoundBytes once converted for output.
std::string CheckWaveFormat(std::string_view file, SoundOutput output);

// The synthesiser's cost grows with the notes, and with the notes sounding at once; and since
// its voices ring on after their notes end, with the notes starting close together in time.
// Our tune plays 4527 notes, at most 15 at once and at most 39 starting within one second.
inline constexpr std::uint64_t MaxTuneNotes = 50000, MaxTuneNotesAtOnce = 64, MaxTuneNotesInOneSecond = 128;

// The whole file: a MIDI tune whose chunks fit (CheckMidiChunks), whose tracks can be walked
// and whose notes stay within the three limits above.
std::string CheckTune(std::string_view file);

// One line on stderr: the file is not loaded, and why.
void ReportRefusedFile(const std::string& path, const std::string& reason);

}  // namespace orvanta
