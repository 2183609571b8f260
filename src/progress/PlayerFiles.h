#pragma once
// Where the player's level codes and scores are kept.

#include <string>

namespace orvanta {

// The remembered settings' file name, in whichever folder the player's files are kept.
inline constexpr const char* SettingsFileName = "orvanta.cfg";

struct PlayerFilePlaces {
    std::string Folder;        // where pass.txt and scores.sco are kept
    std::string SettingsFile;  // the remembered settings
};

// A game run from its own folder keeps data/pass.txt and data/scores.sco beside itself, and
// its settings beside data/. An installed game, or one whose data folder cannot be written,
// keeps them all in the player's own folder, the data files started from copies of the
// shipped ones.
PlayerFilePlaces ChoosePlayerFileFolder(const std::string& dataFolder);

}  // namespace orvanta
