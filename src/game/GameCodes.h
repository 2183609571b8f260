#pragma once
// Values that the game and the asset generator must agree on byte for byte: the level codes
// written to data/pass.txt, the key that scrambles data/scores.sco, and the starting table,
// which the generator ships and the game falls back on when a player's table cannot be used.

#include <array>
#include <cstdint>
#include <string_view>

namespace orvanta {

inline constexpr int LevelCodeCount = 40;

// Level n's code is LevelCodes[n - 1]: ten lower-case letters, all different.
inline constexpr std::array<std::string_view, LevelCodeCount> LevelCodes = {
    "jiltmndkli", "pugabcjgsr", "mbfsnxsmfy", "icioroselt", "hlavttfbcv", "eluxulqlec", "sbqnfycfdf", "rburaddttx",
    "dixtcvpxli", "suimhjxxsh", "ktffgxwqmw", "gjahloqjay", "asbwitgaja", "hdkwcgndgi", "phgyzgfnpk", "fujbjmgvwt",
    "nhbjjxmffi", "xlvijgbwdy", "psszzihueo", "mxtznwfpdo", "yjtalccece", "dsydaprwzc", "xubugxwrkf", "gsudkowtxg",
    "ifiwnlbfvo", "lucfaqklui", "icgdwnlupk", "hkulcrawmu", "lujeznozzx", "irruzqyigo", "zomotstizt", "fvxzhhxrqg",
    "nfrfhgwrav", "yzdrixellt", "suuqzokkvp", "zuclutiiti", "rhrdhelync", "avzqzubygv", "cjkcbhfvcj", "rbutpvsuan",
};

// Every byte of a score line is xor-ed with this key. 0xA7 sends only bytes above 127
// (0xA7, 0xAD, 0xAA) to NUL, LF or CR, and no name, digit, '-' or '|' is among them.
inline constexpr std::uint8_t ScoreKey = 0xA7;

// The starting high-score table in plain text, best first: names of capitals and spaces, at
// most ten characters.
inline constexpr std::array<std::string_view, 10> StartingScoreEntries = {
    "ORVANTA|50000", "EMBER|45000",   "BUBBLES|40000", "SIR PUFF|35000", "SCALES|30000",
    "SPARK|25000",   "DRIZZLE|20000", "FLAME|15000",   "PEBBLE|10000",   "NOVA|5000",
};

}  // namespace orvanta
