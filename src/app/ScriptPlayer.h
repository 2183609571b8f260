#pragma once
// Plays an input script into the game: the events of frame K reach the game before frame K
// runs, as the window would have dispatched them after frame K - 1.

#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <string>

#include "kit/InputScript.h"

namespace orvanta {

class NDX_Input;
class TForm1;

// Reads an input script file; on failure error says what is wrong (with the line number).
bool ReadScriptFile(const std::string& path, InputScript& script, std::string& error);

class ScriptPlayer {
public:
    explicit ScriptPlayer(InputScript script);

    // Keys and the button go to the input device, pointer moves and typed characters to the form.
    void DeliverUpTo(int frame, NDX_Input& input, TForm1& form);
    // The calendar time the script gives for the music's reading in that frame, if any.
    std::optional<std::int64_t> ClockAt(int frame) const;
    bool Finished() const { return next_ >= script_.Events.size(); }
    // The frame of the last event; 0 for a script without any.
    int LastEventFrame() const { return script_.Events.empty() ? 0 : script_.Events.back().Frame; }
    // Whether P or Pause goes down among the events of that frame: the next frame may then
    // pause play over this frame's picture.
    bool PressesPauseAt(int frame) const;

    // Where the player stands in the script, to come back to it: the events delivered so far.
    std::size_t Position() const { return next_; }
    void Rewind(std::size_t position) { next_ = position; }

private:
    InputScript script_;
    std::size_t next_ = 0;
    std::map<int, std::int64_t> clocks_;
    // The frames in which P or Pause goes down.
    std::set<int> pausePresses_;
};

}  // namespace orvanta
