/*
 * Fills a WatchedGame from a recording on disk or from a hall's JSON answer, then lays its
 * starting files out in a scratch folder. Both readers go through TakeRecording for the events and
 * the head, and the JSON reader afterwards puts the answer's own tables and music setting over
 * that head. The resulting RecordingHead is what WatchFolder's constructor writes out. Readers
 * report failure by returning false with a message, while the folder keeps its message in Problem.
 */
#include "app/WatchedGame.h"

#include <filesystem>
#include <random>

#include <nlohmann/json.hpp>

#include "app/Base64.h"
#include "app/Settings.h"
#include "game/GameFiles.h"
#include "kit/FileLimits.h"
#include "kit/Printable.h"
#include "kit/StringList.h"
#include "progress/PlayerFiles.h"

namespace orvanta {

namespace fs = std::filesystem;

namespace {

// A recording without head lines leaves game.Start as the caller had it. Error texts come back
// bare, since each caller puts its own source in front.
bool TakeRecording(std::string_view text, WatchedGame& game, std::string& error) {
    auto parsed = ParseInputScript(text);
    if (!parsed.Error.empty()) {
        error = parsed.Error;
        return false;
    }
    game.Script = std::move(parsed.Script);
    if (auto head = FindRecordingHead(text)) game.Start = std::move(*head);
    return true;
}

}  // namespace

bool ReadWatchedGame(const std::string& path, WatchedGame& game, std::string& error) {
    std::string why;
    const auto text = ReadFileOrStream(path, MaxScriptFileBytes, &why);
    if (!text) {
        error = "cannot read input script " + Printable(path, 200) + ": " + why;
        return false;
    }
    if (TakeRecording(*text, game, error)) return true;
    error = Printable(path, 200) + ": " + error;
    return false;
}

bool ParseWatchedGame(std::string_view answer, WatchedGame& game, std::string& error) {
    using nlohmann::json;
    // The false turns parse exceptions off: malformed text gives a value that is no object, so
    // every lookup below returns null and the answer is refused.
    const json body = json::parse(answer, nullptr, false);
    const auto text = [&](const char* key) -> const std::string* {
        if (!body.is_object() || !body.contains(key) || !body[key].is_string()) return nullptr;
        return body[key].get_ptr<const std::string*>();
    };
    const std::string *recording = text("recording"), *pass = text("pass"), *scores = text("scores");
    if (!recording || !pass || !scores) {
        error = "the hall's answer is not a recorded game";
        return false;
    }
    if (!TakeRecording(*recording, game, error)) {
        error = "the hall's recording: " + error;
        return false;
    }
    auto passBytes = Base64Decode(*pass), scoresBytes = Base64Decode(*scores);
    if (!passBytes || !scoresBytes) {
        error = "the hall's answer holds files that are not base64";
        return false;
    }
    // Set only after TakeRecording, which may replace the whole of Start.
    game.Start.Pass = std::move(*passBytes);
    game.Start.Scores = std::move(*scoresBytes);
    // A missing settings object or music entry leaves the music on.
    const json settings = body.value("settings", json::object());
    game.Start.MusicOn = !(settings.is_object() && settings.value("music", std::string("on")) == "off");
    if (body.contains("frames") && body["frames"].is_number_integer())
        game.LastFrame = body["frames"].get<std::int64_t>();
    return true;
}

WatchFolder::WatchFolder(const RecordingHead& start) {
    std::error_code ec;
    const fs::path root = fs::temp_directory_path(ec);
    if (ec) {
        problem_ = "no temporary folder: " + ec.message();
        return;
    }
    std::random_device entropy;
    // A name already taken makes create_directory return false without an error, so another number
    // is tried and an existing folder is never adopted.
    for (int attempt = 0; attempt < 100 && path_.empty(); ++attempt) {
        const fs::path folder = root / ("orvanta-watch-" + std::to_string(entropy()));
        if (!fs::create_directory(folder, ec)) continue;
        // Private to the player, as a temporary folder should be.
        fs::permissions(folder, fs::perms::owner_all, ec);
        path_ = folder.string();
    }
    if (path_.empty()) {
        // With every tried name taken, ec is clear and there is no reason to append.
        problem_ = "cannot make a folder in " + Printable(root.string(), 200) + (ec ? ": " + ec.message() : "");
        return;
    }
    // A table missing from the game's start stays missing: the game starts from its own then.
    Settings chosen;
    chosen.Music = start.MusicOn;
    const std::pair<std::string, std::string> files[] = {{PlayersFileNames[0], start.Pass},
                                                         {PlayersFileNames[1], start.Scores},
                                                         {SettingsFileName, FormatSettings(chosen)}};
    for (const auto& [name, bytes] : files) {
        std::string why;
        if ((bytes.empty() && name != SettingsFileName) ||
            WriteFileAtomically((fs::path(path_) / name).string(), bytes, &why))
            continue;
        // path_ stays set here, so the destructor still removes the folder; callers must check
        // Problem as well as Path.
        problem_ = "cannot write " + name;
        problem_.append(" to watch the game in: ").append(why);
        return;
    }
}

WatchFolder::~WatchFolder() {
    if (path_.empty()) return;
    std::error_code ec;
    // The error code form leaves a failed removal unreported instead of throwing from a
    // destructor.
    fs::remove_all(path_, ec);
}

std::string WatchFolder::SettingsFile() const { return (fs::path(path_) / SettingsFileName).string(); }

}  // namespace orvanta
