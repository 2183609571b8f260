// The data files delivered with the game: the help text, and the starting level codes and
// high-score table, which belong to the player once they exist.

#include <array>
#include <string>
#include <string_view>

#include "FileOutput.h"
#include "Generators.h"
#include "game/GameCodes.h"

namespace assetgen {
namespace {

constexpr std::string_view LineEnd = "\r\n";

// The help screen draws this in capitals with a font of letters, digits and :-.,%()$! only,
// so the text keeps to those; at most 38 lines of 78 characters fit on the screen.
constexpr std::array<std::string_view, 30> HelpText = {
    "HOW TO PLAY",
    "",
    "Lead the dragon through 40 levels. Clear every enemy out of each level.",
    "Left and Right arrows walk, Up jumps. Hold Left or Right with Up to jump",
    "sideways. You can jump up through the platform above you.",
    "",
    "Space blows bubbles. The first press only charges the dragon, and from then",
    "on every second accepted press blows a bubble.",
    "A bubble that flies into an enemy traps it, and the enemy floats up in it.",
    "Touch the bubble before it reaches the top: it bursts and the enemy dies.",
    "Every enemy killed drops a bonus worth 50 to 500 points. Walk into it.",
    "",
    "Now and then a power item drops in. Pick it up for a killing power:",
    "  WATER      - a stream that flows along the platforms,",
    "  LIGHTNING  - a bolt that shoots along your row,",
    "  FIRE       - a blaze that burns where the item lay.",
    "Every enemy the power touches dies.",
    "",
    "Take too long and the monster catcher arrives. It flies through walls and",
    "cannot be stopped, so clear the level quickly.",
    "Every fourth level is guarded by monster killers, which also shoot.",
    "A level ends soon after its last enemy is gone. The game ends when your",
    "last life is lost or when you have finished level 40.",
    "",
    "Every level you reach is opened by its level code, which the game keeps",
    "for you. Choose LOAD LEVEL in the menu and click an opened level: your",
    "next game starts there.",
    "",
    "Esc during play ends the game. On the other screens Esc goes back to the",
    "menu, and in the menu Esc quits.",
};

// Each file is made as text and turned into bytes at once: the vector's repeated range inserts
// led gcc 12 at -O3 to see a write past the end that cannot happen.
Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

Bytes HelpFile() {
    std::string text;
    for (std::string_view line : HelpText) text.append(line).append(LineEnd);
    return BytesOf(text);
}

Bytes PassFile() { return BytesOf(std::string(orvanta::LevelCodes[0]).append(LineEnd)); }

// Every byte of an entry is xor-ed with the key; the line ends stay plain.
Bytes ScoreFile() {
    std::string text;
    for (std::string_view entry : orvanta::StartingScoreEntries) {
        for (char c : entry) text += static_cast<char>(static_cast<std::uint8_t>(c) ^ orvanta::ScoreKey);
        text.append(LineEnd);
    }
    return BytesOf(text);
}

}  // namespace

void WriteDataFiles(const std::filesystem::path& root) {
    const std::filesystem::path data = root / "data";
    WriteFileAtomically(data / "help.dat", HelpFile());
    WriteFileIfMissing(data / "pass.txt", PassFile());
    WriteFileIfMissing(data / "scores.sco", ScoreFile());
}

}  // namespace assetgen
