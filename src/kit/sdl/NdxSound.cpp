#include "kit/NdxSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>

namespace orvanta {

namespace {
// The General MIDI sound font that the MIDI player needs, from Debian's packages.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// SDL opens a folder like a file and its MIDI loader then crashes on it: only plain files are
// handed over.
bool IsPlainFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}
}  // namespace

struct NDX_Sample::Clip {
    Mix_Chunk* Chunk = nullptr;
};

struct NDX_Midi::Tune {
    Mix_Music* Music = nullptr;
};

NDX_Sound::~NDX_Sound() { DestroySoundDevice(); }

bool NDX_Sound::CreateSoundDevice() {
    if (open_) return true;
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MID);
    for (const char* font : kSoundFonts) {
        std::error_code ec;
        if (std::filesystem::exists(font, ec)) {
            Mix_SetSoundFonts(font);
            break;
        }
    }
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    Mix_AllocateChannels(MaxVoices);
    open_ = true;
    return true;
}

void NDX_Sound::DestroySoundDevice() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    open_ = false;
}

NDX_Sample::NDX_Sample() : clip_(std::make_unique<Clip>()) {}

NDX_Sample::NDX_Sample(std::string name) : name_(std::move(name)), clip_(std::make_unique<Clip>()) {}

NDX_Sample::~NDX_Sample() { Free(); }

void NDX_Sample::Free() {
    if (clip_->Chunk && device_ && device_->IsOpen()) {
        Mix_HaltChannel(channel_);
        Mix_FreeChunk(clip_->Chunk);
    }
    clip_->Chunk = nullptr;
}

bool NDX_Sample::LoadSample(NDX_Sound& device, const std::string& path, int /*voices*/) {
    Free();
    device_ = &device;
    if (!device.IsOpen() || !IsPlainFile(path)) return false;
    clip_->Chunk = Mix_LoadWAV(path.c_str());
    if (!clip_->Chunk) return false;
    if (channel_ < 0) channel_ = device.AllocateVoice();
    return channel_ >= 0;
}

void NDX_Sample::Start() {
    if (!clip_->Chunk || Mix_Playing(channel_)) return;
    Mix_PlayChannel(channel_, clip_->Chunk, 0);
}

NDX_Midi::NDX_Midi() : tune_(std::make_unique<Tune>()) {}

NDX_Midi::~NDX_Midi() { Free(); }

void NDX_Midi::Free() {
    if (tune_->Music && Audible()) {
        Mix_HaltMusic();
        Mix_FreeMusic(tune_->Music);
    }
    tune_->Music = nullptr;
}

void NDX_Midi::OpenAndPlay() {
    if (!IsPlainFile(file_)) return;
    tune_->Music = Mix_LoadMUS(file_.c_str());
    if (tune_->Music) Mix_PlayMusic(tune_->Music, 0);
}

void NDX_Midi::Halt() {
    if (tune_->Music) Mix_HaltMusic();
}

void NDX_Midi::Restart() {
    if (tune_->Music) Mix_PlayMusic(tune_->Music, 0);
}

void NDX_Midi::Pause() {
    if (Audible()) Mix_PauseMusic();
}

void NDX_Midi::Resume() {
    if (Audible()) Mix_ResumeMusic();
}

}  // namespace orvanta
