#pragma once
// Records what a played game reads, as an input script that replays it exactly.

#include <cstdint>
#include <fstream>
#include <string>

#include "kit/InputScript.h"

namespace orvanta {

class InputRecorder {
public:
    // Opens the file; false if it cannot be written.
    bool Open(const std::string& path);
    bool IsOpen() const { return out_.is_open(); }

    // Input that arrives between frames belongs to the next frame to run.
    void Key(int nextFrame, int scanCode, bool down);
    void Button(int nextFrame, bool down);
    void Mouse(int nextFrame, int x, int y);
    void Char(int nextFrame, char c);
    // A reading of the calendar time in the frame running now (0: start-up).
    void Clock(int frame, std::int64_t seconds);
    void Flush() { out_.flush(); }

private:
    void Write(const ScriptEvent& e);

    std::ofstream out_;
};

}  // namespace orvanta
