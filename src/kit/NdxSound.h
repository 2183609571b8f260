#pragma once
// Sound: the device, samples with one voice each, and the MIDI music player.
// Without a device everything is silent, and nothing fails.
//
// A back end supplies: NDX_Sound's destructor, CreateSoundDevice, DestroySoundDevice and
// ApplyVolumes; NDX_Sample's struct Clip, constructors, destructor, LoadSample, Free and Start;
// NDX_Midi's struct Tune, constructor, destructor, Free, OpenAndPlay, Halt, Restart, Pause,
// Resume and WaitUntilCarriedOut (docs/backend.md says what each must do). The kit keeps the logs of plays and music
// commands the same for every back end.

#include <memory>
#include <string>
#include <vector>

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
    static constexpr int MaxVoices = 32;
    // Loudness of the samples and of the music, each 0 (silent) to 100 (full), kept for a
    // device opened later.
    void SetVolumes(int soundPercent, int musicPercent);

    // The names of the samples asked to play, in order, also those whose voice was busy.
    std::vector<std::string> PlayLog;

private:
    // Hands the volumes to the open device.
    void ApplyVolumes();

    bool open_ = false;
    int voices_ = 0;
    int soundPercent_ = 100, musicPercent_ = 100;
};

class NDX_Sample {
public:
    NDX_Sample();
    explicit NDX_Sample(std::string name);
    NDX_Sample(const NDX_Sample&) = delete;
    NDX_Sample& operator=(const NDX_Sample&) = delete;
    ~NDX_Sample();

    // Loads a WAV file for the device; the sample is silent if either is missing. A refusal
    // is reported under the sample's name (as the game names the file) when it has one.
    bool LoadSample(NDX_Sound& device, const std::string& path, int voices);
    // Plays once from the start; does nothing while the sample is still playing.
    void PlaySample();
    // Binds the sample to its device without loading (so its plays are still logged).
    void Attach(NDX_Sound& device) { device_ = &device; }
    const std::string& Name() const { return name_; }

private:
    void Free();
    // Starts the loaded sound on its voice unless the voice is busy.
    void Start();

    std::string name_;
    NDX_Sound* device_ = nullptr;
    // The loaded sound, as the back end keeps it.
    struct Clip;
    std::unique_ptr<Clip> clip_;
    int channel_ = -1;
};

class NDX_Midi {
public:
    NDX_Midi();
    NDX_Midi(const NDX_Midi&) = delete;
    NDX_Midi& operator=(const NDX_Midi&) = delete;
    ~NDX_Midi();

    // The player plays through the sound device when it is open.
    void SetMusicWindow(NDX_Sound& device) { device_ = &device; }
    // Music files are named as in the data folder ("music/1.mid"), which the player opens
    // them from.
    void SetDataFolder(std::string folder) { folder_ = std::move(folder); }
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
    // The player's music is off from the start: a tune played is not opened (no synthesiser
    // loaded) until it is replayed, when the player switches the music on.
    void OpenOnlyWhenReplayed() { openDeferred_ = true; }
    // Returns once the device has carried out every command given: a back end may carry them
    // out away from the game's thread (the frames never wait for the music), and a test looks
    // at the device at once.
    void WaitUntilCarriedOut();

    // The commands of the game, in order ("SetMusicFile music/1.mid", "PlayMusic", ...).
    std::vector<std::string> CommandLog;

private:
    bool Audible() const;
    // What the back end does for the commands, while the device is open.
    void Free();
    void OpenAndPlay();
    void Halt();
    void Restart();

    NDX_Sound* device_ = nullptr;
    std::string folder_, file_;
    bool openDeferred_ = false;
    // The open tune, as the back end keeps it.
    struct Tune;
    std::unique_ptr<Tune> tune_;
};

}  // namespace orvanta
