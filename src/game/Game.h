#pragma once
// All state of one game: the flags and counters, the sprite records, the five object lists,
// the playfield, the texts and the kit objects. Routines take the game by reference. A new
// field goes into a list of app/StateFields.h or its UnwrittenFields, with the reason (a test
// checks).

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/Assets.h"
#include "game/Constants.h"
#include "game/GameFiles.h"
#include "game/ObjectList.h"
#include "game/Random.h"
#include "game/Records.h"
#include "kit/NdxInput.h"
#include "kit/NdxScreen.h"
#include "kit/NdxSound.h"
#include "kit/NdxWindow.h"

namespace orvanta {

using TileTableType = std::array<Tile, FieldCells>;
inline constexpr int SegmentCount = 8;

struct Game {
    Game();
    Game(const Game&) = delete;
    Game& operator=(const Game&) = delete;

    // Kit objects. The sound device comes before the samples and the music so it outlives them.
    NDX_Window* Window = nullptr;  // none when headless
    NDX_Screen Display;
    NDX_Input Input;
    NDX_Sound SoundDevice;
    NDX_Midi Music;
    PictureSet Pictures;
    SoundSet Sounds;
    std::uint16_t GreyKey = 0;

    NDX_Surface& BackBuffer() { return Display.BackBuffer; }
    const NDX_Surface& BackBuffer() const { return Display.BackBuffer; }
    bool KeyHeld(int scanCode) const { return Input.KeyState[static_cast<std::size_t>(scanCode)] != 0; }

    // What the game asks of its surroundings: the calendar time in whole seconds since 1970,
    // and showing a file error ("Cannot open file data/help.dat").
    std::function<std::int64_t()> CalendarTime = [] { return std::int64_t{0}; };
    std::function<void(const std::string&)> ShowFileError;
    // Where the game's pictures, sounds, tune and data files are read from and written to.
    GameFiles Files;

    Random Rand;

    // Screen flags.
    std::uint8_t IntroActive = 1, MenuActive = 0, ScoresActive = 0, LoadLevelActive = 0, OptionsActive = 0,
                 HelpActive = 0, OtherGamesActive = 0, QuitRequested = 0, BannerActive = 0, GameActive = 0, Running = 1;
    std::uint8_t InputLock = 0;
    std::int32_t InputLockCounter = 0;

    // Pause of play: no frame of the game runs while Paused is set. A press of P or Pause
    // seen by one frame's poll starts or ends it from the next frame; pointer moves wait for
    // its end, so a paused frame changes nothing else.
    std::uint8_t Paused = 0;
    bool PauseKeysHeld = false, PauseRequested = false;
    bool PointerMovedInPause = false;
    double PausedPointerX = 0, PausedPointerY = 0;

    // Music.
    std::uint8_t MusicOn = 1;
    std::int32_t MusicFrames = 0;

    // The game in progress.
    std::int32_t Level = 1, Lives = 3, Score = 0;
    std::uint8_t GameWon = 0, GameOver = 0, LevelCleared = 0, LevelScrolling = 0;
    std::int32_t LevelEndTimer = 0;
    // Death cycles of the dragon; also the cell counter of the tile-table builds.
    std::int32_t DeathCycles = 0;

    // Intro and scrolling background.
    double IntroProgress = 0;
    std::uint8_t IntroZoomDone = 0, IntroLeaving = 0;
    double BackgroundOffset = 0;

    // Pointer and the menus.
    double MouseX = 0, MouseY = 0;
    std::int32_t HoveredItem = 0, LastHoveredItem = -1;
    NDX_Rect OptionsButton{0, 0, 0, 0};
    std::vector<std::string> HelpLines;
    std::array<std::string, 8> OtherGamesTexts;

    // Banner.
    std::int32_t BannerFrames = 0;
    std::uint8_t BannerSoundPlayed = 0;
    std::string BannerText;

    // High scores.
    std::vector<std::string> ScoreTable, ScoreFileLines;
    std::uint8_t ScorePlaced = 0, NameEntryActive = 0;
    std::int32_t InsertedRow = 0, NameLength = 0;
    std::string PlayerName;
    // What became of the last game sent to the hall, at the foot of the high-score screen.
    std::string HallLine;

    // Level codes and the load-level screen.
    std::vector<std::string> PassList;
    std::int32_t FirstShownLevel = 1, ListPosition = 0, NotOpenedLevel = 0;
    std::uint8_t LoadedShown = 0, NotOpenedShown = 0;

    // Bitmap font cursors, in glyph cells.
    double LargeTextColumn = 0, LargeTextRow = 0, SmallTextColumn = 0, SmallTextRow = 0;

    // Playfield.
    TileTableType TileTable{}, NextTileTable{};

    // Sprite records.
    object Playfield, Dragon, BubbleKind, MonsterKind, KillerKind, PowerItem, WaterHead, Bolt, Flame, Catcher;
    std::array<WaterSegment, SegmentCount> WaterStream{};

    // The five object lists.
    ObjectList<Monsters> MonsterList;
    ObjectList<MonstersKiller> KillerList;
    ObjectList<Bubbles> BubbleList;
    ObjectList<Bonuses> BonusList;
    ObjectList<Bullets> BulletList;
};

}  // namespace orvanta
