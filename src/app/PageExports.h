#pragma once
// What the page asks the program about the run going on: the games finished in it, the hall's
// submission for the last, the run's recording, the watched game and the sound button. Built
// into every program (the page calls the functions; tests call them natively).

#include <cstdint>

namespace orvanta {

class GameWatcher;
class InputRecorder;
class WatchPlayer;
class NDX_Sound;
class RememberedSettings;

// The run the exports read; both null once it has ended.
void ShowRunToPage(const InputRecorder* recorder, const GameWatcher* watcher);

// The settings and the sound device the page's sound button mutes; both null when the run
// has none (a headless one) or has ended.
void ShowSoundToPage(RememberedSettings* settings, NDX_Sound* sound);

// The page records every run in memory for the hall; the desktop only when a hall is set.
bool RecordsEveryRun();

// The watch player the watch exports drive; null when no game is watched.
void ShowWatchToPage(WatchPlayer* player);
// What the page asked of the game it watches before the program started: its last frame (the
// hall's, 0 when not given) and the frame to open it at.
struct PageWatchPlan {
    std::int64_t LastFrame = 0;
    int At = 0;
};
PageWatchPlan PageWatchAsked();

}  // namespace orvanta

// Each returned string stays valid until the next call of the same function.
extern "C" {
int orvanta_games_finished(void);
// The last finished game as JSON, or "" if none.
const char* orvanta_last_game(void);
// The POST /api/games body for the last finished game with name as the fallback name; "" if
// none finished, it did not start at level 1, or it is not one the hall would replay.
const char* orvanta_submission(const char* name);
// Why the last finished game is not one the hall would replay (too long outside play around
// it), in the hall's words; "" if it is, or none finished.
const char* orvanta_submission_problem(void);
// The run's recording so far: head lines and events.
const char* orvanta_recording(void);

// Watching a recorded game (--replay): before the program starts, its last frame and the frame
// to open at; then the frame shown, its last frame, seeking (the frame shown on return),
// speeds in quarters of the game's own (1 to 32; 0 when refused), the player's own pause, the
// marks as JSON ([{"frame", "kind": "level" | "life", "level"}]) and one of the keys' controls
// by number (WatchPlayer::Control). All answer -1 (or "") when no game is watched.
void orvanta_watch_plan(int lastFrame, int at);
int orvanta_watch_frame(void);
int orvanta_watch_last_frame(void);
int orvanta_watch_seek(int frame);
int orvanta_watch_speed(int quarters);
int orvanta_watch_paused(int paused);
const char* orvanta_watch_marks(void);
int orvanta_watch_control(int control);
// Whether the run is muted (the setting mute); 0 when it has no sound device.
int orvanta_muted(void);
// Mutes the run's output or lets it sound again, and remembers that in the settings file.
void orvanta_set_mute(int mute);
// The page's controls: a key setting (key_left, ...) as the settings file writes it ("" for
// any other key or when no game runs); the same set (an empty value: its defaults), bound at
// once and remembered ("" when
// taken, else what is wrong with it); the name a KeyboardEvent.code has in those settings
// ("" for a key the game has no number for).
const char* orvanta_key_setting(const char* key);
const char* orvanta_set_key_setting(const char* key, const char* value);
const char* orvanta_key_name(const char* code);
}
