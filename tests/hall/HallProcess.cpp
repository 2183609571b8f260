/*
 * Forks and execs the hall as a child process, with its output going to a log file, and drives a
 * throwaway database server through shell commands. A hall is ready once its HTTP port answers,
 * which is polled while also checking that the child still lives. Its process id is the state that
 * start, stop and destructor share: -1 means there is nothing left to signal or reap. The database
 * side sets its URL last, so a non-empty URL means the server was started.
 */
#include "HallProcess.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <pwd.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <stdexcept>
#include <thread>

#include "../Harness.h"

namespace orvanta::test {

namespace fs = std::filesystem;

int FreePort() {
    // sin_port stays 0, so bind lets the kernel pick an unused port and getsockname reads back
    // which one.
    const int s = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (::bind(s, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::getsockname(s, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        throw std::runtime_error("no free port");
    ::close(s);
    return ntohs(address.sin_port);
}

bool WaitFor(const std::function<bool()>& condition, std::chrono::seconds most) {
    const auto until = std::chrono::steady_clock::now() + most;
    // The condition is tested before the clock, so it runs at least once even with a zero limit.
    // An exception it throws ends the wait and reaches the caller.
    while (!condition()) {
        if (std::chrono::steady_clock::now() > until) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

namespace {

// scratch, when given, is the hall's TMPDIR: the replays' folders of a hall that is killed stay
// in the test's own folder and go with it.
pid_t Spawn(const std::vector<std::string>& args, const fs::path& logFile, const fs::path& scratch = {}) {
    const pid_t pid = ::fork();
    if (pid < 0) throw std::runtime_error("fork failed");
    if (pid == 0) {
        // Append mode keeps earlier output when a second process is given the same log file.
        const int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
        ::dup2(log, 1);
        ::dup2(log, 2);
        if (!scratch.empty()) ::setenv("TMPDIR", scratch.c_str(), 1);
        std::vector<char*> argv;
        for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        // execv needs the null at the end of the list; the pointers before it borrow the strings
        // in args.
        argv.push_back(nullptr);
        ::execv(argv[0], argv.data());
        ::_exit(127);
    }
    return pid;
}

}  // namespace

HallProcess::HallProcess(const std::string& db, const std::vector<std::string>& args, const fs::path& logFile)
    : port_(FreePort()), log_(logFile) {
    std::vector<std::string> command{HALL_BINARY,  "--listen",         "127.0.0.1:" + std::to_string(port_), "--db", db,
                                     "--data-dir", BuildDir().string()};
    // The caller's arguments follow the fixed ones.
    command.insert(command.end(), args.begin(), args.end());
    pid_ = Spawn(command, logFile, logFile.parent_path());
    client_ = std::make_unique<httplib::Client>("127.0.0.1", port_);
    client_->set_read_timeout(30);
    const bool up = WaitFor(
        [&] {
            int status = 0;
            if (::waitpid(pid_, &status, WNOHANG) == pid_) {
                // waitpid has already reaped the child, so its id must not be signalled or waited
                // for again.
                pid_ = -1;
                throw std::runtime_error("orvanta-hall ended at start:\n" + Log());
            }
            // Any HTTP answer counts as up, whatever its status; only a failed request keeps the
            // wait going.
            return static_cast<bool>(client_->Get("/api/top"));
        },
        std::chrono::seconds(60));
    if (!up) throw std::runtime_error("orvanta-hall did not answer:\n" + Log());
}

HallProcess::~HallProcess() {
    if (pid_ > 0) Stop(SIGKILL);
}

std::string HallProcess::Log() const {
    std::ifstream in(log_);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

int HallProcess::Stop(int signal) {
    // Besides making a second call harmless, this keeps -1 away from kill, which would signal
    // every process it may reach.
    if (pid_ <= 0) return -1;
    ::kill(pid_, signal);
    int status = 0;
    ::waitpid(pid_, &status, 0);
    pid_ = -1;
    // An exit code exists only after a normal exit: exit(0) on SIGTERM gives 0, death by SIGKILL
    // gives -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// Adds no options of its own and discards the output; 127 can mean that the binary could not be
// executed.
int RunHallCommand(const std::vector<std::string>& args) {
    std::vector<std::string> command{HALL_BINARY};
    command.insert(command.end(), args.begin(), args.end());
    const pid_t pid = Spawn(command, "/dev/null");
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

namespace {

// Returns the raw wait status, not the exit code, so callers compare it only with 0.
int Run(const std::string& command) { return std::system(command.c_str()); }

std::string PostgresBin() {
    std::error_code ec;
    // With the error code, a missing folder yields an empty loop instead of an exception.
    for (const auto& entry : fs::directory_iterator("/usr/lib/postgresql", ec))
        if (fs::exists(entry.path() / "bin" / "pg_ctl")) return (entry.path() / "bin").string();
    return {};
}

}  // namespace

PostgresCluster::PostgresCluster() {
    bin_ = PostgresBin();
    passwd* postgres = ::getpwnam("postgres");
    if (bin_.empty() || !postgres) {
        why_ = "PostgreSQL is not installed";
        return;
    }
    if (::geteuid() != 0) {
        why_ = "starting a PostgreSQL cluster as the postgres user needs root";
        return;
    }
    std::string pattern = (fs::temp_directory_path() / "orvanta-pg-XXXXXX").string();
    if (!::mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
    dir_ = pattern;
    // mkdtemp leaves the folder open to its creator alone, here root, while initdb and the server
    // run as postgres and must write in it.
    if (::chown(dir_.c_str(), postgres->pw_uid, postgres->pw_gid) != 0) throw std::runtime_error("chown failed");
    const int port = FreePort();
    const std::string as = "runuser -u postgres -- ";
    const std::string data = (dir_ / "data").string();
    if (Run(as + bin_ + "/initdb -A trust -U postgres -D " + data + " >" + (dir_ / "initdb.log").string() + " 2>&1") !=
        0)
        throw std::runtime_error("initdb failed");
    // With no TCP address to listen on, the port only tells the socket file in this folder apart.
    // Port 5433, say, gives a URL ending in port=5433&user=postgres, with the folder as its host.
    startOptions_ = "-p " + std::to_string(port) + " -k " + dir_.string() + " -c listen_addresses=''";
    Start();
    url_ = "postgresql:///postgres?host=" + dir_.string() + "&port=" + std::to_string(port) + "&user=postgres";
}

PostgresCluster::~PostgresCluster() {
    // Empty when the constructor gave up before making a folder, so there is nothing to stop or
    // remove.
    if (dir_.empty()) return;
    if (!url_.empty())
        Run("runuser -u postgres -- " + bin_ + "/pg_ctl -D " + (dir_ / "data").string() +
            " -m immediate -w stop >/dev/null 2>&1");
    std::error_code ec;
    fs::remove_all(dir_, ec);
}

// Reuses the stored options, so the URL handed out earlier still holds after a stop and a start.
void PostgresCluster::Start() {
    if (Run("runuser -u postgres -- " + bin_ + "/pg_ctl -D " + (dir_ / "data").string() + " -o \"" + startOptions_ +
            "\" -l " + (dir_ / "server.log").string() + " -w -t 60 start >/dev/null") != 0)
        throw std::runtime_error("pg_ctl start failed");
}

void PostgresCluster::Stop() {
    if (Run("runuser -u postgres -- " + bin_ + "/pg_ctl -D " + (dir_ / "data").string() +
            " -m fast -w -t 60 stop >/dev/null") != 0)
        throw std::runtime_error("pg_ctl stop failed");
}

void PostgresCluster::Reset() {
    // The single quotes stop the shell from treating each & in the URL as the end of a command. IF
    // EXISTS lets this run on a database without these tables.
    Run("runuser -u postgres -- " + bin_ + "/psql -q -d '" + url_ +
        "' -c 'DROP TABLE IF EXISTS games; DROP TABLE IF EXISTS hall_schema' >/dev/null 2>&1");
}

}  // namespace orvanta::test
