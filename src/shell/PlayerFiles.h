#pragma once
// Where the player's level codes and scores are kept.

#include <string>

namespace orvanta {

// A game run from its own folder keeps data/pass.txt and data/scores.sco beside itself. An
// installed game, or one whose data folder cannot be written, keeps them in the player's own
// folder, started from copies of the shipped files. Returns the folder used for them.
std::string ChoosePlayerFileFolder(const std::string& dataFolder);

}  // namespace orvanta
