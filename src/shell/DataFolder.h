#pragma once

#include <string>

namespace orvanta {

struct Options;

// Enters the game's data folder (--data-dir, or the one found beside the executable) and
// settles where the player's files live. False, with error set, if the folder cannot be entered.
bool EnterDataFolder(const Options& options, std::string& error);

}  // namespace orvanta
