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

// One line on stderr: the file is not loaded, and why.
void ReportRefusedFile(const std::string& path, const std::string& reason);

}  // namespace orvanta
