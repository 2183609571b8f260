// orvanta-hall: the shared hall of fame. Serves the API (and the site), verifies every
// submitted game by replaying it, and keeps the games in SQLite or PostgreSQL.

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>

#include <cstdio>
#include <filesystem>
#include <thread>

#include "hall/DbPassword.h"
#include "hall/HallLog.h"
#include "hall/HallOptions.h"
#include "hall/HallServer.h"
#include "hall/ScratchFolders.h"
#include "hall/Sql.h"
#include "hall/Store.h"
#include "hall/Verifier.h"
#include "kit/NdxSystem.h"
#include "kit/Printable.h"

namespace fs = std::filesystem;
using namespace orvanta;
using namespace orvanta::hall;

namespace {

// Prints the message to stderr and returns 2, which the callers pass on as the exit status.
int Fail(const std::string& message) {
    std::fprintf(stderr, "orvanta-hall: %s\n", Printable(message, 300).c_str());
    return 2;
}

// Hides or shows one game and ends without serving. Hide wins when both ids are given, and an
// unknown id gives status 2.
int Moderate(const HallOptions& o, const std::string& db) {
    const bool hide = !o.Hide.empty();
    const std::string& id = hide ? o.Hide : o.Unhide;
    Store store(db);
    if (!store.SetHidden(id, hide)) return Fail("no game " + id);
    std::printf("%s %s\n", id.c_str(), hide ? "hidden" : "shown again");
    return 0;
}

std::string TempFolder() {
    const char* tmp = std::getenv("TMPDIR");
    return tmp && *tmp ? tmp : "/tmp";
}

// Each connection is a file: as many as the administrator allows.
void RaiseOpenFileLimit() {
    rlimit files{};
    if (::getrlimit(RLIMIT_NOFILE, &files) != 0 || files.rlim_cur == files.rlim_max) return;
    files.rlim_cur = files.rlim_max;
    if (::setrlimit(RLIMIT_NOFILE, &files) != 0) Log("cannot raise the open-file limit to the hard limit");
}

}  // namespace

int main(int argc, char** argv) {
    const auto parsed = ParseHallCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    // The command line is readable by every user of the machine (ps, /proc/PID/cmdline).
    for (int i = 1; i < argc; ++i) WipePassword(argv[i]);
    if (!parsed.Error.empty()) {
        std::fputs(HallUsage(), stderr);
        std::string shown = parsed.Error;  // "unknown option --db=postgresql://..."
        WipePassword(shown.data());
        return Fail(shown);
    }
    HallOptions o = parsed.Opts;
    if (o.Help) {
        std::fputs(HallUsage(), stdout);
        return 0;
    }
    // libpq reads the password from the environment: the URL the hall keeps, and may show, has none.
    const SeparatedPassword password = SeparatePassword(o.Db);
    if (!password.Error.empty()) return Fail(password.Error);
    if (password.Password) ::setenv("PGPASSWORD", password.Password->c_str(), 1);
    o.Db = password.Url;
    // Paths are taken from the working folder.
    const std::string db = IsPostgresUrl(o.Db) ? o.Db : AbsolutePath(o.Db);
    const std::string site = o.Site.empty() ? std::string() : AbsolutePath(o.Site);
    if (!site.empty() && !fs::is_directory(site)) return Fail("no site folder " + o.Site);
    try {
        if (!o.Hide.empty() || !o.Unhide.empty()) return Moderate(o, db);

        const std::string data = o.DataDir.empty() ? FindDataFolder() : AbsolutePath(o.DataDir);
        std::error_code noFolder;
        if (data.empty() || !fs::is_directory(fs::path(data) / "images", noFolder))
            return Fail("no game data folder (images/ sounds/ music/ data/) at " + data);
        RaiseOpenFileLimit();
        if (o.Workers < 0) o.Workers = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));

        // SIGINT and SIGTERM are waited for by the main thread alone.
        sigset_t stopSignals;
        sigemptyset(&stopSignals);
        sigaddset(&stopSignals, SIGINT);
        sigaddset(&stopSignals, SIGTERM);
        pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
        signal(SIGPIPE, SIG_IGN);

        {
            Store store(db);  // makes or upgrades the schema before anything else runs
            store.ReleaseTaken();
        }
        const HallScratchFolder scratchFolder(TempFolder());  // removed when the hall ends
        const std::string& scratch = scratchFolder.Path();
        Metrics metrics;
        int status = 0;
        {
            Verifier verifier({db, data, scratch, o.Workers, o.BudgetSeconds}, metrics);
            HallServer server(o, db, site, verifier, metrics);
            std::string error;
            if (!server.Bind(error)) {
                status = Fail(error);
            } else {
                Log("serving on http://" + o.Listen + "/ with " + std::to_string(o.Workers) + " workers, database " +
                    (IsPostgresUrl(db) ? std::string("PostgreSQL") : db));
                server.Start();
                int signal = 0;
                sigwait(&stopSignals, &signal);
                Log(std::string("stopping on ") + (signal == SIGTERM ? "SIGTERM" : "SIGINT"));
                server.Stop();
            }
            verifier.Stop();
        }
        Log("stopped");
        return status;
    } catch (const DatabaseUnavailable& e) {
        return Fail(std::string(e.what()) + " (" + e.Detail + ")");
    } catch (const std::exception& e) {
        return Fail(e.what());
    }
}
