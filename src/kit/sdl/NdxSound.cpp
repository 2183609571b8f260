#include "kit/NdxSound.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <dlfcn.h>

#include <condition_variable>
#include <deque>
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
    // An empty reason means success: check returns its complaint, or an empty string when the
    // bytes pass.
    std::string why;
    auto bytes = ReadFileBytes(path, maxBytes, &why);
    if (bytes) why = check(*bytes);
    if (why.empty()) return bytes;
    if (report) ReportRefusedFile(shown, why);
    return std::nullopt;
}

// The synthesiser loads a sound font's samples through OpenMP, by default with a thread per
// core, each of which then spins for some 25 ms: a third of a second of processor time on a
// big machine for work that one thread does in milliseconds, away from the frames anyway.
// OpenMP reads its settings only at start-up, so this thread asks for no helpers itself.
void LoadWithoutHelperThreads() {
    void* openMp = dlopen("libgomp.so.1", RTLD_NOW | RTLD_NOLOAD);
    if (!openMp) return;
    using SetThreads = void (*)(int);
    if (auto set = reinterpret_cast<SetThreads>(dlsym(openMp, "omp_set_num_threads"))) set(1);
    dlclose(openMp);
}

// The format the mixer converts every sound to.
SoundOutput MixerOutput() {
    int rate = 0, channels = 0;
    Uint16 format = 0;
    if (!Mix_QuerySpec(&rate, &format, &channels)) return {};
    // The second value is the bytes in one sample frame: 16-bit stereo gives 16 / 8 * 2 = 4.
    return {rate, static_cast<int>(SDL_AUDIO_BITSIZE(format) / 8) * channels};
}
}  // namespace

struct NDX_Sample::Clip {
    Mix_Chunk* Chunk = nullptr;
};

// The tune stays loaded when it stops: the game plays the same tune again every few minutes.
// Every command on it is carried out in order by a thread of its own, so that no frame waits
// for the music: reading and checking the file takes half a millisecond, loading a synthesiser
// and its sound font tens of milliseconds, and even a restart waits for the audio callback to
// finish synthesising.
struct NDX_Midi::Tune {
    struct Step {
        enum class Kind { Open, Play, Halt, Pause, Resume, Quit } What;
        std::string Path, Shown;  // an Open's file, and its name as the game gives it
    };

    std::mutex Lock;               // the steps
    std::condition_variable Wake;  // steps for the player; for the game, the player idle
    std::deque<Step> Steps;
    bool Busy = false;
    // An SDL thread: SDL keeps its error text per thread and frees it only for its own.
    SDL_Thread* Player = nullptr;
    bool NoThread = false;  // none to be had: the steps are done at once

    // The player's (the game's once the player has ended).
    Mix_Music* Music = nullptr;
    std::string Bytes;        // the file, which the music reads from while it plays
    std::string RefusedFile;  // the last one refused, reported once

    void Give(Step::Kind what) { Give(Step{what, {}, {}}); }
    void Give(Step step) {
        std::unique_lock<std::mutex> hold(Lock);
        if (!Player && !NoThread) {
            Player = SDL_CreateThread(
                [](void* tune) {
                    static_cast<Tune*>(tune)->PlaySteps();
                    return 0;
                },
                "tune player", this);
            NoThread = !Player;
        }
        if (NoThread) {
            hold.unlock();
            Do(step);
            return;
        }
        Steps.push_back(std::move(step));
        Wake.notify_all();
    }

    void PlaySteps() {
        LoadWithoutHelperThreads();
        std::unique_lock<std::mutex> hold(Lock);
        for (;;) {
            Wake.wait(hold, [&] { return !Steps.empty(); });
            Step step = std::move(Steps.front());
            Steps.pop_front();
            if (step.What == Step::Kind::Quit) return;
            Busy = true;
            hold.unlock();
            Do(step);
            hold.lock();
            Busy = false;
            if (Steps.empty()) Wake.notify_all();
        }
    }

    void WaitUntilIdle() {
        std::unique_lock<std::mutex> hold(Lock);
        Wake.wait(hold, [&] { return Steps.empty() && !Busy; });
    }

    void Do(const Step& step) {
        switch (step.What) {
            case Step::Kind::Open: OpenAndPlay(step.Path, step.Shown); break;
            case Step::Kind::Play:
                if (Music) Mix_PlayMusic(Music, 0);
                break;
            case Step::Kind::Halt:
                if (Music) Mix_HaltMusic();
                break;
            case Step::Kind::Pause: Mix_PauseMusic(); break;
            case Step::Kind::Resume: Mix_ResumeMusic(); break;
            case Step::Kind::Quit: break;
        }
    }

    // The file is read and checked again at every pick (its refusal reported once); the same
    // bytes play on the tune already loaded.
    void OpenAndPlay(const std::string& path, const std::string& shown) {
        const bool report = shown != RefusedFile;
        auto bytes = CheckedFile(path, shown, MaxTuneFileBytes, CheckTune, report);
        if (!bytes) {
            FreeMusic();
            RefusedFile = shown;
            return;
        }
        if (!Music || *bytes != Bytes) {
            FreeMusic();
            Bytes = std::move(*bytes);
            Music = Mix_LoadMUS_RW(SDL_RWFromConstMem(Bytes.data(), static_cast<int>(Bytes.size())), 1);
            if (!Music) {
                if (report) ReportRefusedFile(shown, Mix_GetError());
                RefusedFile = shown;
                return;
            }
        }
        RefusedFile.clear();
        Mix_PlayMusic(Music, 0);
    }

    void FreeMusic() {
        if (Music) {
            Mix_HaltMusic();
            Mix_FreeMusic(Music);
        }
        Music = nullptr;
        Bytes.clear();
    }

    // Ends the player; the music is freed only while the device is open.
    void Release(bool audible) {
        if (Player) {
            Give(Step::Kind::Quit);
            SDL_WaitThread(Player, nullptr);
            Player = nullptr;
        }
        if (audible) FreeMusic();
        Music = nullptr;
        Bytes.clear();
    }
};

NDX_Sound::~NDX_Sound() { DestroySoundDevice(); }

bool NDX_Sound::CreateSoundDevice() {
    if (open_) return true;
    if (!(SDL_WasInit(SDL_INIT_AUDIO) & SDL_INIT_AUDIO) && SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
    Mix_Init(MIX_INIT_MID);
    // The first font that exists is taken. Finding none does not fail the device, so samples can
    // still play.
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
    // Voice numbers are used as mixer channels, so there are MaxVoices channels. This comes before
    // ApplyVolumes, which reaches just the channels that exist when it runs.
    Mix_AllocateChannels(MaxVoices);
    open_ = true;
    ApplyVolumes();
    return true;
}

void NDX_Sound::ApplyVolumes() {
    // Turns a percentage into the mixer's 0 to 128 scale, rounding to the nearest: 70 gives (8960
    // + 50) / 100 = 90, where plain division would give 89. Channel -1 below stands for all
    // channels.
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
    // Once the device is closed the mixer must not be called, so the pointer is merely cleared.
    // While it is open, the channel is stopped before the chunk it plays is freed.
    if (clip_->Chunk && device_ && device_->IsOpen()) {
        Mix_HaltChannel(channel_);
        Mix_FreeChunk(clip_->Chunk);
    }
    clip_->Chunk = nullptr;
}

bool NDX_Sample::LoadSample(NDX_Sound& device, const std::string& path, int /*voices*/) {
    // The old chunk goes before device_ changes, because Free asks the device that chunk was
    // loaded under.
    Free();
    device_ = &device;
    if (!device.IsOpen()) return false;
    const SoundOutput output = MixerOutput();
    const std::string& shown = name_.empty() ? path : name_;
    const auto bytes = CheckedFile(
        path, shown, MaxSoundFileBytes, [&](std::string_view file) { return CheckWaveFormat(file, output); }, true);
    if (!bytes) return false;
    // The mixer decodes into a buffer of its own, so bytes may end with this function. The final 1
    // makes it close the memory stream, on failure too.
    clip_->Chunk = Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1);
    if (!clip_->Chunk) {
        ReportRefusedFile(shown, Mix_GetError());
        return false;
    }
    // The voice is kept across reloads, so loading again does not use up another one.
    if (channel_ < 0) channel_ = device.AllocateVoice();
    return channel_ >= 0;
}

void NDX_Sample::Start() {
    // A sample that is still sounding is left to finish rather than started over.
    if (!clip_->Chunk || Mix_Playing(channel_)) return;
    Mix_PlayChannel(channel_, clip_->Chunk, 0);
}

NDX_Midi::NDX_Midi() : tune_(std::make_unique<Tune>()) {}

NDX_Midi::~NDX_Midi() {
    Free();
    tune_->Release(Audible());
}

void NDX_Midi::Free() {
    if (Audible()) tune_->Give(Tune::Step::Kind::Halt);
}

void NDX_Midi::OpenAndPlay() { tune_->Give({Tune::Step::Kind::Open, InFolder(folder_, file_), file_}); }

void NDX_Midi::Halt() { tune_->Give(Tune::Step::Kind::Halt); }

void NDX_Midi::Restart() { tune_->Give(Tune::Step::Kind::Play); }

void NDX_Midi::WaitUntilCarriedOut() { tune_->WaitUntilIdle(); }

void NDX_Midi::Pause() {
    if (Audible()) tune_->Give(Tune::Step::Kind::Pause);
}

void NDX_Midi::Resume() {
    if (Audible()) tune_->Give(Tune::Step::Kind::Resume);
}

}  // namespace orvanta
