/*
 * Loads an input script and hands its events to the game in frame order. The constructor files
 * clock readings and pause presses by frame, while DeliverUpTo walks the event list from a cursor
 * that it moves on and Rewind resets. The lookups by frame do not depend on that cursor, so they
 * answer alike before and after a rewind.
 */
#include "app/ScriptPlayer.h"

#include "app/Form1.h"
#include "kit/FileLimits.h"
#include "kit/KeyCodes.h"
#include "kit/NdxInput.h"
#include "kit/Printable.h"
#include "kit/StringList.h"

namespace orvanta {

bool ReadScriptFile(const std::string& path, InputScript& script, std::string& error) {
    std::string why;
    const auto text = ReadFileOrStream(path, MaxScriptFileBytes, &why);
    if (!text) {
        error = "cannot read input script " + Printable(path, 200) + ": " + why;
        return false;
    }
    // script is assigned after the parse has succeeded, so a failed read leaves the caller's
    // script as it was.
    auto parsed = ParseInputScript(*text);
    if (!parsed.Error.empty()) {
        error = Printable(path, 200) + ": " + parsed.Error;
        return false;
    }
    script = std::move(parsed.Script);
    return true;
}

ScriptPlayer::ScriptPlayer(InputScript script) : script_(std::move(script)) {
    for (const auto& e : script_.Events) {
        if (e.Type == ScriptEvent::Kind::Clock) clocks_[e.Frame] = e.Seconds;
        if (e.Type == ScriptEvent::Kind::Key && e.Down && (e.A == KeyP || e.A == KeyPause))
            pausePresses_.insert(e.Frame);
    }
}

bool ScriptPlayer::PressesPauseAt(int frame) const { return pausePresses_.count(frame) != 0; }

void ScriptPlayer::DeliverUpTo(int frame, NDX_Input& input, TForm1& form) {
    // Events must be sorted by frame, since the loop stops at the first later one. With events at
    // frames 3, 5 and 9, a first call for 6 delivers two.
    for (; next_ < script_.Events.size() && script_.Events[next_].Frame <= frame; ++next_) {
        const ScriptEvent& e = script_.Events[next_];
        switch (e.Type) {
            case ScriptEvent::Kind::Key: input.SetKey(e.A, e.Down); break;
            case ScriptEvent::Kind::Button: input.SetButton(e.Down); break;
            case ScriptEvent::Kind::Mouse: form.FormMouseMove(e.A, e.B); break;
            case ScriptEvent::Kind::Char: form.FormKeyPress(static_cast<char>(e.A)); break;
            case ScriptEvent::Kind::Clock: break;
        }
    }
}

std::optional<std::int64_t> ScriptPlayer::ClockAt(int frame) const {
    const auto it = clocks_.find(frame);
    if (it == clocks_.end()) return std::nullopt;
    return it->second;
}

}  // namespace orvanta
