#pragma once
// The page's side of the web kit: the functions of kit.js, linked into the game as a library.

#include <cstdint>

extern "C" {

// The picture: RGB565 pixels, width x height, onto the page's canvas of canvasWidth x
// canvasHeight pixels, scaled into the rectangle at (x, y) of w x h, black around it.
void orvanta_page_present(const std::uint16_t* rgb565, int width, int height, int canvasWidth, int canvasHeight, int x,
                          int y, int w, int h);
// From now on the page runs the frames: at each frame's time it calls orvanta_step (one frame,
// or a few when behind), then orvanta_present (the last one's picture), until a step returns 0.
void orvanta_page_drive();
// The page's full-screen state switched (from a key handler, so the browser allows it).
void orvanta_page_toggle_full_screen();
// How the picture is scaled onto the canvas: 1 filtered, 0 square pixels.
void orvanta_page_smooth(int smooth);
void orvanta_page_show_cursor(int visible);
// A notice on the page that goes away by itself; nothing waits for it.
void orvanta_page_message(const char* text);
// The game has stopped: the page may read its last state and picture.
void orvanta_page_stopped();
// The game has ended as the player asked (where the desktop program quits): the page shows so
// and offers a new game.
void orvanta_page_ended();
// 1 once the player has asked for a new game since the end was shown.
int orvanta_page_new_game_asked();
// 1 while the page is still fetching the game's file name ("images/menu.bmp") into /game.
int orvanta_file_coming(const char* name);

// The browser's storage for the player's files: 1 when the bytes were kept, 0 when refused.
int orvanta_storage_put(const char* name, const char* bytes, int length);
// Writes every kept file into the folder (of the in-memory file system).
void orvanta_storage_restore(const char* folder);

// Web Audio. Sounds are decoded into numbered buffers; each plays on its own voice.
int orvanta_audio_open();
int orvanta_audio_load(const void* bytes, int length);
void orvanta_audio_play(int sound);
// Loudness of the sounds and of the tune, 0 (silent) to 100 (full).
void orvanta_audio_volumes(int soundPercent, int musicPercent);
// The tune: 0 play the file at url from its start, 1 stop, 2 play again from the start,
// 3 close, 4 hold, 5 go on.
void orvanta_audio_music(int command, const char* url);
}
