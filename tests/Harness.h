#pragma once
// Helpers for tests that run the real game binary headless: a scratch data folder, an input
// script in, the state file out.

#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace orvanta::test {

// A temporary folder laid out like the game's own: images/, sounds/ and music/ link to the
// built assets, data/ is a private copy the test may change. Removed again at the end.
class DataDir {
public:
    DataDir();
    ~DataDir();
    DataDir(const DataDir&) = delete;
    DataDir& operator=(const DataDir&) = delete;

    const std::filesystem::path& Path() const { return path_; }
    std::filesystem::path Data(const std::string& name) const { return path_ / "data" / name; }
    void WriteFile(const std::string& relative, const std::string& bytes) const;
    std::string ReadFile(const std::string& relative) const;

private:
    std::filesystem::path path_;
};

struct HeadlessResult {
    int ExitCode = -1;
    std::string Stderr;
    std::vector<nlohmann::json> Frames;  // one per state line; Frames[k] is frame k

    const nlohmann::json& operator[](std::size_t frame) const { return Frames.at(frame); }
    // Frame numbers are ints everywhere else; a negative one is out of range.
    const nlohmann::json& operator[](int frame) const { return Frames.at(static_cast<std::size_t>(frame)); }
};

// Runs `orvanta --headless --data-dir DIR --state ... --input ...` with the script text and
// the extra arguments, and reads back every state line. A wrapper, when given, is a command
// the game runs under (for example one that runs it as another user); binary, when given, is
// another build of the game.
HeadlessResult RunGame(const DataDir& dir, const std::string& script, const std::vector<std::string>& args,
                       const std::string& wrapper = "", const std::string& binary = "");

// The path of the built game (on the desktop's back end, and on the null one), generator and
// build folder.
std::string GameBinary();
std::string NullGameBinary();
std::filesystem::path BuildDir();

// Builds input-script text: Script().Key(10, 57, true).Mouse(11, 300, 100).Text()
class Script {
public:
    Script& Key(int frame, int scanCode, bool down);
    Script& Press(int frame, int scanCode, int heldFrames = 1);  // down at frame, up after heldFrames
    Script& Mouse(int frame, int x, int y);
    Script& Button(int frame, bool down);
    Script& Click(int frame, int x, int y);  // move at frame, button down at frame, up at frame + 1
    Script& Char(int frame, int code);
    Script& Clock(int frame, long long seconds);
    Script& Line(const std::string& line);
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

// Frames of the intro before the menu, when Space is pressed as soon as the picture stands.
inline constexpr int FramesToMenu = 178;
// A script that skips the intro: the menu runs from frame FramesToMenu on.
Script SkipIntro();

}  // namespace orvanta::test
