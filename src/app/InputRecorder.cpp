/*
 * Turns each input into a line of script text and appends it to the file, the text in memory, or
 * both. The public methods build an event and pass it to Write, so lines stand in the order of the
 * calls.
 */
#include "app/InputRecorder.h"

namespace orvanta {

namespace {

ScriptEvent Event(int frame, ScriptEvent::Kind type, int a = 0, int b = 0, bool down = false) {
    ScriptEvent e;
    e.Frame = frame;
    e.Type = type;
    e.A = a;
    e.B = b;
    e.Down = down;
    return e;
}

}  // namespace

bool InputRecorder::Open(const std::string& path) { return out_.Open(path); }

void InputRecorder::Head(const RecordingHead& head) { Write(FormatRecordingHead(head)); }

// A failed file write is not reported here: callers ask File() or Flush(). The copy in memory goes
// on regardless.
void InputRecorder::Write(const std::string& line) {
    if (out_.IsOpen()) out_.Write(line);
    if (inMemory_) text_ += line;
}

void InputRecorder::Write(const ScriptEvent& e) { Write(FormatScriptEvent(e) + '\n'); }

void InputRecorder::Key(int nextFrame, int scanCode, bool down) {
    Write(Event(nextFrame, ScriptEvent::Kind::Key, scanCode, 0, down));
}

void InputRecorder::Button(int nextFrame, bool down) { Write(Event(nextFrame, ScriptEvent::Kind::Button, 0, 0, down)); }

void InputRecorder::Mouse(int nextFrame, int x, int y) { Write(Event(nextFrame, ScriptEvent::Kind::Mouse, x, y)); }

void InputRecorder::Char(int nextFrame, char c) {
    // Without the cast, a char above 127 could be recorded as a negative number.
    Write(Event(nextFrame, ScriptEvent::Kind::Char, static_cast<unsigned char>(c)));
}

void InputRecorder::Clock(int frame, std::int64_t seconds) {
    ScriptEvent e = Event(frame, ScriptEvent::Kind::Clock);
    e.Seconds = seconds;
    Write(e);
}

}  // namespace orvanta
