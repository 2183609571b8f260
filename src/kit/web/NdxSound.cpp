#include "kit/NdxSound.h"

#include "kit/FileHeaders.h"
#include "kit/FileLimits.h"
#include "kit/StringList.h"
#include "kit/web/WebPage.h"

namespace orvanta {

struct NDX_Sample::Clip {
    int Sound = -1;  // the page's decoded buffer
};

struct NDX_Midi::Tune {
    bool Open = false;
};

NDX_Sound::~NDX_Sound() { DestroySoundDevice(); }

// Web Audio: the page starts it at the player's first key press, click or tap; until then
// nothing is heard, and nothing waits for it.
bool NDX_Sound::CreateSoundDevice() {
    if (!open_) open_ = orvanta_audio_open() != 0;
    if (open_) ApplyVolumes();
    return open_;
}

void NDX_Sound::ApplyVolumes() { orvanta_audio_volumes(soundPercent_, musicPercent_); }

void NDX_Sound::DestroySoundDevice() { open_ = false; }

NDX_Sample::NDX_Sample() : clip_(std::make_unique<Clip>()) {}

NDX_Sample::NDX_Sample(std::string name) : name_(std::move(name)), clip_(std::make_unique<Clip>()) {}

NDX_Sample::~NDX_Sample() { Free(); }

void NDX_Sample::Free() { clip_->Sound = -1; }

bool NDX_Sample::LoadSample(NDX_Sound& device, const std::string& path, int /*voices*/) {
    Free();
    device_ = &device;
    if (!device.IsOpen()) return false;
    std::string why;
    const auto bytes = ReadFileBytes(path, MaxSoundFileBytes, &why);
    // The page decodes each sound to 32-bit floats at the context's rate, 48 kHz at most.
    if (bytes) why = CheckWaveFormat(*bytes, {.Rate = 48000, .BytesPerFrame = 8});
    if (!why.empty()) {
        ReportRefusedFile(name_.empty() ? path : name_, why);
        return false;
    }
    clip_->Sound = orvanta_audio_load(bytes->data(), static_cast<int>(bytes->size()));
    if (channel_ < 0) channel_ = device.AllocateVoice();
    return channel_ >= 0;
}

void NDX_Sample::Start() {
    if (clip_->Sound >= 0) orvanta_audio_play(clip_->Sound);
}

NDX_Midi::NDX_Midi() : tune_(std::make_unique<Tune>()) {}

NDX_Midi::~NDX_Midi() { Free(); }

namespace {

enum MusicCommand { Play = 0, Stop = 1, Replay = 2, Close = 3, Hold = 4, GoOn = 5 };

// The tune is rendered from the MIDI file when the site is built, with the same sound font,
// and sits beside the page: "music/1.mid" plays "music/1.opus".
std::string RenderedTune(const std::string& midiFile) {
    const auto dot = midiFile.rfind('.');
    return (dot == std::string::npos ? midiFile : midiFile.substr(0, dot)) + ".opus";
}

}  // namespace

void NDX_Midi::Free() {
    if (tune_->Open && Audible()) orvanta_audio_music(Close, "");
    tune_->Open = false;
}

void NDX_Midi::OpenAndPlay() {
    orvanta_audio_music(Play, RenderedTune(file_).c_str());
    tune_->Open = true;
}

void NDX_Midi::Halt() {
    if (tune_->Open) orvanta_audio_music(Stop, "");
}

void NDX_Midi::Restart() {
    if (tune_->Open) orvanta_audio_music(Replay, "");
}

void NDX_Midi::Pause() {
    if (Audible()) orvanta_audio_music(Hold, "");
}

void NDX_Midi::Resume() {
    if (Audible()) orvanta_audio_music(GoOn, "");
}

void NDX_Midi::WaitUntilCarriedOut() {}

}  // namespace orvanta
