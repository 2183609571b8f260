/*
 * Saves the state a game's next frames depend on and writes it back on demand. Two macro lists
 * name the Game members involved. Each list is expanded once to declare the storage, once to fill
 * it from a game and once to copy it back, so those three steps cannot fall out of line. Object
 * lists travel as plain vectors, while input, logs and picture are handled by hand because parts
 * of them must stay with the live game.
 */
#include "app/GameSnapshot.h"

#include <optional>

#include "game/Game.h"

namespace orvanta {

// Every member of Game that a frame reads or writes, but for the kit objects and the lists
// (copied below). A member added to Game that a frame changes belongs here.
// clang-format off
#define ORVANTA_GAME_STATE(X) \
    X(Rand) X(IntroActive) X(MenuActive) X(ScoresActive) X(LoadLevelActive) X(OptionsActive) X(HelpActive) \
    X(OtherGamesActive) X(QuitRequested) X(BannerActive) X(GameActive) X(Running) X(InputLock) \
    X(InputLockCounter) X(Paused) X(PauseKeysHeld) X(PauseRequested) X(PointerMovedInPause) X(PausedPointerX) \
    X(PausedPointerY) X(MusicOn) X(MusicFrames) X(Level) X(Lives) X(Score) X(GameWon) X(GameOver) \
    X(LevelCleared) X(LevelScrolling) X(LevelEndTimer) X(DeathCycles) X(IntroProgress) X(IntroZoomDone) \
    X(IntroLeaving) X(BackgroundOffset) X(MouseX) X(MouseY) X(HoveredItem) X(LastHoveredItem) X(OptionsButton) \
    X(HelpLines) X(OtherGamesTexts) X(BannerFrames) X(BannerSoundPlayed) X(BannerText) X(ScoreTable) \
    X(ScoreFileLines) X(ScorePlaced) X(NameEntryActive) X(InsertedRow) X(NameLength) X(PlayerName) X(HallLine) \
    X(PassList) X(FirstShownLevel) X(ListPosition) X(NotOpenedLevel) X(LoadedShown) X(NotOpenedShown) \
    X(LargeTextColumn) X(LargeTextRow) X(SmallTextColumn) X(SmallTextRow) X(TileTable) X(NextTileTable) \
    X(Playfield) X(Dragon) X(BubbleKind) X(MonsterKind) X(KillerKind) X(PowerItem) X(WaterHead) X(Bolt) \
    X(Flame) X(Catcher) X(WaterStream)
// clang-format on

#define ORVANTA_GAME_LISTS(X) X(MonsterList) X(KillerList) X(BubbleList) X(BonusList) X(BulletList)

namespace {

template <typename T>
std::vector<T> ItemsOf(const ObjectList<T>& list) {
    std::vector<T> items;
    items.reserve(list.Count());
    for (std::size_t i = 0; i < list.Count(); ++i) items.push_back(list[i]);
    return items;
}

// Clears before appending, so the list ends with exactly the saved items in their saved order,
// whatever it held before.
template <typename T>
void Refill(ObjectList<T>& list, const std::vector<T>& items) {
    list.Clear();
    for (const T& item : items) list.Append(item);
}

}  // namespace

// Each member takes its type from Game through decltype, so a type changed there follows here by
// itself. remove_cv_t drops a qualifier such as volatile from the stored copy.
struct GameSnapshot::Kept {
// A member's name declares it: it cannot stand in parentheses.
#define ORVANTA_MEMBER(name) std::remove_cv_t<decltype(Game::name)> name;  // NOLINT(bugprone-macro-parentheses)
    ORVANTA_GAME_STATE(ORVANTA_MEMBER)
#undef ORVANTA_MEMBER
#define ORVANTA_LIST(name) decltype(ItemsOf(std::declval<Game&>().name)) name;  // NOLINT(bugprone-macro-parentheses)
    ORVANTA_GAME_LISTS(ORVANTA_LIST)
#undef ORVANTA_LIST
    NDX_Input Input;
    std::vector<std::string> PlayLog, CommandLog;
    std::optional<NDX_Surface> Picture;
};

GameSnapshot::GameSnapshot(const Game& g, bool withPicture) : kept_(std::make_unique<Kept>()) {
    Kept& k = *kept_;
#define ORVANTA_TAKE(name) k.name = g.name;
    ORVANTA_GAME_STATE(ORVANTA_TAKE)
#undef ORVANTA_TAKE
#define ORVANTA_TAKE_LIST(name) k.name = ItemsOf(g.name);
    ORVANTA_GAME_LISTS(ORVANTA_TAKE_LIST)
#undef ORVANTA_TAKE_LIST
    k.Input = g.Input;
    // The callbacks belong to the run, not to the frame.
    k.Input.OnKeyChange = nullptr;
    k.Input.OnButtonChange = nullptr;
    k.PlayLog = g.SoundDevice.PlayLog;
    k.CommandLog = g.Music.CommandLog;
    // A paused frame flips the back buffer without redrawing it, so its pixels are state; a
    // running frame starts by filling the buffer with 0 and needs none.
    if (withPicture || g.Paused || g.PauseRequested) k.Picture = g.BackBuffer();
}

// Defaulted here because unique_ptr can destroy Kept only where that type is complete. A
// moved-from snapshot has no Kept: assign to it or destroy it, but do not call Restore or
// HasPicture.
GameSnapshot::GameSnapshot(GameSnapshot&&) noexcept = default;
GameSnapshot& GameSnapshot::operator=(GameSnapshot&&) noexcept = default;
GameSnapshot::~GameSnapshot() = default;

bool GameSnapshot::HasPicture() const { return kept_->Picture.has_value(); }

// Copies out of the snapshot and leaves it unchanged, so one snapshot can be restored repeatedly.
void GameSnapshot::Restore(Game& g) const {
    const Kept& k = *kept_;
#define ORVANTA_GIVE(name) g.name = k.name;
    ORVANTA_GAME_STATE(ORVANTA_GIVE)
#undef ORVANTA_GIVE
#define ORVANTA_GIVE_LIST(name) Refill(g.name, k.name);
    ORVANTA_GAME_LISTS(ORVANTA_GIVE_LIST)
#undef ORVANTA_GIVE_LIST
    auto onKey = std::move(g.Input.OnKeyChange);
    auto onButton = std::move(g.Input.OnButtonChange);
    // This overwrites the whole input object, including its callbacks, with the nulls stored in
    // the snapshot; hence they are moved out first and handed back afterwards.
    g.Input = k.Input;
    g.Input.OnKeyChange = std::move(onKey);
    g.Input.OnButtonChange = std::move(onButton);
    g.SoundDevice.PlayLog = k.PlayLog;
    g.Music.CommandLog = k.CommandLog;
    if (k.Picture) {
        NDX_Surface& shown = g.BackBuffer();
        // Assigning the saved surface would also bring back its old flag and log pointer, so the
        // live ones are held across the copy.
        const bool pictureFree = shown.PictureFree;
        auto* drawLog = shown.DrawLog;
        shown = *k.Picture;
        shown.PictureFree = pictureFree;
        shown.DrawLog = drawLog;
    }
}

}  // namespace orvanta
