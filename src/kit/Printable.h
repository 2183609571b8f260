#pragma once
// Text from a file or the command line, made safe to echo on a terminal or in a message.

#include <cstddef>
#include <string>
#include <string_view>

namespace orvanta {

// Control characters, DEL and bytes above 127 become \n, \t, \xNN escapes, so no escape
// sequence reaches the terminal; a text longer than maxChars is cut there and says how long
// it was.
std::string Printable(std::string_view text, std::size_t maxChars = 80);

// The system's own words for an errno value ("No space left on device").
std::string SystemReason(int error);

// One line on stderr after a failed read or write, the game's own message aside:
// "orvanta: data/scores.sco: No space left on device".
void ReportFileFailure(const std::string& path, const std::string& why);

}  // namespace orvanta
