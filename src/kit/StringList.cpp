#include "kit/StringList.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <utility>

#include "kit/NdxSystem.h"

#ifdef _WIN32
#include <io.h>
#define OrvantaSyncFile(f) _commit(_fileno(f))
#else
#include <unistd.h>
#define OrvantaSyncFile(f) fsync(fileno(f))
#endif

namespace orvanta {

namespace {

std::vector<std::pair<std::string, std::string>>& Redirects() {
    static std::vector<std::pair<std::string, std::string>> redirects;
    return redirects;
}

std::string RealPath(const std::string& path) {
    for (const auto& [from, to] : Redirects())
        if (from == path) return to;
    return path;
}

}  // namespace

void RedirectFile(const std::string& gamePath, const std::string& realPath) {
    Redirects().emplace_back(gamePath, realPath);
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    const std::size_t end = std::min(text.find('\0'), text.size());
    std::size_t start = 0, i = 0;
    while (i < end) {
        const char c = text[i];
        if (c == '\r' || c == '\n') {
            lines.emplace_back(text.substr(start, i - start));
            if (c == '\r' && i + 1 < end && text[i + 1] == '\n') ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < end) lines.emplace_back(text.substr(start, end - start));
    return lines;
}

std::optional<std::string> ReadFileBytes(const std::string& path) {
    // A folder, a pipe or a device is no file to read: opening a pipe would wait for a writer.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream content;
    content << in.rdbuf();
    if (in.bad()) return std::nullopt;
    return std::move(content).str();
}

std::optional<std::vector<std::string>> LoadLines(const std::string& gamePath) {
    auto content = ReadFileBytes(RealPath(gamePath));
    if (!content) return std::nullopt;
    return SplitLines(*content);
}

bool SaveLines(const std::string& gamePath, const std::vector<std::string>& lines) {
    std::string content;
    for (const auto& line : lines) content += line + "\r\n";
    return WriteFileAtomically(RealPath(gamePath), content);
}

bool WriteFileAtomically(const std::string& path, std::string_view content) {
    // What it holds may be the player's, and what is to be written cannot have come from it.
    std::error_code ec;
    if (std::filesystem::exists(path, ec) && !std::ifstream(path, std::ios::binary)) return false;
    if (!PersistPlayerFile(path, std::string(content))) return false;

    const std::string temporary = path + ".tmp";
    FILE* out = std::fopen(temporary.c_str(), "wb");
    if (!out) return false;
    const bool written = std::fwrite(content.data(), 1, content.size(), out) == content.size();
    // On the disk before it replaces the old file, so a crash leaves one or the other whole.
    const bool flushed = std::fflush(out) == 0 && OrvantaSyncFile(out) == 0;
    const bool closed = std::fclose(out) == 0;
    if (!written || !flushed || !closed) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    std::filesystem::rename(temporary, path, ec);
    if (ec) {
        std::filesystem::remove(temporary, ec);
        return false;
    }
    return true;
}

}  // namespace orvanta
