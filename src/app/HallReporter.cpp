/*
 * Carries finished games from the frame loop to the hall on a worker thread. AfterFrame writes
 * each eligible game to a file in the pending folder and queues its path; Work takes paths one at
 * a time, sends them and follows the verdict. The file goes once the hall has taken or refused the
 * game and stays while the hall is unreachable. The queue, the screen line, the number of the game
 * it speaks of and the stop flag are shared under mutex_, which is not held during network calls.
 * Queue items with Game 0 come from the folder and never touch the screen.
 */
#include "app/HallReporter.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <filesystem>

#include "app/GameWatcher.h"
#include "app/HallSubmission.h"
#include "app/InputRecorder.h"
#include "game/Game.h"
#include "kit/Printable.h"
#include "kit/StringList.h"

namespace orvanta {

namespace {

namespace fs = std::filesystem;

// The hall takes bodies up to 2 MB; a kept file larger than that was never one of ours.
constexpr std::size_t MaxKeptSubmissionBytes = std::size_t{2} * 1024 * 1024;
// Polls of a verdict, backing off to 8 s: about three minutes.
constexpr int VerdictPolls = 30;
constexpr std::size_t LineLength = 60;

// A file name from the body: the same game is kept once.
std::string NameFor(const std::string& body) {
    // Mixes in every byte, wrapping at 64 bits, so equal bodies give equal names. The name is 16
    // hex digits and .json, 21 characters, which fits the buffer with its terminator.
    std::uint64_t hash = 1469598103934665603ull;
    for (const char c : body) hash = (hash ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.json", static_cast<unsigned long long>(hash));
    return name;
}

// The system font's line: capitals, cut to what fits the screen's foot.
std::string ScreenLine(std::string text) {
    for (char& c : text) {
        // The cast to unsigned char matters: toupper is undefined for negative values, which bytes
        // above 127 become where char is signed.
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (static_cast<unsigned char>(c) < ' ' || static_cast<unsigned char>(c) > '~') c = ' ';
    }
    // A text of 60 characters stays whole; one of 61 becomes its first 57 and three dots.
    if (text.size() > LineLength) text = text.substr(0, LineLength - 3) + "...";
    return text;
}

}  // namespace

std::string HallPendingFolder(const Game& g) {
    return (fs::path(g.Files.PathOf("data/pass.txt")).parent_path() / "hall-pending").string();
}

// The folder is worked out here, on the caller's thread, so the worker never needs the Game.
std::unique_ptr<HallLink> ConnectHall(const std::string& address, const std::string& name, const Game& g) {
    if (address.empty()) return nullptr;
    return std::make_unique<HallReporter>(address, name, HallPendingFolder(g));
}

HallReporter::HallReporter(const std::string& address, std::string name, std::string pendingFolder)
    : client_(address), name_(std::move(name)), folder_(std::move(pendingFolder)) {
    QueueKept("");
    // Started last, when the members it uses are ready and the files left by earlier runs are
    // queued.
    worker_ = std::thread([this] { Work(); });
}

// The flag is set under the lock so that the worker cannot miss it between testing its condition
// and falling asleep. Joining waits for games still queued, since Work returns only on an empty
// queue; polling for a verdict is cut short.
HallReporter::~HallReporter() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    worker_.join();
}

// Scans the folder before taking the lock, so a slow disk does not hold up a frame. A folder that
// does not exist only sets ec and yields nothing. The caller names the file it has just sent,
// which could still be there if its removal failed and would otherwise be sent again.
void HallReporter::QueueKept(const std::string& except) {
    std::error_code ec;
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(folder_, ec))
        if (entry.path().extension() == ".json" && entry.path().string() != except) kept.push_back(entry.path());
    // Directory order is unspecified; sorting makes it repeatable, though names are hashes and say
    // nothing of age.
    std::sort(kept.begin(), kept.end());
    std::lock_guard lock(mutex_);
    for (auto& path : kept)
        if (std::none_of(queue_.begin(), queue_.end(), [&](const Item& i) { return i.Path == path; }))
            queue_.push_back({std::move(path), 0});
}

void HallReporter::AfterFrame(Game& g, const GameWatcher& watcher, const InputRecorder& recorder) {
    if (watcher.FinishedCount() != seen_) {
        seen_ = watcher.FinishedCount();
        const FinishedGame& game = *watcher.LastFinished();
        std::lock_guard lock(mutex_);
        line_.clear();
        // From here on, Show drops late news of earlier games. A game begun above level 1 is not
        // sent and leaves the line empty.
        shownGame_ = seen_;
        const std::string unsent = OutsidePlayProblem(game, game.FinishFrame);
        if (game.StartLevel == 1 && !unsent.empty()) {
            // The hall would refuse it unreplayed: the player hears so here, and nothing is kept.
            std::fprintf(stderr, "orvanta: the game is not sent to the hall: %s\n", unsent.c_str());
            line_ = ScreenLine(game.FramesOutsideBefore > MaxFramesBeforeGame
                                   ? "Hall: not sent, over an hour outside play before the game"
                                   : "Hall: not sent, over a minute at the table after the game");
        } else if (game.StartLevel == 1) {
            const HallSubmission s =
                BuildHallSubmission(recorder.Text(), game.FinishFrame, name_, HallClaim{game.Score, game.Level});
            // Kept before it is sent: a game closed or killed meanwhile loses nothing.
            std::error_code ec;
            // A failure here is not tested: the write below then fails and is reported.
            fs::create_directories(folder_, ec);
            const std::string path = (fs::path(folder_) / NameFor(s.Body)).string();
            std::string why;
            if (!s.Body.empty() && WriteFileAtomically(path, s.Body, &why)) {
                // A scan of the folder may have queued it already, as a kept one.
                std::erase_if(queue_, [&](const Item& i) { return i.Path == path; });
                // Queued only once the file is written, with this run's game number so that Show
                // can tell the player what became of it.
                queue_.push_back({path, seen_});
                wake_.notify_all();
            } else {
                std::fprintf(stderr, "orvanta: cannot keep the game for the hall in %s\n",
                             Printable(folder_, 200).c_str());
                if (!why.empty()) ReportFileFailure(path, why);
            }
        }
    }
    // Taken on every frame, as the worker may have changed the line since the last one.
    std::lock_guard lock(mutex_);
    g.HallLine = line_;
}

void HallReporter::Show(const Item& item, const std::string& line) {
    std::lock_guard lock(mutex_);
    // If game 1's verdict arrives after game 2 has finished, shownGame_ is 2 and the verdict is
    // dropped.
    if (item.Game == 0 || item.Game != shownGame_) return;
    line_ = ScreenLine(line);
}

// Submits one kept file and decides whether it stays on disk. It must be called without mutex_
// held, because Show takes it.
HallVerdict HallReporter::Send(const Item& item) {
    const auto body = ReadFileBytes(item.Path, MaxKeptSubmissionBytes);
    std::error_code ec;
    if (!body) {
        // Sent already by an earlier turn, or no submission of ours: nothing to send.
        fs::remove(item.Path, ec);
        HallVerdict gone;
        // Refused here only makes Work move on: it neither drops the other kept files nor asks for
        // a verdict.
        gone.Result = HallVerdict::Kind::Refused;
        return gone;
    }
    HallVerdict sent = client_.Submit(*body);
    const std::string shown = Printable(item.Path, 200);
    switch (sent.Result) {
        case HallVerdict::Kind::Pending:
            // The hall has given an id, so the game is in its hands and is not sent again, even if
            // this run closes before the verdict.
            fs::remove(item.Path, ec);
            Show(item, "Sent to the hall");
            break;
        case HallVerdict::Kind::Refused:
            fs::remove(item.Path, ec);
            std::fprintf(stderr, "orvanta: the hall refused a game: %s\n", Printable(sent.Reason, 200).c_str());
            Show(item, "Hall refused: " + sent.Reason);
            break;
        default:
            std::fprintf(stderr, "orvanta: %s; the game is kept in %s and sent again later\n",
                         Printable(sent.Reason, 200).c_str(), shown.c_str());
            Show(item, "Hall not reached: kept for later");
            break;
    }
    return sent;
}

void HallReporter::Work() {
    for (;;) {
        Item item;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            // After the wait, an empty queue can only mean stopping, so whatever is queued gets
            // its turn before the thread ends.
            if (queue_.empty()) return;
            item = queue_.front();
            queue_.pop_front();
        }
        // The lock ended with the block above; AfterFrame needs it every frame, and a request can
        // block for many seconds.
        const HallVerdict sent = Send(item);
        if (sent.Result == HallVerdict::Kind::Unreachable) {
            // The rest would fail alike: they stay kept for the next start.
            std::lock_guard lock(mutex_);
            // Games finished in this run stay queued and still get their own attempt.
            std::erase_if(queue_, [](const Item& i) { return i.Game == 0; });
            continue;
        }
        if (sent.Result != HallVerdict::Kind::Pending) continue;
        // The hall has just answered, so files kept after earlier failures are worth another try.
        QueueKept(item.Path);
        if (item.Game == 0) continue;
        // The stop test locks mutex_ itself, so no lock may be held around this call.
        const HallVerdict verdict = client_.AwaitVerdict(sent.Id, VerdictPolls, [this] {
            std::lock_guard lock(mutex_);
            return stopping_;
        });
        // A verdict still Pending after the last poll matches neither branch and leaves the line
        // as Send set it.
        if (verdict.Result == HallVerdict::Kind::Accepted)
            Show(item, verdict.Rank > 0 ? "Hall: rank " + std::to_string(verdict.Rank) : "Hall: accepted");
        else if (verdict.Result == HallVerdict::Kind::Refused)
            Show(item, "Hall refused: " + verdict.Reason);
    }
}

}  // namespace orvanta
