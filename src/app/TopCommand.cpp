/*
 * Fetches the hall's table of best games and prints it on stdout as aligned columns. The hall's
 * address comes from the settings file, so that file is settled first, then one request is made,
 * and its result picks between an error, a refusal and the table.
 */
#include "app/TopCommand.h"

#include <cstdio>

#include "app/CommandLine.h"
#include "app/DataFolder.h"
#include "app/HallClient.h"
#include "app/Settings.h"
#include "game/GameFiles.h"
#include "kit/Printable.h"

namespace orvanta {

namespace {

const char* TableTitle(const std::string& since) {
    // Any other value, an empty one too, is titled as all time.
    if (since == "24h") return "today (the last 24 hours)";
    if (since == "7d") return "this week (the last 7 days)";
    return "all time";
}

}  // namespace

int PrintTop(const Options& o) {
    std::string settingsFile = o.SettingsFile, error;
    GameFiles files;
    // A settings file named in the options skips the search for the game's files, so the table can
    // be shown without them; otherwise the search also fills in settingsFile.
    if (settingsFile.empty() && !FindGameFiles(o, files, error, &settingsFile)) return ReportFailure(error);
    const RememberedSettings settings(settingsFile);
    const std::string& address = settings.Saved().Hall;
    if (address.empty())
        return ReportFailure("no hall is set: add \"hall = URL\" to the settings file " + Printable(settingsFile, 200));
    const HallTable table = HallClient(address).Top(o.TopSince, o.TopCount.value_or(20));
    if (table.Result == HallTable::Kind::Unreachable) return ReportFailure(table.Error);
    if (table.Result == HallTable::Kind::Refused) {
        std::printf("refused: %s\n", Printable(table.Error, 400).c_str());
        return 1;
    }
    std::printf("The hall of fame, %s\n", TableTitle(o.TopSince));
    // An empty table is still a success: the title stands above this line and the exit code is 0.
    if (table.Games.empty()) {
        std::printf("No verified games yet.\n");
        return 0;
    }
    // These widths repeat those of the row format below; change both together or the columns drift
    // apart.
    std::printf("%4s  %-10s  %10s  %5s  %s\n", "RANK", "NAME", "SCORE", "LEVEL", "ID");
    // Names and ids are the hall's words: shown only as printable text.
    for (const auto& g : table.Games)
        std::printf("%4lld  %-10s  %10lld  %5lld  %s\n", static_cast<long long>(g.Rank), Printable(g.Name, 10).c_str(),
                    static_cast<long long>(g.Score), static_cast<long long>(g.Level), Printable(g.Id, 64).c_str());
    return 0;
}

}  // namespace orvanta
