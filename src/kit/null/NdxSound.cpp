// The null back end's sound: there is never a device, so every sample and the music stay
// silent while the game's plays and music commands are still logged.

#include "kit/NdxSound.h"

namespace orvanta {

struct NDX_Sample::Clip {};

struct NDX_Midi::Tune {};

NDX_Sound::~NDX_Sound() { DestroySoundDevice(); }

bool NDX_Sound::CreateSoundDevice() { return false; }

void NDX_Sound::ApplyVolumes() {}

void NDX_Sound::DestroySoundDevice() { open_ = false; }

NDX_Sample::NDX_Sample() : clip_(std::make_unique<Clip>()) {}

NDX_Sample::NDX_Sample(std::string name) : name_(std::move(name)), clip_(std::make_unique<Clip>()) {}

NDX_Sample::~NDX_Sample() { Free(); }

void NDX_Sample::Free() {}

bool NDX_Sample::LoadSample(NDX_Sound& device, const std::string& /*path*/, int /*voices*/) {
    device_ = &device;
    return false;
}

void NDX_Sample::Start() {}

NDX_Midi::NDX_Midi() : tune_(std::make_unique<Tune>()) {}

NDX_Midi::~NDX_Midi() { Free(); }

void NDX_Midi::Free() {}

void NDX_Midi::OpenAndPlay() {}

void NDX_Midi::Halt() {}

void NDX_Midi::Restart() {}

void NDX_Midi::Pause() {}

void NDX_Midi::Resume() {}

void NDX_Midi::WaitUntilCarriedOut() {}

}  // namespace orvanta
