/*
 * Gives the page C functions over the run going on. The program registers its recorder, watcher,
 * watch player, settings and sound through the Show functions, which store plain pointers in one
 * shared PageView; the exports read them there and answer with a fallback value when the pointer
 * they need is null. Text answers are first stored in that view, so the returned pointer outlives
 * the call.
 */
#include "app/PageExports.h"

#include <string>

#include "app/GameWatcher.h"
#include "app/HallSubmission.h"
#include "app/InputRecorder.h"
#include "app/Settings.h"
#include "app/WatchPlayer.h"
#include "kit/KeyCodes.h"

#ifdef __EMSCRIPTEN__
#include <emscripten/emscripten.h>
// Emscripten's linker may drop functions that no C++ code calls; the mark keeps the exports and
// makes them reachable from the page.
#define ORVANTA_PAGE_EXPORT EMSCRIPTEN_KEEPALIVE
#else
#define ORVANTA_PAGE_EXPORT
#endif

namespace orvanta {

namespace {

// The page's exports have no other way to reach the run: the one run going on, and the strings
// last handed out.
struct PageView {
    // Borrowed pointers: whoever registers an object must register null before it is destroyed, as
    // HeadlessRun's destructor does.
    const InputRecorder* Recorder = nullptr;
    const GameWatcher* Watcher = nullptr;
    RememberedSettings* Settings = nullptr;
    NDX_Sound* Sound = nullptr;
    // One string per export, so a result stays valid while the other functions are called.
    std::string LastGame, Submission, Problem, Recording;
    WatchPlayer* Watch = nullptr;
    PageWatchPlan WatchPlan;
    std::string Marks;
    std::string KeySetting, KeyProblem, KeyName;
};

PageView& View() {
    static PageView view;
    return view;
}

const FinishedGame* LastFinished() {
    const GameWatcher* watcher = View().Watcher;
    return watcher && watcher->LastFinished() ? &*watcher->LastFinished() : nullptr;
}

}  // namespace

void ShowRunToPage(const InputRecorder* recorder, const GameWatcher* watcher) {
    View().Recorder = recorder;
    View().Watcher = watcher;
}

void ShowWatchToPage(WatchPlayer* player) { View().Watch = player; }

PageWatchPlan PageWatchAsked() { return View().WatchPlan; }
void ShowSoundToPage(RememberedSettings* settings, NDX_Sound* sound) {
    View().Settings = settings;
    View().Sound = sound;
}

bool RecordsEveryRun() {
#ifdef __EMSCRIPTEN__
    // HeadlessRun::Open then keeps the recording in memory, from which orvanta_submission builds
    // its body.
    return true;
#else
    return false;
#endif
}

}  // namespace orvanta

using namespace orvanta;

extern "C" {

ORVANTA_PAGE_EXPORT int orvanta_games_finished(void) { return View().Watcher ? View().Watcher->FinishedCount() : 0; }

ORVANTA_PAGE_EXPORT const char* orvanta_last_game(void) {
    const FinishedGame* game = LastFinished();
    View().LastGame = game ? FinishedGameJson(*game) : std::string();
    return View().LastGame.c_str();
}

ORVANTA_PAGE_EXPORT const char* orvanta_submission(const char* name) {
    const FinishedGame* game = LastFinished();
    View().Submission.clear();
    // The play is judged as of the finish frame and the recording is cut there too, so later input
    // does not enter the submission. When a condition fails, the string cleared above is returned.
    if (game && game->StartLevel == 1 && View().Recorder && OutsidePlayProblem(*game, game->FinishFrame).empty())
        View().Submission = BuildHallSubmission(View().Recorder->Text(), game->FinishFrame, name ? name : "",
                                                HallClaim{game->Score, game->Level})
                                .Body;
    return View().Submission.c_str();
}

ORVANTA_PAGE_EXPORT const char* orvanta_submission_problem(void) {
    const FinishedGame* game = LastFinished();
    View().Problem = game ? OutsidePlayProblem(*game, game->FinishFrame) : std::string();
    return View().Problem.c_str();
}

ORVANTA_PAGE_EXPORT const char* orvanta_recording(void) {
    // Copied because the recorder goes on appending to its own text, which could move the bytes
    // under the page.
    View().Recording = View().Recorder ? View().Recorder->Text() : std::string();
    return View().Recording.c_str();
}

// A negative opening frame becomes 0: (3600, -5) is kept as last frame 3600, opened at 0.
ORVANTA_PAGE_EXPORT void orvanta_watch_plan(int lastFrame, int at) { View().WatchPlan = {lastFrame, at < 0 ? 0 : at}; }

ORVANTA_PAGE_EXPORT int orvanta_watch_frame(void) { return View().Watch ? View().Watch->Frame() : -1; }

ORVANTA_PAGE_EXPORT int orvanta_watch_last_frame(void) { return View().Watch ? View().Watch->LastFrame() : -1; }

ORVANTA_PAGE_EXPORT int orvanta_watch_seek(int frame) {
    if (!View().Watch) return -1;
    View().Watch->Seek(frame);
    return View().Watch->Frame();
}

ORVANTA_PAGE_EXPORT int orvanta_watch_speed(int quarters) {
    WatchPlayer* watch = View().Watch;
    if (!watch) return -1;
    // Zero asks for the current speed without setting it. A value of 8 means twice the game's own
    // speed.
    if (quarters != 0 && !watch->SetSpeed(quarters)) return 0;
    return watch->Speed();
}

// 0 or 1 sets the pause, anything else only asks.
ORVANTA_PAGE_EXPORT int orvanta_watch_paused(int paused) {
    WatchPlayer* watch = View().Watch;
    if (!watch) return -1;
    if (paused == 0 || paused == 1) watch->SetPaused(paused == 1);
    return watch->Paused() ? 1 : 0;
}

ORVANTA_PAGE_EXPORT const char* orvanta_watch_marks(void) {
    std::string& out = View().Marks;
    out.clear();
    // No watched game gives an empty string, unlike the [] of a game without marks.
    if (!View().Watch) return out.c_str();
    out.push_back('[');
    for (const WatchMark& m : View().Watch->Marks()) {
        // The opening bracket alone has size 1, so the first mark gets no comma and later ones do.
        if (out.size() > 1) out += ",";
        // Appended piece by piece: gcc 12 at -O3 takes the concatenation for an overlapping copy.
        out.append("{\"frame\":").append(std::to_string(m.Frame)).append(",\"kind\":\"");
        out.append(m.What == WatchMark::Kind::LevelStart ? "level" : "life").append("\",\"level\":");
        out.append(std::to_string(m.Level)).append("}");
    }
    out += "]";
    return out.c_str();
}

ORVANTA_PAGE_EXPORT int orvanta_watch_control(int control) {
    WatchPlayer* watch = View().Watch;
    if (!watch) return -1;
    // Checked before the cast, so Apply receives no number outside 0 to Control::End.
    if (control < 0 || control > static_cast<int>(WatchPlayer::Control::End)) return 0;
    watch->Apply(static_cast<WatchPlayer::Control>(control));
    return watch->Frame();
}

ORVANTA_PAGE_EXPORT int orvanta_muted(void) { return View().Settings && View().Settings->Saved().Mute ? 1 : 0; }

ORVANTA_PAGE_EXPORT void orvanta_set_mute(int mute) {
    if (View().Settings && View().Sound) View().Settings->SetMute(*View().Sound, mute != 0);
}

ORVANTA_PAGE_EXPORT const char* orvanta_key_setting(const char* key) {
    View().KeySetting = View().Settings ? View().Settings->KeySetting(key) : std::string();
    return View().KeySetting.c_str();
}

ORVANTA_PAGE_EXPORT const char* orvanta_set_key_setting(const char* key, const char* value) {
    const auto problem = View().Settings ? View().Settings->SetKeySetting(key, value) : "no game is running";
    // An absent problem means the setting was taken, which the page sees as an empty string.
    View().KeyProblem = problem.value_or("");
    return View().KeyProblem.c_str();
}

ORVANTA_PAGE_EXPORT const char* orvanta_key_name(const char* code) {
    View().KeyName = NameOfScanCode(ScanCodeOfBrowserCode(code));
    return View().KeyName.c_str();
}
}
