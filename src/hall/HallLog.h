#pragma once
// One line on stderr, with the time, whatever bytes it holds shown as printable text.

#include <string>

namespace orvanta::hall {

void Log(const std::string& line);

}  // namespace orvanta::hall
