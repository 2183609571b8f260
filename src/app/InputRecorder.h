#pragma once
// Records what a played game reads, as an input script that replays it exactly: into a file,
// in memory (for the hall), or both.

#include <cstdint>
#include <string>

#include "app/OutputFile.h"
#include "app/RecordingHead.h"
#include "kit/InputScript.h"

namespace orvanta {

class InputRecorder {
public:
    // Opens the file; false if it cannot be written.
    bool Open(const std::string& path);
    bool IsOpen() const { return out_.IsOpen(); }
    // Keeps the same text in memory as well, from what is recorded next on.
    void KeepInMemory() { inMemory_ = true; }
    // Recording somewhere at all.
    bool Recording() const { return out_.IsOpen() || inMemory_; }
    const std::string& Text() const { return text_; }

    // The head lines, written once at start-up before any event.
    void Head(const RecordingHead& head);

    // Input that arrives between frames belongs to the next frame to run.
    void Key(int nextFrame, int scanCode, bool down);
    void Button(int nextFrame, bool down);
    void Mouse(int nextFrame, int x, int y);
    void Char(int nextFrame, char c);
    // A reading of the calendar time in the frame running now (0: start-up).
    void Clock(int frame, std::int64_t seconds);
    // False once a write has failed; the file says why.
    bool Flush() { return !out_.IsOpen() ? !out_.Failed() : out_.Flush(); }
    bool Close() { return out_.Close(); }
    const OutputFile& File() const { return out_; }

private:
    void Write(const ScriptEvent& e);
    void Write(const std::string& line);

    OutputFile out_;
    bool inMemory_ = false;
    std::string text_;
};

}  // namespace orvanta
