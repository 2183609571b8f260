#pragma once
// Sound: the device, samples with one voice each, and the MIDI music player.
// Without a device everything is silent, and nothing fails.

#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace orvanta {

class NDX_Sound {
public:
    NDX_Sound() = default;
    NDX_Sound(const NDX_Sound&) = delete;
    NDX_Sound& operator=(const NDX_Sound&) = delete;
    ~NDX_Sound();

    // Opens the default audio device; false (and silence) when there is none.
    bool CreateSoundDevice();
    void DestroySoundDevice();
    bool IsOpen() const { return open_; }
    // Gives each sample a channel of its own: one voice per sample.
    int AllocateVoice();
    // Loudness of the samples and of the music, each 0 (silent) to 100 (full), kept for a
    // device opened later.
    void SetVolumes(int soundPercent, int musicPercent);

    // The names of the samples asked to play, in order, also those whose voice was busy.
    std::vector<std::string> PlayLog;

private:
    void ApplyVolumes();

    bool open_ = false;
    int voices_ = 0;
    int soundPercent_ = 100, musicPercent_ = 100;
};

class NDX_Sample {
public:
    NDX_Sample() = default;
    explicit NDX_Sample(std::string name) : name_(std::move(name)) {}
    NDX_Sample(const NDX_Sample&) = delete;
    NDX_Sample& operator=(const NDX_Sample&) = delete;
    ~NDX_Sample();

    // Loads a WAV file for the device; the sample is silent if either is missing.
    bool LoadSample(NDX_Sound& device, const std::string& path, int voices);
    // Plays once from the start; does nothing while the sample is still playing.
    void PlaySample();
    // Binds the sample to its device without loading (so its plays are still logged).
    void Attach(NDX_Sound& device) { device_ = &device; }
    const std::string& Name() const { return name_; }

private:
    void Free();

    std::string name_;
    NDX_Sound* device_ = nullptr;
    Mix_Chunk* chunk_ = nullptr;
    int channel_ = -1;
};

class NDX_Midi {
public:
    NDX_Midi() = default;
    NDX_Midi(const NDX_Midi&) = delete;
    NDX_Midi& operator=(const NDX_Midi&) = delete;
    ~NDX_Midi();

    // The player plays through the sound device when it is open.
    void SetMusicWindow(NDX_Sound& device) { device_ = &device; }
    void SetMusicFile(const std::string& path);
    // Closes any music, opens the file and plays it once from its start.
    void PlayMusic();
    void StopMusic();
    // Plays the open file again from its start.
    void ReplayMusic();
    void CloseMusic();
    // Holds and resumes the music without changing what the game commanded.
    void Pause();
    void Resume();

    // The commands of the game, in order ("SetMusicFile music/1.mid", "PlayMusic", ...).
    std::vector<std::string> CommandLog;

private:
    bool Audible() const;
    void Free();

    NDX_Sound* device_ = nullptr;
    std::string file_;
    std::string refusedFile_;
    Mix_Music* music_ = nullptr;
};

}  // namespace orvanta
