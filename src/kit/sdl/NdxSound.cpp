#include "kit/NdxSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>

#include "kit/FileHeaders.h"
#include "kit/FileLimits.h"
#include "kit/StringList.h"

namespace orvanta {

namespace {
// The General MIDI sound font that the MIDI player needs, from Debian's packages.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};

// The file's bytes when they pass check, or nothing; what is wrong is reported under the
// file's shown name, when asked.
std::optional<std::string> CheckedFile(const std::string& path, const std::string& shown, std::size_t maxBytes,
                                       const std::function<std::string(std::string_view)>& check, bool report) {
    std::string why;
    auto bytes = ReadFileBytes(path, maxBytes, &why);
    if (bytes) why = check(*bytes);
    if (why.empty()) return bytes;
    if (report) ReportRefusedFile(shown, why);
    return std::nullopt;
}

// The format the mixer converts every sound to.
SoundOutput MixerOutput() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return {};
    return {rate, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels};
}
}  // namespace

struct NDX_Sample::Clip {
    Mix_Chunk* Chunk = nullptr;
};

// The tune stays loaded when it stops: the game plays the same tune again every few minutes.
// Loading one (a synthesiser and its sound font, tens of milliseconds) is done on a thread of
// its own, so that no frame waits for it: the commands that come meanwhile are kept and done
// once the tune is ready, as they would have been.
struct NDX_Midi::Tune {
    std::mutex Lock;  // the game's commands against the loader's end
    Mix_Music* Music = nullptr;
    std::string Bytes;  // the file, which the music reads from while it plays
    std::string RefusedFile;
    // An SDL thread: SDL keeps its error text per thread and frees it only for its own.
    SDL_Thread* Loader = nullptr;
    std::string Shown;  // the file's name for a refusal, and whether to report one
    bool Report = false;
    bool Loading = false;
    bool Playing = false;  // what the commands during a load left: play once loaded,
    bool Held = false;     // and paused

    // Loads Bytes away from the game's thread, then plays as the commands meanwhile said.
    void StartLoading(const std::string& shown, bool report) {
        WaitForLoader();
        Shown = shown;
        Report = report;
        Loading = true;
        Playing = true;
        Held = false;
        Loader = SDL_CreateThread(
            [](void* tune) {
                static_cast<Tune*>(tune)->Load();
                return 0;
            },
            "tune loader", this);
        if (!Loader) Load();  // no thread to be had: here, then
    }

    void Load() {
        Mix_Music* music = Mix_LoadMUS_RW(SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size())), 1);
        if (!music && Report) ReportRefusedFile(Shown, Mix_GetError());
        const std::lock_guard<std::mutex> hold(Lock);
        Music = music;
        Loading = false;
        if (!Music) RefusedFile = Shown;
        if (!Music || !Playing) return;
        Mix_PlayMusic(Music, 0);
        if (Held) Mix_PauseMusic();
    }

    void WaitForLoader() {
        if (Loader) SDL_WaitThread(Loader, nullptr);
        Loader = nullptr;
    }

    void Release(bool audible) {
        WaitForLoader();
        if (Music && audible) {
            Mix_HaltMusic();
            Mix_FreeMusic(Music);
        }
        Music = nullptr;
        Bytes.clear();
    }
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
    ApplyVolumes();
    return true;
}

void NDX_Sound::ApplyVolumes() {
    auto level = [](int percent) { return (percent * MIX_MAX_VOLUME + 50) / 100; };
    Mix_Volume(-1, level(soundPercent_));
    Mix_VolumeMusic(level(musicPercent_));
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
    if (!device.IsOpen()) return false;
    const SoundOutput output = MixerOutput();
    const std::string& shown = name_.empty() ? path : name_;
    const auto bytes = CheckedFile(
        path, shown, MaxSoundFileBytes, [&](std::string_view file) { return CheckWaveFormat(file, output); }, true);
    if (!bytes) return false;
    clip_->Chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!clip_->Chunk) {
        ReportRefusedFile(shown, Mix_GetError());
        return false;
    }
    if (channel_ < 0) channel_ = device.AllocateVoice();
    return channel_ >= 0;
}

void NDX_Sample::Start() {
    if (!clip_->Chunk || Mix_Playing(channel_)) return;
    Mix_PlayChannel(channel_, clip_->Chunk, 0);
}

NDX_Midi::NDX_Midi() : tune_(std::make_unique<Tune>()) {}

NDX_Midi::~NDX_Midi() {
    Free();
    tune_->Release(Audible());
}

void NDX_Midi::Free() {
    const std::lock_guard<std::mutex> hold(tune_->Lock);
    tune_->Playing = false;
    if (tune_->Music && Audible()) Mix_HaltMusic();
}

void NDX_Midi::OpenAndPlay() {
    // The file is read and checked again at every pick (its refusal reported once); the same
    // bytes play on the tune already loaded, or on the one loading.
    bool report = true;
    {
        const std::lock_guard<std::mutex> hold(tune_->Lock);
        report = file_ != tune_->RefusedFile;
    }
    auto bytes = CheckedFile(InFolder(folder_, file_), file_, MaxTuneFileBytes, CheckTune, report);
    {
        const std::lock_guard<std::mutex> hold(tune_->Lock);
        if (bytes && *bytes == tune_->Bytes && tune_->Loading) {
            tune_->Playing = true;
            tune_->Held = false;
            return;
        }
    }
    if (!bytes || *bytes != tune_->Bytes || !tune_->Music) tune_->Release(Audible());
    tune_->RefusedFile = bytes ? "" : file_;
    if (!bytes) return;
    if (tune_->Music) {
        Mix_PlayMusic(tune_->Music, 0);
        return;
    }
    tune_->Bytes = std::move(*bytes);
    tune_->StartLoading(file_, report);
}

void NDX_Midi::Halt() {
    const std::lock_guard<std::mutex> hold(tune_->Lock);
    tune_->Playing = false;
    if (tune_->Music) Mix_HaltMusic();
}

void NDX_Midi::Restart() {
    const std::lock_guard<std::mutex> hold(tune_->Lock);
    if (tune_->Music) {
        Mix_PlayMusic(tune_->Music, 0);
    } else if (tune_->Loading) {
        tune_->Playing = true;
        tune_->Held = false;
    }
}

void NDX_Midi::WaitUntilLoaded() { tune_->WaitForLoader(); }

void NDX_Midi::Pause() {
    if (!Audible()) return;
    const std::lock_guard<std::mutex> hold(tune_->Lock);
    tune_->Held = true;
    Mix_PauseMusic();
}

void NDX_Midi::Resume() {
    if (!Audible()) return;
    const std::lock_guard<std::mutex> hold(tune_->Lock);
    tune_->Held = false;
    Mix_ResumeMusic();
}

}  // namespace orvanta
