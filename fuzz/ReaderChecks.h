#pragma once
// What must hold for any bytes given to the game's readers. Each check feeds the bytes to one
// reader and returns what went wrong, or an empty text. The libFuzzer targets and the test that
// replays their corpora share these checks.

#include <string>
#include <string_view>

namespace orvanta::fuzz {

// ParseInputScript: an error names its line and leaves no events; events come in frame order
// and read back the same from their own text.
std::string CheckInputScript(std::string_view bytes);

// SplitLines: no line holds a line end or a NUL, nothing past a NUL is read, and the lines
// read back the same once written the way SaveLines writes them.
std::string CheckLineSplitter(std::string_view bytes);

// The score file: its entries scramble back to the same file lines, and the high-score
// screen places, draws and takes a name on any table without changing its length.
std::string CheckScoreFile(std::string_view bytes);

// ParseSettings on the lines of a settings file: a problem names its line and echoes no
// control character nor much text, every value taken lies in its range, a line holding a NUL
// changes nothing the other lines say, and the settings read back the same once written.
std::string CheckSettingsFile(std::string_view bytes);

// CountTuneNotes and CheckTune: any bytes are walked to an end; a tune refused by its chunks
// is refused whole; counting stops right after its limit and agrees with a full count below
// it; no more notes sound at once than were played; a refusal is one line.
std::string CheckTuneReader(std::string_view bytes);

}  // namespace orvanta::fuzz
