#pragma once
// orvanta-hall as the tests run it: a real process on a free port of 127.0.0.1, its log in a
// file, waited for by condition, never by a fixed sleep; and a throwaway PostgreSQL cluster.

#include <sys/types.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <httplib.h>

namespace orvanta::test {

int FreePort();

// Polls until the condition holds or the time is up; false then.
bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds most = std::chrono::seconds(120));

class HallProcess {
public:
    // Starts orvanta-hall with --listen 127.0.0.1:PORT, --db db and the arguments, and waits
    // until it answers.
    HallProcess(const std::string& db, const std::vector<std::string>& args, const std::filesystem::path& logFile);
    ~HallProcess();

    httplib::Client& Http() { return *client_; }
    int Port() const { return port_; }
    std::string Log() const;
    // Sends the signal and waits for the exit; the exit status (-1: killed by a signal).
    int Stop(int signal);

private:
    pid_t pid_ = -1;
    int port_ = 0;
    std::filesystem::path log_;
    std::unique_ptr<httplib::Client> client_;
};

// initdb and pg_ctl as the postgres user in a folder it owns, on a free port with the socket
// in that folder; removed again at the end. Available() is false where PostgreSQL is missing.
class PostgresCluster {
public:
    PostgresCluster();
    ~PostgresCluster();
    bool Available() const { return !url_.empty(); }
    const std::string& Url() const { return url_; }
    const std::string& Why() const { return why_; }
    // Empties the database between tests.
    void Reset();
    // Shuts the server down (fast: sessions are ended) and starts it again on the same port;
    // each returns once pg_ctl has seen it done.
    void Stop();
    void Start();

private:
    std::filesystem::path dir_;
    std::string bin_, url_, why_, startOptions_;
};

// Runs orvanta-hall once with these arguments (moderation); its exit status.
int RunHallCommand(const std::vector<std::string>& args);

}  // namespace orvanta::test
