#pragma once
// Input scripts: what the player does, frame by frame, as text.
//
//   <K> key <scancode> down|up      <K> mouse <x> <y>      <K> button down|up
//   <K> char <code>                 <K> clock <seconds>
//
// '#' starts a comment; blank lines are ignored. Frames count from 1; a clock line may
// name frame 0 (start-up).

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvanta {

struct ScriptEvent {
    enum class Kind { Key, Mouse, Button, Char, Clock };
    int Frame = 0;
    Kind Type = Kind::Key;
    int A = 0, B = 0;          // scan code, or x and y, or character code
    bool Down = false;         // key and button
    std::int64_t Seconds = 0;  // clock
};

struct InputScript {
    std::vector<ScriptEvent> Events;  // ordered by frame, then by line
};

struct InputScriptResult {
    InputScript Script;
    std::string Error;  // empty when the text was well formed
};

InputScriptResult ParseInputScript(std::string_view text);

// One line of the script for an event, as ParseInputScript reads it back.
std::string FormatScriptEvent(const ScriptEvent& event);

}  // namespace orvanta
