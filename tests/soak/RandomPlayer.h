#pragma once
// A player who presses keys, moves and clicks the pointer and types at random, from a seeded
// generator of its own. It looks at which screen is showing and favours what moves the game
// on from there (menu items, the load-level list, name entry), so a long run visits every
// screen, while some input is plain noise: any key, any character, the pointer anywhere.

#include <cstdint>
#include <random>
#include <vector>

namespace orvanta {

struct Game;
class TForm1;

enum class Screen { Intro, Menu, Play, Banner, Scores, NameEntry, LoadLevel, Options, Help, OtherGames, Quit };
inline constexpr int ScreenCount = static_cast<int>(Screen::Quit) + 1;
const char* ScreenName(Screen screen);
Screen ShowingScreen(const Game& game);

class RandomPlayer {
public:
    explicit RandomPlayer(std::uint64_t seed) : random_(seed) {}

    // Input for the next frame, delivered as the window would deliver it before that frame.
    void Act(Game& game, TForm1& form);
    // Lets go of everything (a new session starts).
    void Reset() {
        held_.clear();
        buttonUpIn_ = 0;
    }
    // The level a new session starts on, as if loaded before: level 1 half the time, else any
    // level, often one of the last few so that whole games are won too.
    int StartLevel() {
        if (Chance(0.5)) return 1;
        return Chance(0.4) ? Between(38, 40) : Between(1, 40);
    }
    // Now and then in play the level's enemies are to vanish as if all were beaten: random
    // input alone almost never clears a level, and level ends, the scroll between levels,
    // the code file and the won game must run too.
    bool ClearsTheLevel(const Game& game);

private:
    struct HeldKey {
        int Code;
        int FramesLeft;
    };

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(random_); }
    bool Chance(double p) { return std::bernoulli_distribution(p)(random_); }

    void Hold(Game& g, int code, int frames);
    void Click(Game& g, TForm1& form, int x, int y);
    void ReleaseDueKeys(Game& g);
    void Noise(Game& g, TForm1& form);

    void OnIntro(Game& g);
    void OnMenu(Game& g, TForm1& form);
    void OnPlay(Game& g);
    void OnScores(Game& g);
    void OnNameEntry(Game& g, TForm1& form);
    void OnLoadLevel(Game& g, TForm1& form);
    void OnOptions(Game& g);
    void OnTextScreen(Game& g);

    std::mt19937_64 random_;
    std::vector<HeldKey> held_;
    int buttonUpIn_ = 0;
};

}  // namespace orvanta
