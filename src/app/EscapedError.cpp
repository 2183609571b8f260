/*
 * Writes to stderr before calling show, so the message is already out if show blocks or throws.
 */
#include "app/EscapedError.h"

#include <cstdio>

namespace orvanta {

int ReportEscapedError(const std::string& message, const std::function<void(const std::string&)>& show) {
    std::fprintf(stderr, "orvanta: stopped after an unexpected error: %s\n", message.c_str());
    if (show) show("Orvanta stopped after an unexpected error: " + message);
    return EscapedErrorExit;
}

}  // namespace orvanta
