/*
 * Runs the program's body inside a catch-all, turning whatever escapes into a message and an exit
 * code.
 */
#include "shell/EscapedError.h"

#include <cstdio>
#include <exception>

namespace orvanta {

int RunShowingEscapedErrors(const std::function<int()>& body, const std::function<void(const std::string&)>& show) {
    std::string message;
    try {
        return body();
    } catch (const std::exception& e) {
        message = e.what();
    } catch (...) {
        message = "an unknown error";
    }
    std::fprintf(stderr, "orvanta: stopped after an unexpected error: %s\n", message.c_str());
    // An empty show is allowed; stderr then carries the message alone.
    if (show) show("Orvanta stopped after an unexpected error: " + message);
    return EscapedErrorExit;
}

}  // namespace orvanta
