/*
 * Turns the command line's arguments into an Options record, or into one line saying what is wrong
 * with them, and holds the fixed usage and version texts. Parsing takes two steps: a loop reads
 * the arguments from left to right, then checks compare the options with each other once they have
 * been read. The first problem found ends the parse. Nothing is opened or run here; the caller
 * looks at Error before it uses Opts, and ReportFailure can print such a line and hand back the
 * exit code.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cstdio>

#include "app/Settings.h"
#include "kit/Printable.h"

namespace orvanta {

namespace {

// The whole text must be the number: from_chars skips no leading space and takes no plus sign, and
// for "12x" it stops at the x, so ptr is not end. A number too big for 64 bits fails through ec.
// One that parses but lies outside low to high is still written to value, so use value only after
// true.
bool ParseNumber(const std::string& text, std::int64_t low, std::int64_t high, std::int64_t& value) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, value);
    return !text.empty() && ec == std::errc() && ptr == end && value >= low && value <= high;
}

}  // namespace

const char* UsageText() {
    return "usage: orvanta [--windowed] [--scale sharp|smooth|integer] [--settings FILE] [--data-dir DIR]\n"
           "               [--record FILE | --replay FILE | --watch ID]\n"
           "       orvanta --submit FILE [--settings FILE] [--data-dir DIR]\n"
           "       orvanta --top [--since 24h|7d] [--count N] [--settings FILE] [--data-dir DIR]\n"
           "       orvanta --help | --version\n"
           "       orvanta --headless [--frames N] [--seed S] [--input FILE] [--state FILE [--draws]]\n"
           "               [--screenshot K:FILE]... [--level N] [--settings FILE] [--data-dir DIR] [--record FILE]\n"
           "In play: arrows walk and jump, Space blows bubbles, P or Pause pauses, Esc ends the game.\n"
           "The settings key_left, key_right, key_jump, key_blow, key_pause, key_back and key_enter\n"
           "choose other keys for these (key_left = A, Left); see the manual.\n"
           "Alt+Enter or F11 switches between full screen and a window.\n"
           "Watching (--replay, --watch): Space plays or pauses, Left and Right go to the previous and next\n"
           "mark, comma and full stop a frame back and on, < and > slower and faster, Home and End to the\n"
           "start and end, Esc stops.\n";
}

// Adjacent literals are joined at compile time, so ORVANTA_VERSION must be defined as a quoted
// string.
const char* VersionText() { return "orvanta " ORVANTA_VERSION "\n"; }

// args must not include the program's name, as the loop starts at index 0 and would refuse it as
// an unknown option.
CommandLineResult ParseCommandLine(const std::vector<std::string>& args) {
    CommandLineResult r;
    Options& o = r.Opts;
    // Returns a copy of r with the options read so far still in Opts, so a filled Error is the
    // only sign of failure.
    auto fail = [&](std::string message) {
        r.Error = std::move(message);
        return r;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next argument and moves i onto it, so the loop does not read it again as an
        // option. A missing or empty argument leaves i and out alone. Whatever follows is taken,
        // even if it starts with dashes.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        std::int64_t n = 0;
        if (a == "--windowed") {
            o.Windowed = true;
        } else if (a == "--headless") {
            o.Headless = true;
        } else if (a == "--draws") {
            o.Draws = true;
        } else if (a == "--help" || a == "-h") {
            o.Help = true;
        } else if (a == "--version") {
            o.Version = true;
        } else if (a == "--data-dir") {
            if (!value(o.DataDir)) return fail("--data-dir needs a folder");
        } else if (a == "--frames") {
            if (!value(v) || !ParseNumber(v, 1, INT32_MAX, n)) return fail("--frames needs a whole number from 1");
            o.Frames = n;
        } else if (a == "--seed") {
            // Zero is a valid seed; the optional keeps it apart from no seed given.
            if (!value(v) || !ParseNumber(v, 0, UINT32_MAX, n))
                return fail("--seed needs seconds since 1970, from 0 to 4294967295");
            o.Seed = n;
        } else if (a == "--input") {
            if (!value(o.InputFile)) return fail("--input needs a file");
        } else if (a == "--state") {
            if (!value(o.StateFile)) return fail("--state needs a file");
        } else if (a == "--screenshot") {
            // Splits at the first colon, so the file name may hold more: "120:C:/a.bmp" gives
            // frame 120 and "C:/a.bmp". The position is found before value moves i. The test for
            // npos comes first because npos + 1 would wrap to 0. "120:" is refused, since colon +
            // 1 is 4, the text's length.
            const auto colon = (i + 1 < args.size()) ? args[i + 1].find(':') : std::string::npos;
            if (colon == std::string::npos || !value(v) || !ParseNumber(v.substr(0, colon), 0, INT32_MAX, n) ||
                colon + 1 >= v.size())
                return fail("--screenshot needs FRAME:FILE, for example 120:menu.bmp");
            // Repeated screenshots add up, whereas repeating an option with a single value keeps
            // the last one.
            o.Screenshots.emplace_back(n, v.substr(colon + 1));
        } else if (a == "--record") {
            if (!value(o.Record)) return fail("--record needs a file");
        } else if (a == "--replay") {
            if (!value(o.Replay)) return fail("--replay needs a file");
        } else if (a == "--watch") {
            if (!value(o.Watch)) return fail("--watch needs a game's id");
        } else if (a == "--submit") {
            if (!value(o.Submit)) return fail("--submit needs a recording");
        } else if (a == "--top") {
            o.Top = true;
        } else if (a == "--since") {
            if (!value(o.TopSince) || (o.TopSince != "24h" && o.TopSince != "7d"))
                return fail("--since needs 24h or 7d");
        } else if (a == "--count") {
            if (!value(v) || !ParseNumber(v, 1, 100, n)) return fail("--count needs a whole number from 1 to 100");
            o.TopCount = static_cast<int>(n);
        } else if (a == "--scale") {
            // The assignment is part of the test: a name that yields no scaling leaves Scale empty
            // and fails.
            if (!value(v) || !(o.Scale = ScalingNamed(v))) return fail("--scale needs sharp, smooth or integer");
        } else if (a == "--settings") {
            if (!value(o.SettingsFile)) return fail("--settings needs a file");
        } else if (a == "--level") {
            if (!value(v) || !ParseNumber(v, 1, 40, n)) return fail("--level needs a level from 1 to 40");
            o.Level = static_cast<int>(n);
        } else {
            return fail("unknown option '" + Printable(a) + "' (try --help)");
        }
    }
    // Checked after the loop so that the order of options does not matter: "--frames 10
    // --headless" is as good as the reverse.
    if (!o.Headless) {
        if (o.Frames || o.Seed || !o.InputFile.empty() || !o.StateFile.empty() || !o.Screenshots.empty() || o.Level)
            return fail("--frames, --seed, --input, --state, --screenshot and --level need --headless");
    } else if (o.Windowed || o.Scale) {
        return fail("--windowed and --scale need a window; --headless has none");
    }
    // This also ties --draws to --headless, because --state has already been refused without it.
    if (o.Draws && o.StateFile.empty()) return fail("--draws needs --state");
    // Options that need --headless were refused above, so testing Headless covers them here.
    // Combinations with --top and --watch are caught by the checks below.
    if (!o.Submit.empty() && (o.Headless || o.Windowed || o.Scale || !o.Record.empty() || !o.Replay.empty()))
        return fail("--submit sends a recording and plays nothing: it takes only --settings and --data-dir");
    if ((!o.TopSince.empty() || o.TopCount) && !o.Top) return fail("--since and --count need --top");
    if (o.Top && (o.Headless || o.Windowed || o.Scale || !o.Record.empty() || !o.Replay.empty() || !o.Submit.empty()))
        return fail(
            "--top prints the hall's table and plays nothing: it takes only --since, --count, --settings and "
            "--data-dir");
    if (!o.Replay.empty() && o.Headless)
        return fail("--replay plays in a window; headless runs take the file with --input");
    if (!o.Watch.empty() && (o.Headless || !o.Replay.empty() || !o.Record.empty() || !o.Submit.empty()))
        return fail(
            "--watch plays a game of the hall in a window: not with --headless, --replay, --record or --submit");
    return r;
}

// Does not end the process: the caller returns the code. The message is passed as an argument, not
// as the format, so a percent sign in it prints as it is.
int ReportFailure(const std::string& message, int exitCode) {
    std::fprintf(stderr, "orvanta: %s\n", message.c_str());
    return exitCode;
}

}  // namespace orvanta
