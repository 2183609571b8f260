#include "kit/NdxSound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <filesystem>

#include "kit/FileHeaders.h"

namespace orvanta {

namespace {
// The General MIDI sound font that the MIDI player needs, from Debian's packages.
const char* const kSoundFonts[] = {
    "/usr/share/sounds/sf2/TimGM6mb.sf2",
    "/usr/share/sounds/sf2/FluidR3_GM.sf2",
    "/usr/share/sounds/sf2/default-GM.sf2",
};
constexpr int kMaxVoices = 32;

// SDL opens a folder like a file and its MIDI loader then crashes on it: only plain files are
// handed over.
bool IsPlainFile(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

// A file whose chunks claim more than it holds is refused before the decoder sees it; what
// cannot be read at all is left to the decoder, which fails quietly.
bool ChunksFit(const std::string& path, std::string (*check)(std::string_view), bool report) {
    const auto file = ReadFileStart(path);
    if (!file) return true;
    const std::string problem = check(file->Bytes);
    if (problem.empty()) return true;
    if (report) ReportRefusedFile(path, problem);
    return false;
}
}  // namespace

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
    Mix_AllocateChannels(kMaxVoices);
    open_ = true;
    ApplyVolumes();
    return true;
}

void NDX_Sound::SetVolumes(int soundPercent, int musicPercent) {
    soundPercent_ = soundPercent;
    musicPercent_ = musicPercent;
    if (open_) ApplyVolumes();
}

void NDX_Sound::ApplyVolumes() {
    auto level = [](int percent) { return (std::clamp(percent, 0, 100) * MIX_MAX_VOLUME + 50) / 100; };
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

int NDX_Sound::AllocateVoice() { return voices_ < kMaxVoices ? voices_++ : -1; }

NDX_Sample::~NDX_Sample() { Free(); }

void NDX_Sample::Free() {
    if (chunk_ && device_ && device_->IsOpen()) {
        Mix_HaltChannel(channel_);
        Mix_FreeChunk(chunk_);
    }
    chunk_ = nullptr;
}

bool NDX_Sample::LoadSample(NDX_Sound& device, const std::string& path, int /*voices*/) {
    Free();
    device_ = &device;
    if (!device.IsOpen() || !IsPlainFile(path) || !ChunksFit(path, CheckWaveChunks, true)) return false;
    chunk_ = Mix_LoadWAV(path.c_str());
    if (!chunk_) return false;
    if (channel_ < 0) channel_ = device.AllocateVoice();
    return channel_ >= 0;
}

void NDX_Sample::PlaySample() {
    if (!device_) return;
    device_->PlayLog.push_back(name_);
    if (!chunk_ || channel_ < 0 || !device_->IsOpen()) return;
    if (Mix_Playing(channel_)) return;
    Mix_PlayChannel(channel_, chunk_, 0);
}

NDX_Midi::~NDX_Midi() { Free(); }

bool NDX_Midi::Audible() const { return device_ && device_->IsOpen(); }

void NDX_Midi::Free() {
    if (music_ && Audible()) {
        Mix_HaltMusic();
        Mix_FreeMusic(music_);
    }
    music_ = nullptr;
}

void NDX_Midi::SetMusicFile(const std::string& path) {
    CommandLog.push_back("SetMusicFile " + path);
    file_ = path;
}

void NDX_Midi::PlayMusic() {
    CommandLog.push_back("PlayMusic");
    Free();
    if (!Audible() || !IsPlainFile(file_)) return;
    // The tune is opened again at every pick: its refusal is reported once.
    const bool refused = !ChunksFit(file_, CheckMidiChunks, file_ != refusedFile_);
    refusedFile_ = refused ? file_ : "";
    if (refused) return;
    music_ = Mix_LoadMUS(file_.c_str());
    if (music_) Mix_PlayMusic(music_, 0);
}

void NDX_Midi::StopMusic() {
    CommandLog.push_back("StopMusic");
    if (music_ && Audible()) Mix_HaltMusic();
}

void NDX_Midi::ReplayMusic() {
    CommandLog.push_back("ReplayMusic");
    if (music_ && Audible()) Mix_PlayMusic(music_, 0);
}

void NDX_Midi::CloseMusic() {
    CommandLog.push_back("CloseMusic");
    Free();
}

void NDX_Midi::Pause() {
    if (Audible()) Mix_PauseMusic();
}

void NDX_Midi::Resume() {
    if (Audible()) Mix_ResumeMusic();
}

}  // namespace orvanta
