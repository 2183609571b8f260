#pragma once
// Plays an input script into the game: the events of frame K reach the game before frame K
// runs, as the window would have dispatched them after frame K - 1.

#include <cstdint>
#include <map>
#include <optional>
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

private:
    InputScript script_;
    std::size_t next_ = 0;
    std::map<int, std::int64_t> clocks_;
};

}  // namespace orvanta
