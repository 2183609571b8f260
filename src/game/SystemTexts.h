#pragma once
// Every text the game draws in the system font, with the colours it is drawn in. The game
// draws them from here, and the web build draws each one ahead of time from here, since a
// browser has no font renderer of the desktop's kind.

#include <array>
#include <cstdint>
#include <vector>

namespace orvanta {

constexpr std::uint32_t Rgb(std::uint32_t red, std::uint32_t green, std::uint32_t blue) {
    return red | green << 8 | blue << 16;
}

// The high-score table, while a name is typed.
inline constexpr const char* NamePrompt = "TYPE YOUR NAME  AND PRESS ENTER";
inline constexpr std::uint32_t NamePromptColour = Rgb(255, 0, 0);

// The other-games screen: a line beside each icon, and an outlined footer.
inline constexpr std::array<const char*, 8> OtherGamesLines = {
    "Lantern Keeper - guide a firefly through a maze of sleeping owls",
    "Moss Runner - a snail races the seasons across a garden wall",
    "Clockwork Harbour - wind up tin boats before the tide turns",
    "Star Miner - dig for falling comets on a tiny planet",
    "Paper Knights - fold, fight and unfold in a castle of origami",
    "Frost Baker - bake bread on a glacier before it melts",
    "",
    "",
};
inline constexpr std::uint32_t OtherGamesColour = Rgb(255, 180, 90);
inline constexpr std::array<const char*, 2> FooterLines = {"More Games will be soon !", "www.orvanta.example"};
inline constexpr std::uint32_t FooterColour = Rgb(0, 200, 0), FooterOutline = Rgb(0, 100, 0);

struct SystemText {
    const char* Text;
    std::uint32_t Colour;
};

// Each text with each colour it is drawn in.
inline std::vector<SystemText> AllSystemTexts() {
    std::vector<SystemText> all{{NamePrompt, NamePromptColour}};
    for (const char* line : OtherGamesLines) all.push_back({line, OtherGamesColour});
    for (const char* line : FooterLines) {
        all.push_back({line, FooterColour});
        all.push_back({line, FooterOutline});
    }
    return all;
}

}  // namespace orvanta
