#pragma once
// Text files as lists of lines, the way the game reads and writes its data files.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

// Splits text into lines: a line ends at CR LF, LF or CR, the last line needs no line end,
// and a NUL byte ends the text.
std::vector<std::string> SplitLines(std::string_view text);
// As SplitLines, but a NUL byte is kept as part of its line: for files of our own format,
// where a NUL is damage to report, not the end of the text.
std::vector<std::string> SplitEveryLine(std::string_view text);

// The bytes of a regular file of at most maxBytes, or nothing. A folder, a device or a pipe is
// refused without being opened for reading (a pipe would wait for a writer, /dev/zero never
// ends). why, when given, says what went wrong: "no such file", "is a folder", "is larger
// than 65536 bytes", or the system's reason.
std::optional<std::string> ReadFileBytes(const std::string& path, std::size_t maxBytes, std::string* why = nullptr);

// As ReadFileBytes, but a pipe or FIFO is read too, under the same limit (input scripts may
// come from `--input <(...)`). A FIFO that nothing writes into is given up after a while.
std::optional<std::string> ReadFileOrStream(const std::string& path, std::size_t maxBytes, std::string* why = nullptr);

// The file's lines, or nothing when it cannot be read (as ReadFileBytes).
std::optional<std::vector<std::string>> LoadLines(const std::string& path, std::size_t maxBytes,
                                                  std::string* why = nullptr);

// Writes every line ended by CR LF. All or nothing: the lines go to a temporary file in the
// same folder, which then replaces the file; on failure the old file stays as it was. A file
// that is there but cannot be read, is read-only or is no regular file is never replaced.
// why, when given, says what went wrong, in the system's words where it gave any.
bool SaveLines(const std::string& path, const std::vector<std::string>& lines, std::string* why = nullptr);

// Writes content to path all or nothing, as SaveLines does, without redirection. A file in the
// player's folder goes to the platform's own storage first where it has one (PersistPlayerFile).
bool WriteFileAtomically(const std::string& path, std::string_view content, std::string* why = nullptr);

// The real path of one of the game's files, after RedirectFile.
std::string RedirectedPath(const std::string& gamePath);

// From now on the game's file gamePath is read from and written to realPath instead, in the
// calling thread (a later call for the same file replaces the earlier one).
void RedirectFile(const std::string& gamePath, const std::string& realPath);

}  // namespace orvanta
