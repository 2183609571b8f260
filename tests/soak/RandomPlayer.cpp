/*
 * Rolls random input for one frame at a time: Act lets go of what is due, asks which screen is in
 * front, lets that screen's handler roll for input, and may add noise on top. Keys go down through
 * Hold and the button through Click, each leaving a countdown that ReleaseDueKeys works off at the
 * start of later Act calls. Every roll draws from the same seeded generator, so adding, dropping
 * or reordering a roll changes the whole run a seed gives.
 */
#include "RandomPlayer.h"

#include <algorithm>
#include <array>

#include "app/Form1.h"
#include "game/Constants.h"
#include "game/Game.h"

namespace orvanta {

namespace {

constexpr int TypedBackspace = 8;

// Where the menu takes a click for item k: a band 70 pixels high, one row below the item.
constexpr int MenuLeft = 250, MenuRight = 550, MenuRowHeight = 70;
// The order counts: a value is both the index into MenuWeights and the item's row on the menu.
// Anywhere stays last, as it has no row. The weights add up to 105, so NewGame comes up 40 times
// in 105, not 40 in 100.
enum MenuChoice { NewGame, HighScores, LoadLevel, Options, Help, OtherGames, Quit, Anywhere };
// Weights of the menu choices: mostly play, now and then every other screen, rarely quit.
constexpr std::array<int, 8> MenuWeights = {40, 15, 15, 8, 8, 8, 6, 5};

// The load-level list's entry boxes and scroll buttons.
constexpr int ListLeft = 600, ListRight = 735, ListTop = 138, ListStep = 28, EntryHeight = 23;
constexpr int ScrollLeft = 575, ScrollRight = 735, ScrollUpTop = 80, ScrollDownTop = 450, ScrollHeight = 70;

}  // namespace

const char* ScreenName(Screen screen) {
    // Indexed by the value of Screen, so the order must match the enum; a name too few would
    // compile and leave a null pointer at the end.
    static constexpr std::array<const char*, ScreenCount> names = {
        "intro",      "menu",    "play", "banner",      "high scores", "name entry",
        "load level", "options", "help", "other games", "quit"};
    return names[static_cast<std::size_t>(screen)];
}

// The screen in front: the one whose block runs last in a frame.
Screen ShowingScreen(const Game& g) {
    // The first match wins, so the order of these tests decides when several flags are set at
    // once; Intro is what remains when none is.
    if (!g.Running || g.QuitRequested) return Screen::Quit;
    if (g.GameActive) return Screen::Play;
    if (g.BannerActive) return Screen::Banner;
    if (g.OtherGamesActive) return Screen::OtherGames;
    if (g.HelpActive) return Screen::Help;
    if (g.OptionsActive) return Screen::Options;
    if (g.LoadLevelActive) return Screen::LoadLevel;
    if (g.ScoresActive) return g.NameEntryActive && g.ScorePlaced ? Screen::NameEntry : Screen::Scores;
    if (g.MenuActive) return Screen::Menu;
    return Screen::Intro;
}

void RandomPlayer::Hold(Game& g, int code, int frames) {
    g.Input.SetKey(code, true);
    // One entry per key, and a second press can only lengthen the hold: with 5 frames left, a new
    // hold of 3 leaves 5. Two entries would let the shorter one release the key early.
    auto it = std::find_if(held_.begin(), held_.end(), [&](const HeldKey& k) { return k.Code == code; });
    if (it == held_.end())
        held_.push_back({code, frames});
    else
        it->FramesLeft = std::max(it->FramesLeft, frames);
}

void RandomPlayer::Click(Game& g, TForm1& form, int x, int y) {
    // The pointer moves first, so that the press lands at the new place.
    form.FormMouseMove(x, y);
    g.Input.SetButton(true);
    buttonUpIn_ = std::max(buttonUpIn_, Between(1, 3));
}

void RandomPlayer::ReleaseDueKeys(Game& g) {
    // A count of 1 set in one Act ends at the start of the next, so the game sees the key down for
    // exactly one frame.
    for (auto& k : held_)
        if (--k.FramesLeft <= 0) g.Input.SetKey(k.Code, false);
    std::erase_if(held_, [](const HeldKey& k) { return k.FramesLeft <= 0; });
    if (buttonUpIn_ > 0 && --buttonUpIn_ == 0) g.Input.SetButton(false);
}

// Any key, any character, the pointer anywhere, also off the window.
void RandomPlayer::Noise(Game& g, TForm1& form) {
    switch (Between(0, 3)) {
        case 0: Hold(g, Between(1, 255), Between(1, 30)); break;
        case 1: form.FormKeyPress(static_cast<char>(Between(0, 255))); break;
        case 2: form.FormMouseMove(Between(-100, ScreenWidth + 100), Between(-100, ScreenHeight + 100)); break;
        default: Click(g, form, Between(0, ScreenWidth - 1), Between(0, ScreenHeight - 1)); break;
    }
}

void RandomPlayer::OnIntro(Game& g) {
    if (Chance(0.05)) Hold(g, KeySpace, Between(1, 4));
    if (Chance(0.002)) Hold(g, KeyEsc, 1);
}

void RandomPlayer::OnMenu(Game& g, TForm1& form) {
    if (Chance(0.0005)) Hold(g, KeyEsc, 1);
    if (!Chance(0.08)) return;
    const int choice = std::discrete_distribution<int>(MenuWeights.begin(), MenuWeights.end())(random_);
    if (choice == Anywhere) {
        form.FormMouseMove(Between(0, ScreenWidth - 1), Between(0, ScreenHeight - 1));
        return;
    }
    // LoadLevel is 2, so its band starts at 70 * 3 = 210 and the click falls on 211 to 279, clear
    // of both edges.
    const int bandTop = MenuRowHeight * (choice + 1);
    Click(g, form, Between(MenuLeft + 1, MenuRight - 1), Between(bandTop + 1, bandTop + MenuRowHeight - 1));
}

void RandomPlayer::OnPlay(Game& g) {
    if (Chance(0.0003)) Hold(g, KeyEsc, 1);
    if (!Chance(0.1)) return;
    // Holds outlast the gap between rolls, about ten frames, so keys overlap and left and right
    // can be down together.
    switch (Between(0, 3)) {
        case 0: Hold(g, KeyLeft, Between(5, 60)); break;
        case 1: Hold(g, KeyRight, Between(5, 60)); break;
        case 2: Hold(g, KeyUp, Between(1, 20)); break;
        default: Hold(g, KeySpace, Between(1, 3)); break;
    }
}

void RandomPlayer::OnScores(Game& g) {
    if (Chance(0.02)) Hold(g, KeyEsc, Between(1, 3));
}

// Mostly small letters and spaces, which the name takes, then backspaces, the odd characters
// it also takes, and anything at all; Enter now and then, Esc rarely.
void RandomPlayer::OnNameEntry(Game& g, TForm1& form) {
    if (Chance(0.01)) Hold(g, KeyEnter, Between(1, 3));
    if (Chance(0.003)) Hold(g, KeyEsc, 1);
    if (!Chance(0.15)) return;
    // Out of 100: 70 letters, 10 spaces, 8 backspaces, 5 codes from 92 to 96, and 7 of any value.
    const int kind = Between(0, 99);
    int c = Between('a', 'z');
    if (kind >= 70 && kind < 80) c = ' ';
    if (kind >= 80 && kind < 88) c = TypedBackspace;
    if (kind >= 88 && kind < 93) c = Between(92, 96);
    if (kind >= 93) c = Between(0, 255);
    form.FormKeyPress(static_cast<char>(c));
}

void RandomPlayer::OnLoadLevel(Game& g, TForm1& form) {
    if (Chance(0.01)) Hold(g, KeyEsc, 1);
    if (!Chance(0.1)) return;
    const int kind = Between(0, 9);
    if (kind < 6) {
        // Row 1 has its top at 138 + 28 = 166, so y runs from 167 to 188; row 10 starts at 418.
        const int top = ListTop + ListStep * Between(1, 10);
        const int x = Between(ListLeft + 1, ListRight - 1), y = Between(top + 1, top + EntryHeight - 1);
        if (kind < 3)
            Click(g, form, x, y);
        else
            form.FormMouseMove(x, y);
    } else if (kind < 9) {
        const int top = Chance(0.5) ? ScrollUpTop : ScrollDownTop;
        Click(g, form, Between(ScrollLeft + 1, ScrollRight - 1), Between(top + 1, top + ScrollHeight - 1));
        // Must follow Click, whose own count of 1 to 3 it replaces.
        buttonUpIn_ = Between(1, 60);  // held, it scrolls again each time the lock clears
    } else {
        form.FormMouseMove(Between(0, ScreenWidth - 1), Between(0, ScreenHeight - 1));
    }
}

void RandomPlayer::OnOptions(Game& g) {
    if (Chance(0.05)) Hold(g, KeySpace, Between(1, 30));
    if (Chance(0.02)) Hold(g, KeyEsc, 1);
}

void RandomPlayer::OnTextScreen(Game& g) {
    if (Chance(0.02)) Hold(g, KeyEsc, 1);
}

bool RandomPlayer::ClearsTheLevel(const Game& g) {
    // The roll comes last, so frames that don't qualify draw nothing from the generator. It
    // succeeds about once in 600 qualifying frames; the caller then empties the enemy lists.
    return ShowingScreen(g) == Screen::Play && !g.LevelCleared && !g.LevelScrolling && Chance(1.0 / 600);
}

void RandomPlayer::Act(Game& g, TForm1& form) {
    ReleaseDueKeys(g);
    switch (ShowingScreen(g)) {
        case Screen::Intro: OnIntro(g); break;
        case Screen::Menu: OnMenu(g, form); break;
        case Screen::Play: OnPlay(g); break;
        case Screen::Scores: OnScores(g); break;
        case Screen::NameEntry: OnNameEntry(g, form); break;
        case Screen::LoadLevel: OnLoadLevel(g, form); break;
        case Screen::Options: OnOptions(g); break;
        case Screen::Help:
        case Screen::OtherGames: OnTextScreen(g); break;
        // No handler here, so the noise below is the only new input.
        case Screen::Banner:
        case Screen::Quit: break;
    }
    if (Chance(0.005)) Noise(g, form);
}

}  // namespace orvanta
