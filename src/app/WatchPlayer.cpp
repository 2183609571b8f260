#include "app/WatchPlayer.h"

#include <algorithm>
#include <filesystem>

#include "app/Form1.h"
#include "app/ScriptPlayer.h"
#include "game/Game.h"
#include "kit/FileLimits.h"
#include "kit/KeyCodes.h"
#include "kit/StringList.h"

namespace orvanta {

namespace {

constexpr int KeyHome = 199, KeyEnd = 207;
// Where the hall's replay of a recording stops when it is given no end.
constexpr int FramesAfterLastEvent = 600;
constexpr std::int64_t MostFrames = 2'000'000;
constexpr std::array<std::size_t, 2> TableLimits = {MaxLevelCodeFileBytes, MaxScoreFileBytes};

}  // namespace

WatchPlayer::WatchPlayer(Game& game, TForm1& form, ScriptPlayer& script, std::string playerFolder)
    : game_(game), form_(form), script_(script), playerFolder_(std::move(playerFolder)) {
    keys_.OnKeyChange = [this](int scanCode, bool down) { OnKey(scanCode, down); };
}

int WatchPlayer::Frame() const { return form_.Frame(); }

void WatchPlayer::SetVolumes(int soundPercent, int musicPercent) {
    soundPercent_ = soundPercent;
    musicPercent_ = musicPercent;
    heard_.reset();
}

void WatchPlayer::Prepare(std::int64_t lastFrame, int at) {
    const std::int64_t until =
        lastFrame > 0 ? lastFrame : std::int64_t{script_.LastEventFrame()} + FramesAfterLastEvent;
    Hear(false);
    kept_.clear();
    marks_.clear();
    kept_.push_back(Keep(true));
    preparing_ = true;
    wasPlaying_ = game_.GameActive;
    lastLevel_ = game_.Level;
    lastLives_ = game_.Lives;
    RunTo(static_cast<int>(std::min(until, MostFrames)));
    preparing_ = false;
    // A game that quits ends there.
    lastFrame_ = Frame();
    Restore(kept_.front());
    paused_ = at > 0;
    Seek(at);
    Hear(!paused_ && quarters_ == NormalSpeed);
}

bool WatchPlayer::Step(NDX_Window* window) {
    const bool inFront = !window || window->IsActive();
    if (window && !inFront) {
        Hear(false);
        window->WaitMessages(*this, keys_);
    } else if (window) {
        window->ProcessMessages(*this, keys_);
    }
    // A turn's poll of the player's own keys: a key tapped within the turn is let go at the
    // next, and only then can it go down again.
    keys_.PollInput();
    // Taken out first: a control may run frames, and the window's events wait for the next turn.
    const std::vector<Control> controls = std::exchange(pending_, {});
    for (Control c : controls) Apply(c);
    if (stop_) return false;
    if (!inFront) return true;
    // The last frame stays on show.
    if (Frame() >= lastFrame_) SetPaused(true);
    const bool playing = !paused_;
    Hear(playing && quarters_ == NormalSpeed);
    int frames = 0;
    if (playing) {
        credit_ += quarters_;
        frames = credit_ / NormalSpeed;
        credit_ %= NormalSpeed;
    }
    if (frames > 0) {
        RunTo(std::min(Frame() + frames, lastFrame_));
        if (Frame() >= lastFrame_) SetPaused(true);
    } else {
        // Nothing new to draw: the same picture again, at the display's pace.
        game_.Display.Flip();
    }
    return true;
}

void WatchPlayer::Seek(int frame) {
    frame = std::clamp(frame, 0, lastFrame_);
    credit_ = 0;
    if (frame == Frame()) return;
    Hear(false);
    // The latest kept frame before it, or at it where that frame's picture was kept too.
    const Kept* from = &kept_.front();
    for (const Kept& k : kept_)
        if (k.Frame < frame || (k.Frame == frame && k.State.HasPicture())) from = &k;
    // Going on from here is shorter when it is no further back than the kept frame.
    if (Frame() > frame || Frame() < from->Frame) Restore(*from);
    RunTo(frame);
    Hear(!paused_ && quarters_ == NormalSpeed && Frame() < lastFrame_);
}

bool WatchPlayer::SetSpeed(int quarters) {
    if (std::find(Speeds.begin(), Speeds.end(), quarters) == Speeds.end()) return false;
    quarters_ = quarters;
    credit_ = 0;
    return true;
}

void WatchPlayer::SetPaused(bool paused) {
    paused_ = paused;
    credit_ = 0;
    if (paused) Hear(false);
}

void WatchPlayer::Apply(Control control) {
    const int at = Frame();
    const auto speedIndex = std::find(Speeds.begin(), Speeds.end(), quarters_) - Speeds.begin();
    switch (control) {
        case Control::PlayPause:
            // At the end, playing starts the game again.
            if (paused_ && at >= lastFrame_) Seek(0);
            SetPaused(!paused_);
            break;
        case Control::FrameBack:
        case Control::FrameForward:
            SetPaused(true);
            Seek(at + (control == Control::FrameBack ? -1 : 1));
            break;
        case Control::PreviousMark: {
            int to = 0;
            for (const WatchMark& m : marks_)
                if (m.Frame < at) to = m.Frame;
            Seek(to);
            break;
        }
        case Control::NextMark: {
            int to = lastFrame_;
            for (auto m = marks_.rbegin(); m != marks_.rend(); ++m)
                if (m->Frame > at) to = m->Frame;
            Seek(to);
            break;
        }
        case Control::Slower:
            if (speedIndex > 0) SetSpeed(Speeds[static_cast<std::size_t>(speedIndex - 1)]);
            break;
        case Control::Faster:
            if (speedIndex + 1 < static_cast<std::ptrdiff_t>(Speeds.size()))
                SetSpeed(Speeds[static_cast<std::size_t>(speedIndex + 1)]);
            break;
        case Control::Start: Seek(0); break;
        case Control::End: Seek(lastFrame_); break;
        case Control::Stop: stop_ = true; break;
    }
}

void WatchPlayer::OnKey(int scanCode, bool down) {
    if (!down) return;
    switch (scanCode) {
        case KeySpace: pending_.push_back(Control::PlayPause); break;
        case KeyLeft: pending_.push_back(Control::PreviousMark); break;
        case KeyRight: pending_.push_back(Control::NextMark); break;
        case KeyHome: pending_.push_back(Control::Start); break;
        case KeyEnd: pending_.push_back(Control::End); break;
        case KeyEsc: pending_.push_back(Control::Stop); break;
        default: break;
    }
}

// Typed, so that the comma and full stop and, shifted, < and > are told apart on any layout;
// held down, they repeat.
void WatchPlayer::OnKeyPress(char c) {
    switch (c) {
        case ',': pending_.push_back(Control::FrameBack); break;
        case '.': pending_.push_back(Control::FrameForward); break;
        case '<': pending_.push_back(Control::Slower); break;
        case '>': pending_.push_back(Control::Faster); break;
        default: break;
    }
}

WatchPlayer::Kept WatchPlayer::Keep(bool withPicture) const {
    Kept k{Frame(), script_.Position(), GameSnapshot(game_, withPicture), {}, tune_, tunePlaying_};
    for (std::size_t i = 0; i < k.Tables.size(); ++i)
        k.Tables[i] =
            ReadFileBytes((std::filesystem::path(playerFolder_) / PlayersFileNames[i]).string(), TableLimits[i]);
    return k;
}

void WatchPlayer::Restore(const Kept& k) {
    // The tune as it stood there (from its start: where in it the frame fell is not kept).
    if (k.Tune != tune_ || k.TunePlaying != tunePlaying_) {
        game_.Music.StopMusic();
        if (k.Tune.empty()) {
            game_.Music.CloseMusic();
        } else {
            game_.Music.SetMusicFile(k.Tune);
            if (k.TunePlaying) game_.Music.PlayMusic();
        }
        tune_ = k.Tune;
        tunePlaying_ = k.TunePlaying;
    }
    k.State.Restore(game_);
    script_.Rewind(k.ScriptPosition);
    form_.JumpToFrame(k.Frame);
    // The game reads its tables again when it writes them: they go back to what they were.
    for (std::size_t i = 0; i < k.Tables.size(); ++i) {
        const std::string path = (std::filesystem::path(playerFolder_) / PlayersFileNames[i]).string();
        if (ReadFileBytes(path, TableLimits[i]) == k.Tables[i]) continue;
        std::error_code ec;
        if (k.Tables[i])
            WriteFileAtomically(path, *k.Tables[i]);
        else
            std::filesystem::remove(path, ec);
    }
}

void WatchPlayer::RunTo(int frame) {
    NDX_Surface& picture = game_.BackBuffer();
    while (Frame() < frame && game_.Running) {
        const int next = Frame() + 1;
        // A pause shows the picture of the frame that saw P go down, dimmed by the next one.
        picture.PictureFree = next != frame && !script_.PressesPauseAt(next) && !script_.PressesPauseAt(next - 1);
        form_.RunNextFrame();
        NoteFrame();
        if (preparing_ && Frame() % SnapshotEvery == 0) kept_.push_back(Keep(false));
    }
    picture.PictureFree = false;
}

void WatchPlayer::NoteFrame() {
    for (const std::string& command : game_.Music.CommandLog) {
        constexpr std::string_view SetFile = "SetMusicFile ";
        if (command.compare(0, SetFile.size(), SetFile) == 0) tune_ = command.substr(SetFile.size());
        if (command == "PlayMusic" || command == "ReplayMusic") tunePlaying_ = true;
        if (command == "StopMusic") tunePlaying_ = false;
        if (command == "CloseMusic") {
            tune_.clear();
            tunePlaying_ = false;
        }
    }
    if (!preparing_) return;
    const bool playing = game_.GameActive;
    if (playing && (!wasPlaying_ || game_.Level != lastLevel_))
        marks_.push_back({Frame(), WatchMark::Kind::LevelStart, game_.Level});
    if ((playing || wasPlaying_) && game_.Lives < lastLives_)
        marks_.push_back({Frame(), WatchMark::Kind::LifeLost, game_.Level});
    wasPlaying_ = playing;
    lastLevel_ = game_.Level;
    lastLives_ = game_.Lives;
}

// Heard at normal speed only; while not heard the tune holds and the samples play silent.
void WatchPlayer::Hear(bool audible) {
    const bool held = !audible || game_.Paused;
    if (heard_ && *heard_ == audible && musicHeld_ == held) return;
    if (!heard_ || *heard_ != audible)
        game_.SoundDevice.SetVolumes(audible ? soundPercent_ : 0, audible ? musicPercent_ : 0);
    heard_ = audible;
    if (held != musicHeld_) {
        musicHeld_ = held;
        if (held)
            game_.Music.Pause();
        else
            game_.Music.Resume();
    }
}

}  // namespace orvanta
