#pragma once
// Text files as lists of lines, the way the game reads and writes its data files.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// Splits text into lines: a line ends at CR LF, LF or CR, the last line needs no line end,
// and a NUL byte ends the text.
std::vector<std::string> SplitLines(std::string_view text);

// The file's bytes, or nothing when it cannot be opened or read (no plain file, no permission).
std::optional<std::string> ReadFileBytes(const std::string& path);

// The file's lines, or nothing when it cannot be opened or read.
std::optional<std::vector<std::string>> LoadLines(const std::string& path);

// Writes every line ended by CR LF. All or nothing: the lines go to a temporary file in the
// same folder, which then replaces the file; on failure the old file stays as it was. A file
// that is there but cannot be read is never replaced.
bool SaveLines(const std::string& path, const std::vector<std::string>& lines);

// Writes content to path all or nothing, as SaveLines does, without redirection. A file in the
// player's folder goes to the platform's own storage first where it has one (PersistPlayerFile).
bool WriteFileAtomically(const std::string& path, std::string_view content);

// From now on the game's file gamePath is read from and written to realPath instead.
void RedirectFile(const std::string& gamePath, const std::string& realPath);

}  // namespace orvanta
