// The desktop back end loads a tune on a thread of its own: the game's commands that come while
// it loads leave the device as they would have, had the tune been ready at once.

#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "Harness.h"
#include "kit/NdxSound.h"

namespace orvanta::test {
namespace {

struct CommandsWhileLoading {
    std::string Name;
    std::function<void(NDX_Midi&)> Commands;  // given at once after PlayMusic
    int Playing, Paused;                      // Mix_PlayingMusic and Mix_PausedMusic once loaded
};

TEST(TuneLoad, CommandsGivenWhileItLoadsAreDoneOnceItIsReady) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const std::vector<CommandsWhileLoading> cases = {
        {"play", [](NDX_Midi&) {}, 1, 0},
        {"stop", [](NDX_Midi& m) { m.StopMusic(); }, 0, 0},
        {"close", [](NDX_Midi& m) { m.CloseMusic(); }, 0, 0},
        {"stop and replay", [](NDX_Midi& m) { m.StopMusic(), m.ReplayMusic(); }, 1, 0},
        {"pause", [](NDX_Midi& m) { m.Pause(); }, 1, 1},
        {"pause and resume", [](NDX_Midi& m) { m.Pause(), m.Resume(); }, 1, 0},
        {"play again", [](NDX_Midi& m) { m.StopMusic(), m.PlayMusic(); }, 1, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        NDX_Sound device;
        ASSERT_TRUE(device.CreateSoundDevice());
        {
            NDX_Midi music;
            music.SetMusicWindow(device);
            music.SetDataFolder(BuildDir().string());
            music.SetMusicFile("music/1.mid");
            music.PlayMusic();
            c.Commands(music);
            music.WaitUntilLoaded();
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
    music.SetMusicWindow(device);
    music.SetDataFolder(BuildDir().string());
    music.OpenOnlyWhenReplayed();
    music.SetMusicFile("music/1.mid");
    music.PlayMusic();
    music.WaitUntilLoaded();
    EXPECT_EQ(Mix_PlayingMusic(), 0);
    music.ReplayMusic();
    music.StopMusic();
    music.ReplayMusic();
    music.WaitUntilLoaded();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(music.CommandLog, (std::vector<std::string>{"SetMusicFile music/1.mid", "PlayMusic", "ReplayMusic",
                                                          "StopMusic", "ReplayMusic"}));
}

}  // namespace
}  // namespace orvanta::test
