/*
 * Logs each play and music command before testing for an open device, so the logs read the same
 * with or without sound, then passes the work to the back end.
 */
#include "kit/NdxSound.h"

#include <algorithm>

namespace orvanta {

// Voices run from 0 to 31, then -1; PlaySample logs a sample with a negative channel but does not
// start it.
int NDX_Sound::AllocateVoice() { return voices_ < MaxVoices ? voices_++ : -1; }

void NDX_Sound::SetVolumes(int soundPercent, int musicPercent) {
    soundPercent_ = std::clamp(soundPercent, 0, 100);
    musicPercent_ = std::clamp(musicPercent, 0, 100);
    if (open_) ApplyVolumes();
}

void NDX_Sample::PlaySample() {
    if (!device_) return;
    device_->PlayLog.push_back(name_);
    if (channel_ >= 0 && device_->IsOpen()) Start();
}

bool NDX_Midi::Audible() const { return device_ && device_->IsOpen(); }

void NDX_Midi::SetMusicFile(const std::string& path) {
    CommandLog.push_back("SetMusicFile " + path);
    file_ = path;
}

void NDX_Midi::PlayMusic() {
    CommandLog.push_back("PlayMusic");
    Free();
    // While opening is deferred, the old tune is freed and the new one waits for ReplayMusic.
    if (Audible() && !openDeferred_) OpenAndPlay();
}

void NDX_Midi::StopMusic() {
    CommandLog.push_back("StopMusic");
    if (Audible()) Halt();
}

void NDX_Midi::ReplayMusic() {
    CommandLog.push_back("ReplayMusic");
    if (!Audible()) return;
    if (!openDeferred_) return Restart();
    openDeferred_ = false;
    OpenAndPlay();
}

void NDX_Midi::CloseMusic() {
    CommandLog.push_back("CloseMusic");
    Free();
}

}  // namespace orvanta
