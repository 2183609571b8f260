// Damaged sounds and tune, played in this process with the sound device open on SDL's dummy
// driver: the game still plays every screen, nothing damaged is heard, and each file it
// cannot load is reported once with its reason.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <SDL_mixer.h>

#include <cstdlib>

#include "FileDamage.h"
#include "InGameFolder.h"
#include "InProcessGame.h"
#include "Unprivileged.h"
#include "game/Assets.h"

namespace orvanta::test {
namespace {

// Sounds and the tune: the headless runner opens no sound device and so never loads them;
// these cases run the game in this process with the device open on SDL's dummy driver.
class DamagedSounds : public ::testing::TestWithParam<Damage> {
protected:
    static void SetUpTestSuite() { setenv("SDL_AUDIODRIVER", "dummy", 1); }
};

// Every sound played once more after the run; true if any of them is heard.
bool AnySoundPlays(Game& g) {
    for (auto sound : SoundTable) (g.Sounds.*sound).PlaySample();
    return Mix_Playing(-1) > 0;
}

// The game in the folder, with these sounds and tune damaged. What it reports is checked here
// unless a death test already captures stderr.
void PlayWithDamagedSounds(const GameFiles& files, Damage d, const std::vector<std::string>& names,
                           bool checkReports = true) {
    if (checkReports) ::testing::internal::CaptureStderr();
    {
        InProcessGame game(PlayAndVisitEveryDataScreen(), {.Sound = true, .States = true, .Files = files});
        game.RunTo(LastFrame);
        ExpectPlayedThrough(game.States());
        EXPECT_TRUE(game.FileErrors().empty());
        // The tune is opened again at every pick; it is reported only the first time.
        game.G().Music.PlayMusic();
        game.G().Music.ReplayMusic();
        game.G().Music.WaitUntilCarriedOut();
        // Nothing damaged is heard, and whatever was left whole is.
        EXPECT_EQ(AnySoundPlays(game.G()), !Touches(d, "sounds/any.wav"));
        EXPECT_EQ(Mix_PlayingMusic(), Touches(d, "music/1.mid") ? 0 : 1);
    }
    if (checkReports) ExpectRefusalsReported(::testing::internal::GetCapturedStderr(), names, d);
}

TEST_P(DamagedSounds, LeaveTheGameQuietAndPlayable) {
    const Damage d = GetParam();
    InGameFolder folder;
    const SoundSet sounds;
    std::vector<std::string> names = {"music/1.mid"};
    for (auto sound : SoundTable) names.push_back((sounds.*sound).Name());
    for (const auto& name : names) DamageFile(folder.Dir(), name, d);
    if (d != Damage::Unreadable) return PlayWithDamagedSounds(folder.Files(), d, names);

    // Root reads files whatever their permission bits, so the game plays in a child process
    // that has given root up; the child's own failures decide its exit code. Each file is
    // reported once, with the system's reason.
    OpenToOtherUsers(folder.Dir());
    GTEST_FLAG_SET(death_test_style, "fast");  // the child works in this folder
    EXPECT_EXIT(
        {
            if (!DropRootInThisProcess()) std::exit(2);
            PlayWithDamagedSounds(folder.Files(), d, names, false);
            std::exit(::testing::Test::HasFailure() ? 1 : 0);
        },
        ::testing::ExitedWithCode(0), ::testing::Truly([&](const std::string& reported) {
            ExpectRefusalsReported(reported, names, d);
            return !::testing::Test::HasFailure();
        }));
}

INSTANTIATE_TEST_SUITE_P(AllAtOnce, DamagedSounds, ::testing::ValuesIn(SoundDamages),
                         [](const auto& testCase) { return std::string(DamageName(testCase.param)); });

// The same run with whole files, so that the cases above show damage and not a silent device.
TEST(WholeSounds, AreLoadedAndPlayedOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    InGameFolder folder;
    InProcessGame game(PlayAndVisitEveryDataScreen(), {.Sound = true, .States = true, .Files = folder.Files()});
    game.G().Music.WaitUntilCarriedOut();
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    game.RunTo(LastFrame);
    ExpectPlayedThrough(game.States());
    EXPECT_TRUE(AnySoundPlays(game.G()));
}

}  // namespace
}  // namespace orvanta::test
