/*
 * Runs the game binary as a separate process and turns what it leaves behind into values a test
 * can check. A DataDir gives the run a scratch folder, Script builds the text of its input, and
 * RunGame writes that text into the folder, starts the binary through the shell and parses the
 * state file it wrote. The folder must outlive the runs made in it, while a HeadlessResult holds
 * its own copies.
 */
#include "Harness.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "DataFileBytes.h"

namespace orvanta::test {

namespace fs = std::filesystem;

std::string GameBinary() { return ORVANTA_BINARY; }
std::string NullGameBinary() { return ORVANTA_NULL_BINARY; }
fs::path BuildDir() { return ORVANTA_BUILD_DIR; }

DataDir::DataDir() {
    std::string pattern = (fs::temp_directory_path() / "orvanta-test-XXXXXX").string();
    // mkdtemp writes the chosen name over the X's in place, so the path is taken from pattern only
    // afterwards.
    if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    path_ = pattern;
    for (const char* folder : {"images", "sounds", "music", "fonts"})
        fs::create_directory_symlink(BuildDir() / folder, path_ / folder);
    fs::create_directory(path_ / "data");
    // The shipped data files only: a lock or a kept damaged table beside them is a run's own.
    for (const auto& entry : fs::directory_iterator(BuildDir() / "data")) {
        const auto kind = entry.path().extension();
        if (entry.is_regular_file() && kind != ".lock" && kind != ".damaged")
            fs::copy_file(entry.path(), path_ / "data" / entry.path().filename());
    }
}

// Links are skipped because setting permissions follows them and would change the build's own
// assets. remove_all deletes the links, not what they point to.
DataDir::~DataDir() {
    std::error_code ec;
    // Tests may have taken write permission away.
    for (const auto& entry : fs::recursive_directory_iterator(path_, ec))
        if (!entry.is_symlink()) fs::permissions(entry.path(), fs::perms::owner_all, fs::perm_options::add, ec);
    // The iteration above yields only what is inside the folder, not the folder itself.
    fs::permissions(path_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(path_, ec);
}

void DataDir::WriteFile(const std::string& relative, const std::string& bytes) const {
    std::ofstream out(path_ / relative, std::ios::binary | std::ios::trunc);
    out << bytes;
}

std::string DataDir::ReadFile(const std::string& relative) const { return ReadBytes(path_ / relative); }

namespace {

// Makes one shell word of any text: a quote inside closes the string, adds an escaped quote and
// opens it again, so it's becomes 'it'\''s'.
std::string Quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += (c == '\'') ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

}  // namespace

HeadlessResult RunGame(const DataDir& dir, const std::string& script, const std::vector<std::string>& args,
                       const std::string& wrapper, const std::string& binary) {
    const fs::path scriptFile = dir.Path() / "input.txt";
    const fs::path stateFile = dir.Path() / "state.jsonl";
    const fs::path errFile = dir.Path() / "stderr.txt";
    {
        // The inner block closes the stream, so the whole script is on disk before the game
        // starts.
        std::ofstream out(scriptFile, std::ios::binary | std::ios::trunc);
        out << script;
    }
    // The wrapper goes in unquoted, so it may be a command with arguments of its own.
    std::string command = wrapper.empty() ? "" : wrapper + " ";
    command += Quote(binary.empty() ? GameBinary() : binary) + " --headless --data-dir " + Quote(dir.Path().string()) +
               " --input " + Quote(scriptFile.string()) + " --state " + Quote(stateFile.string());
    for (const auto& a : args) command.append(" ").append(Quote(a));
    command += " 2>" + Quote(errFile.string());
    const int status = std::system(command.c_str());

    HeadlessResult r;
    // std::system returns a wait status, not the exit code: exit code 2 arrives as 512.
    r.ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    r.Stderr = dir.ReadFile("stderr.txt");
    std::ifstream state(stateFile);
    for (std::string line; std::getline(state, line);)
        if (!line.empty()) r.Frames.push_back(nlohmann::json::parse(line));
    return r;
}

Script& Script::Line(const std::string& line) {
    text_ += line + "\n";
    return *this;
}
Script& Script::Key(int frame, int scanCode, bool down) {
    return Line(std::to_string(frame) + " key " + std::to_string(scanCode) + (down ? " down" : " up"));
}
// Press(260, 57, 30) writes "260 key 57 down" and "290 key 57 up".
Script& Script::Press(int frame, int scanCode, int heldFrames) {
    Key(frame, scanCode, true);
    return Key(frame + heldFrames, scanCode, false);
}
Script& Script::Mouse(int frame, int x, int y) {
    return Line(std::to_string(frame) + " mouse " + std::to_string(x) + " " + std::to_string(y));
}
Script& Script::Button(int frame, bool down) {
    return Line(std::to_string(frame) + (down ? " button down" : " button up"));
}
Script& Script::Click(int frame, int x, int y) {
    Mouse(frame, x, y);
    Button(frame, true);
    return Button(frame + 1, false);
}
Script& Script::Char(int frame, int code) { return Line(std::to_string(frame) + " char " + std::to_string(code)); }
Script& Script::Clock(int frame, long long seconds) {
    return Line(std::to_string(frame) + " clock " + std::to_string(seconds));
}

Script SkipIntro() {
    Script s;
    s.Press(102, 57);  // Space as soon as the title stands; the break-up takes 77 frames
    return s;
}

}  // namespace orvanta::test
