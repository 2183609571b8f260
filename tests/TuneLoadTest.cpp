// The desktop back end carries out the music commands on a thread of its own: the game's
// commands, given while the tune loads or once it is loaded, leave the device as they would
// have, had each been done at once.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <functional>
#include <future>
#include <mutex>
#include <string>
#include <vector>

#include "Harness.h"
#include "kit/NdxSound.h"

namespace orvanta::test {
namespace {

struct CommandsWhileLoading {
    std::string Name;
    std::function<void(NDX_Midi&)> Commands;  // given after PlayMusic
    int Playing, Paused;                      // Mix_PlayingMusic and Mix_PausedMusic once done
};

// The game's first tune, played on the device.
void PlayFirstTune(NDX_Midi& music, NDX_Sound& device) {
    music.SetMusicWindow(device);
    music.SetDataFolder(BuildDir().string());
    music.SetMusicFile("music/1.mid");
    music.PlayMusic();
}

TEST(TuneLoad, CommandsGivenWhileItLoadsOrOnceLoadedAreDoneInOrder) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<CommandsWhileLoading> cases = {
        {"play", [](NDX_Midi&) {}, 1, 0},
        {"stop", [](NDX_Midi& m) { m.StopMusic(); }, 0, 0},
        {"close", [](NDX_Midi& m) { m.CloseMusic(); }, 0, 0},
        {"stop and replay", [](NDX_Midi& m) { m.StopMusic(), m.ReplayMusic(); }, 1, 0},
        {"pause", [](NDX_Midi& m) { m.Pause(); }, 1, 1},
        {"pause and resume", [](NDX_Midi& m) { m.Pause(), m.Resume(); }, 1, 0},
        {"play again", [](NDX_Midi& m) { m.StopMusic(), m.PlayMusic(); }, 1, 0},
        {"pause and replay", [](NDX_Midi& m) { m.Pause(), m.ReplayMusic(); }, 1, 0},
        {"stop, replay and stop", [](NDX_Midi& m) { m.StopMusic(), m.ReplayMusic(), m.StopMusic(); }, 0, 0},
    };
    for (const bool loadedFirst : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(c.Name + (loadedFirst ? ", once loaded" : ", while loading"));
            NDX_Sound device;
            ASSERT_TRUE(device.CreateSoundDevice());
            {
                NDX_Midi music;
                PlayFirstTune(music, device);
                if (loadedFirst) music.WaitUntilCarriedOut();
                c.Commands(music);
                music.WaitUntilCarriedOut();
                EXPECT_EQ(Mix_PlayingMusic(), c.Playing);
                EXPECT_EQ(Mix_PausedMusic(), c.Paused);
                Mix_ResumeMusic();
            }
            EXPECT_EQ(Mix_PlayingMusic(), 0) << "the tune outlived its player";
        }
}

// Switched on after a start with the music off, the tune loads only then, and plays.
TEST(TuneLoad, AStartWithTheMusicOffLoadsOnlyWhenReplayed) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    NDX_Sound device;
    ASSERT_TRUE(device.CreateSoundDevice());
    NDX_Midi music;
    music.OpenOnlyWhenReplayed();
    PlayFirstTune(music, device);
    music.WaitUntilCarriedOut();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    music.ReplayMusic();
    music.StopMusic();
    music.ReplayMusic();
    music.WaitUntilCarriedOut();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(music.CommandLog, (std::vector<std::string>{"SetMusicFile music/1.mid", "PlayMusic", "ReplayMusic",
                                                          "StopMusic", "ReplayMusic"}));
}

// The mixer holds the sound device while its callback synthesises; a frame's music command
// must not wait for that.
TEST(TuneLoad, NoCommandWaitsForTheSoundDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    NDX_Sound device;
    ASSERT_TRUE(device.CreateSoundDevice());
    NDX_Midi music;
    PlayFirstTune(music, device);
    music.WaitUntilCarriedOut();

    struct Gate {
        std::mutex Lock;
        std::condition_variable Changed;
        bool Inside = false, Open = false;
    } gate;
    // The callback stops inside the device's lock until the gate opens.
    Mix_SetPostMix(
        [](void* g, Uint8*, int) {
            auto& gt = *static_cast<Gate*>(g);
            std::unique_lock<std::mutex> hold(gt.Lock);
            gt.Inside = true;
            gt.Changed.notify_all();
            gt.Changed.wait(hold, [&] { return gt.Open; });
        },
        &gate);
    {
        std::unique_lock<std::mutex> hold(gate.Lock);
        ASSERT_TRUE(gate.Changed.wait_for(hold, std::chrono::seconds(30), [&] { return gate.Inside; }))
            << "the sound device's callback never ran";
    }
    auto commands = std::async(std::launch::async, [&] {
        music.ReplayMusic();
        music.Pause();
        music.Resume();
        music.StopMusic();
        music.PlayMusic();
        music.CloseMusic();
    });
    const bool returned = commands.wait_for(std::chrono::seconds(20)) == std::future_status::ready;
    {
        const std::lock_guard<std::mutex> hold(gate.Lock);
        gate.Open = true;
    }
    gate.Changed.notify_all();
    commands.wait();
    Mix_SetPostMix(nullptr, nullptr);
    EXPECT_TRUE(returned) << "a music command waited for the sound device's callback";
    music.WaitUntilCarriedOut();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
}

}  // namespace
}  // namespace orvanta::test
