/*
 * Holds the pictures and sounds as named fields, each built with the path of its file, and lists
 * the same fields again in two tables of member pointers. Code that must treat them all alike
 * walks a table: the Game constructor attaches each sample to the sound device through SoundTable.
 * A new field therefore needs a table entry as well, or such a loop passes it by. PictureTable
 * also says which colour key goes with each picture.
 */
#pragma once
// Every picture and sound of the game, each loaded once at start-up into its own object.

#include <cstdint>

#include "kit/NdxSound.h"
#include "kit/NdxSurface.h"

namespace orvanta {

// The paths are written as the game names its files, relative to the data folder;
// GameFiles::PathOf turns such names into real paths.
struct PictureSet {
    NDX_Surface Intro{"images/intro.bmp"};
    NDX_Surface Menu{"images/menu.bmp"};
    NDX_Surface Options{"images/options.bmp"};
    NDX_Surface Cursor{"images/cursor.bmp"};
    NDX_Surface Fon{"images/fon.bmp"};
    NDX_Surface FonMenu{"images/fon-menu.bmp"};
    NDX_Surface Wall{"images/wall.bmp"};
    NDX_Surface Levels{"images/levels.bmp"};
    NDX_Surface Red{"images/red.bmp"};
    NDX_Surface Font{"images/font.bmp"};
    NDX_Surface FontSmall{"images/font-small.bmp"};
    NDX_Surface Dragon{"images/dragon.bmp"};
    NDX_Surface Bubble{"images/bubble.bmp"};
    NDX_Surface Life{"images/life.bmp"};
    NDX_Surface Monsters{"images/monsters.bmp"};
    NDX_Surface MonstersKiller{"images/monstersKiller.bmp"};
    NDX_Surface Bullet{"images/bullet.bmp"};
    NDX_Surface MonsterCatcher{"images/monsterCatcher.bmp"};
    NDX_Surface Bonuses{"images/bonuses.bmp"};
    NDX_Surface Powers{"images/powers.bmp"};
    NDX_Surface Other{"images/other.bmp"};
};

struct SoundSet {
    NDX_Sample Splash{"sounds/splash.wav"};
    NDX_Sample MenuSelect{"sounds/menuSelect.wav"};
    NDX_Sample MenuEnter{"sounds/menuEnter.wav"};
    NDX_Sample IntroAppear{"sounds/introAppear.wav"};
    NDX_Sample IntroDisAppear{"sounds/introDisAppear.wav"};
    NDX_Sample Bonus{"sounds/bonus.wav"};
    NDX_Sample Catch{"sounds/catch.wav"};
    NDX_Sample Death{"sounds/death.wav"};
    NDX_Sample BubbleBurst{"sounds/bubbleBurst.wav"};
    NDX_Sample Fire{"sounds/fire.wav"};
    // RunWater calls PlaySample on this in every frame it runs, not only when the stream starts.
    NDX_Sample Water{"sounds/water.wav"};
    NDX_Sample Lightning{"sounds/lightning.wav"};
};

// Grey has no fixed number here, since its value depends on the display's channel masks: with
// 5-6-5 bits, 128 in each channel becomes 16, 32, 16, which packs to 0x8410.
enum class ColourKey { None, Black, Grey };

struct PictureEntry {
    // Names a field, not a surface, so the constant table serves whichever PictureSet it is
    // applied to, as in set.*entry.Picture.
    NDX_Surface PictureSet::*Picture;
    ColourKey Key;
};

// Loading order and colour key of every picture.
inline constexpr PictureEntry PictureTable[] = {
    {&PictureSet::Intro, ColourKey::Black},     {&PictureSet::Menu, ColourKey::Black},
    {&PictureSet::Options, ColourKey::Black},   {&PictureSet::Cursor, ColourKey::Black},
    {&PictureSet::Fon, ColourKey::None},        {&PictureSet::FonMenu, ColourKey::None},
    {&PictureSet::Wall, ColourKey::None},       {&PictureSet::Levels, ColourKey::Black},
    {&PictureSet::Red, ColourKey::Black},       {&PictureSet::Font, ColourKey::Black},
    {&PictureSet::FontSmall, ColourKey::Black}, {&PictureSet::Dragon, ColourKey::Grey},
    {&PictureSet::Bubble, ColourKey::Grey},     {&PictureSet::Life, ColourKey::Black},
    {&PictureSet::Monsters, ColourKey::Grey},   {&PictureSet::MonstersKiller, ColourKey::Grey},
    {&PictureSet::Bullet, ColourKey::Grey},     {&PictureSet::MonsterCatcher, ColourKey::Grey},
    {&PictureSet::Bonuses, ColourKey::Grey},    {&PictureSet::Powers, ColourKey::Grey},
    {&PictureSet::Other, ColourKey::None},
};

// Loading order of every sound.
inline constexpr NDX_Sample SoundSet::*SoundTable[] = {
    &SoundSet::Splash,         &SoundSet::MenuSelect, &SoundSet::MenuEnter, &SoundSet::IntroAppear,
    &SoundSet::IntroDisAppear, &SoundSet::Bonus,      &SoundSet::Catch,     &SoundSet::Death,
    &SoundSet::BubbleBurst,    &SoundSet::Fire,       &SoundSet::Water,     &SoundSet::Lightning,
};

// RGB(128, 128, 128) in the display's format, from its channel masks.
std::uint16_t ComputeGreyKey(std::uint32_t redMask, std::uint32_t greenMask, std::uint32_t blueMask);

}  // namespace orvanta
