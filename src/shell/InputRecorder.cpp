/*
 * Turns key, button, mouse, character and clock readings into ScriptEvents and writes each as one
 * line of text, in the order of the calls. Open comes first: it empties a file already there and
 * puts a header line on top. The public recording methods fill in the fields their kind uses and
 * leave the output to Write.
 */
#include "shell/InputRecorder.h"

namespace orvanta {

bool InputRecorder::Open(const std::string& path) {
    out_.open(path, std::ios::binary | std::ios::trunc);
    if (!out_) return false;
    out_ << "# Orvanta recording: replay with --replay FILE, or --headless --input FILE\n";
    return static_cast<bool>(out_);
}

void InputRecorder::Write(const ScriptEvent& e) {
    // Without an open file the event is dropped, so callers need not test IsOpen first.
    if (out_.is_open()) out_ << FormatScriptEvent(e) << '\n';
}

void InputRecorder::Key(int nextFrame, int scanCode, bool down) {
    ScriptEvent e;
    e.Frame = nextFrame;
    e.Type = ScriptEvent::Kind::Key;
    e.A = scanCode;
    e.Down = down;
    Write(e);
}

void InputRecorder::Button(int nextFrame, bool down) {
    ScriptEvent e;
    e.Frame = nextFrame;
    e.Type = ScriptEvent::Kind::Button;
    e.Down = down;
    Write(e);
}

void InputRecorder::Mouse(int nextFrame, int x, int y) {
    ScriptEvent e;
    e.Frame = nextFrame;
    e.Type = ScriptEvent::Kind::Mouse;
    e.A = x;
    e.B = y;
    Write(e);
}

void InputRecorder::Char(int nextFrame, char c) {
    ScriptEvent e;
    e.Frame = nextFrame;
    e.Type = ScriptEvent::Kind::Char;
    // Going through unsigned char stores byte 0xE9 as 233, not as -23 where char is signed.
    e.A = static_cast<unsigned char>(c);
    Write(e);
}

void InputRecorder::Clock(int frame, std::int64_t seconds) {
    ScriptEvent e;
    e.Frame = frame;
    e.Type = ScriptEvent::Kind::Clock;
    e.Seconds = seconds;
    Write(e);
}

}  // namespace orvanta
