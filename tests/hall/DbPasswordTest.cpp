// The database password: taken from libpq's environment (PGPASSWORD, PGPASSFILE) with a URL that
// holds none; one written into the URL anyway leaves the command line and every log line. And
// the open-file limit the hall raises at start.

#include "hall/DbPassword.h"

#include <sys/resource.h>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "HallApiFixture.h"
#include "HallProcess.h"

namespace orvanta::test {
namespace {

using hall::SeparatePassword;
using hall::WipePassword;

struct UrlCase {
    std::string url;
    std::string withoutPassword;
    std::optional<std::string> password;
    std::string wiped;
};

TEST(DbPassword, ComesOutOfTheUrlAndOffTheCommandLine) {
    const std::vector<UrlCase> cases = {
        {"postgresql://hall@db.example/hall", "postgresql://hall@db.example/hall", std::nullopt,
         "postgresql://hall@db.example/hall"},
        {"postgresql://hall:pw@db.example:5433/hall", "postgresql://hall@db.example:5433/hall", "pw",
         "postgresql://hall:**@db.example:5433/hall"},
        {"postgres://hall:p%40ss%2Fw%3Ad@[::1]/hall", "postgres://hall@[::1]/hall", "p@ss/w:d",
         "postgres://hall:**************@[::1]/hall"},
        {"postgresql://hall:@db/hall", "postgresql://hall@db/hall", "", "postgresql://hall:@db/hall"},
        // No user part: a ':' is the port's, an '@' past the first '/' is not the user's.
        {"postgresql://db.example:5432/hall", "postgresql://db.example:5432/hall", std::nullopt,
         "postgresql://db.example:5432/hall"},
        {"postgresql://db/ha:ll@x", "postgresql://db/ha:ll@x", std::nullopt, "postgresql://db/ha:ll@x"},
        // password= parameters, first, in the middle, last, twice (libpq takes the last).
        {"postgresql:///hall?password=a1&host=/run", "postgresql:///hall?host=/run", "a1",
         "postgresql:///hall?password=**&host=/run"},
        {"postgresql:///hall?host=/run&password=a1&port=5", "postgresql:///hall?host=/run&port=5", "a1",
         "postgresql:///hall?host=/run&password=**&port=5"},
        {"postgresql:///hall?password=a1", "postgresql:///hall", "a1", "postgresql:///hall?password=**"},
        {"postgresql://u:one@h/db?sslmode=require&password=two", "postgresql://u@h/db?sslmode=require", "two",
         "postgresql://u:***@h/db?sslmode=require&password=***"},
        {"postgresql:///db?password=a&password=b", "postgresql:///db", "b", "postgresql:///db?password=*&password=*"},
        {"postgresql:///db?passwords=a", "postgresql:///db?passwords=a", std::nullopt, "postgresql:///db?passwords=a"},
        // Not a URL of PostgreSQL: an SQLite file's name stays whatever it holds.
        {"user:pw@host.db", "user:pw@host.db", std::nullopt, "user:pw@host.db"},
    };
    for (const auto& c : cases) {
        const auto separated = SeparatePassword(c.url);
        EXPECT_EQ(separated.Url, c.withoutPassword) << c.url;
        EXPECT_EQ(separated.Password, c.password) << c.url;
        EXPECT_EQ(separated.Error, "") << c.url;
        std::string argument = c.url;
        WipePassword(argument.data());
        EXPECT_EQ(argument, c.wiped) << c.url;
    }
    std::string option = "--db=postgresql://u:secret@h/db";  // a mistyped option quoted in its error
    WipePassword(option.data());
    EXPECT_EQ(option, "--db=postgresql://u:******@h/db");
    for (const char* bad : {"postgresql://u:se%zzcret@h/db", "postgresql://u:secret%4@h/db",
                            "postgresql://u:se%00cret@h/db", "postgresql:///db?password=secret%"}) {
        const auto separated = SeparatePassword(bad);
        EXPECT_NE(separated.Error, "") << bad;
        EXPECT_EQ(separated.Error.find("secret"), std::string::npos) << separated.Error;
        EXPECT_EQ(separated.Error.find("cret"), std::string::npos) << separated.Error;
    }
}

// Sets an environment variable for the halls a test starts, and puts the old value back.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const std::optional<std::string>& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value)
            ::setenv(name, value->c_str(), 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnv() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The hall serving on this port: found by its program and its --listen, not by its pid.
fs::path ProcOfHall(int port) {
    const std::string listen = std::string("--listen") + '\0' + "127.0.0.1:" + std::to_string(port) + '\0';
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator("/proc", ec)) {
        if (fs::read_symlink(entry.path() / "exe", ec) != fs::path(HALL_BINARY)) continue;
        if (ReadAll(entry.path() / "cmdline").find(listen) != std::string::npos) return entry.path();
    }
    return {};
}

constexpr const char* Role = "orvanta_pw";
constexpr const char* Secret = "Tw1ggy-s3cret";

// A role with a password, allowed in over the cluster's socket only with it, and a database of its own.
class HallDbPassword : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!Cluster().Available()) return;
        Psql("DROP DATABASE IF EXISTS hall_pw");
        Psql(std::string("DROP ROLE IF EXISTS ") + Role);
        Psql(std::string("CREATE ROLE ") + Role + " LOGIN PASSWORD '" + Secret + "'");
        Psql(std::string("CREATE DATABASE hall_pw OWNER ") + Role);
        const std::string hba = Query("SHOW hba_file");
        const std::string rules = ReadAll(hba);
        const std::string rule = std::string("local all ") + Role + " scram-sha-256\n";
        if (rules.find(rule) == std::string::npos) std::ofstream(hba, std::ios::trunc) << rule << rules;
        Query("SELECT pg_reload_conf()");
        // The reload is the server's own business: wait until a login without the password fails.
        reloaded_ = WaitFor([] { return !Connects(std::nullopt); }, std::chrono::seconds(30));
    }

    void SetUp() override {
        if (!Cluster().Available()) GTEST_SKIP() << Cluster().Why();
        ASSERT_TRUE(reloaded_) << "the cluster never asked for " << Role << "'s password";
        std::string pattern = (fs::temp_directory_path() / "orvanta-hall-pw-XXXXXX").string();
        ASSERT_TRUE(::mkdtemp(pattern.data()));
        dir_ = pattern;
    }
    void TearDown() override {
        std::error_code ec;
        if (!dir_.empty()) fs::remove_all(dir_, ec);
    }

    // postgresql://USER[:PASSWORD]@HOST:PORT/hall_pw with the cluster's socket folder as HOST.
    static std::string Url(const std::string& password = "") {
        const std::string url = Cluster().Url();
        std::string host = Param(url, "host"), encoded;
        for (char c : host) encoded += c == '/' ? std::string("%2F") : std::string(1, c);
        return std::string("postgresql://") + Role + (password.empty() ? "" : ":" + password) + "@" + encoded + ":" +
               Param(url, "port") + "/hall_pw";
    }

    static std::string Param(const std::string& url, const std::string& name) {
        const auto at = url.find(name + "=");
        const auto end = url.find('&', at);
        return url.substr(at + name.size() + 1,
                          end == std::string::npos ? std::string::npos : end - at - name.size() - 1);
    }

    static void Psql(const std::string& sql) {
        const std::string command =
            "runuser -u postgres -- env PGOPTIONS='-c client_min_messages=warning' psql -X -q -v ON_ERROR_STOP=1 -d '" +
            Cluster().Url() + "' -c \"" + sql + "\" >/dev/null";
        ASSERT_EQ(std::system(command.c_str()), 0) << sql;
    }
    static std::string Query(const std::string& sql) {
        const std::string command =
            "runuser -u postgres -- psql -X -tA -d '" + Cluster().Url() + "' -c \"" + sql + "\"";
        std::string out;
        if (FILE* pipe = ::popen(command.c_str(), "r")) {
            char buffer[512];
            while (std::fgets(buffer, sizeof buffer, pipe)) out += buffer;
            ::pclose(pipe);
        }
        while (!out.empty() && out.back() == '\n') out.pop_back();
        return out;
    }
    static bool Connects(const std::optional<std::string>& password) {
        const std::string command = std::string("env -u PGPASSFILE ") +
                                    (password ? "PGPASSWORD=" + *password : std::string("-u PGPASSWORD")) +
                                    " psql -X -w -q -d '" + Url() + "' -c 'SELECT 1' >/dev/null 2>&1";
        return std::system(command.c_str()) == 0;
    }

    // Starts a hall on the URL; its log, after the hall has stopped. ok: whether it served.
    std::string Run(const std::string& url, bool& ok, const std::function<void(HallProcess&)>& whileUp = {}) {
        const fs::path log = dir_ / ("hall" + std::to_string(runs_++) + ".log");
        try {
            HallProcess hall(url, {"--workers", "1"}, log);
            const auto top = hall.Http().Get("/api/top");
            ok = top && top->status == 200;
            if (whileUp) whileUp(hall);
            EXPECT_EQ(hall.Stop(SIGTERM), 0);
        } catch (const std::exception& e) {
            ok = false;
        }
        return ReadAll(log);
    }

    static inline bool reloaded_ = false;
    fs::path dir_;
    int runs_ = 0;
};

TEST_F(HallDbPassword, AUrlWithoutPasswordUsesPgpasswordOrPgpassfile) {
    ASSERT_TRUE(Connects(Secret)) << "the role cannot log in with its password";
    const fs::path passFile = dir_ / "pgpass";
    std::ofstream(passFile) << "*:*:*:" << Role << ":" << Secret << "\n";
    fs::permissions(passFile, fs::perms::owner_read | fs::perms::owner_write);
    struct Case {
        const char* what;
        std::optional<std::string> password, passFile;
        bool serves;
    };
    const std::vector<Case> cases = {
        {"PGPASSWORD", Secret, std::nullopt, true},
        {"PGPASSFILE", std::nullopt, passFile.string(), true},
        {"no password at all", std::nullopt, std::nullopt, false},
        {"a wrong PGPASSWORD", std::string("not-") + Secret, std::nullopt, false},
    };
    for (const auto& c : cases) {
        const ScopedEnv password("PGPASSWORD", c.password), file("PGPASSFILE", c.passFile);
        bool ok = false;
        const std::string log = Run(Url(), ok);
        EXPECT_EQ(ok, c.serves) << c.what << ":\n" << log;
        EXPECT_EQ(log.find(Secret), std::string::npos) << c.what << ":\n" << log;
    }
}

TEST_F(HallDbPassword, APasswordInTheUrlLeavesTheCommandLineAndTheLog) {
    const ScopedEnv password("PGPASSWORD", std::nullopt), file("PGPASSFILE", std::nullopt);
    bool ok = false;
    std::string cmdline;
    // "-" written as %2D: the hall decodes what it hands to libpq.
    const std::string secretInUrl = std::string(Secret).replace(std::string(Secret).find('-'), 1, "%2D");
    const std::string log = Run(Url(secretInUrl), ok, [&](HallProcess& hall) {
        const fs::path proc = ProcOfHall(hall.Port());
        ASSERT_FALSE(proc.empty()) << "the hall's process was not found";
        cmdline = ReadAll(proc / "cmdline");
        std::replace(cmdline.begin(), cmdline.end(), '\0', ' ');
    });
    EXPECT_TRUE(ok) << log;
    EXPECT_NE(cmdline.find(Url(std::string(secretInUrl.size(), '*'))), std::string::npos) << cmdline;
    EXPECT_EQ(cmdline.find("s3cret"), std::string::npos) << cmdline;
    EXPECT_EQ(log.find("s3cret"), std::string::npos) << log;

    // A wrong password, and one libpq would quote back in its complaint, are never shown either.
    for (const std::string& wrong : {std::string("Wr0ng-s3cret"), std::string("Bad%zzs3cret")}) {
        const std::string failed = Run(Url(wrong), ok);
        EXPECT_FALSE(ok) << wrong;
        EXPECT_NE(failed.find("orvanta-hall: "), std::string::npos) << failed;
        EXPECT_EQ(failed.find("s3cret"), std::string::npos) << failed;
    }
}

TEST(HallOpenFiles, TheSoftLimitIsRaisedToTheHardOne) {
    std::string pattern = (fs::temp_directory_path() / "orvanta-hall-files-XXXXXX").string();
    ASSERT_TRUE(::mkdtemp(pattern.data()));
    const fs::path dir = pattern;
    rlimit mine{};
    ASSERT_EQ(::getrlimit(RLIMIT_NOFILE, &mine), 0);
    if (mine.rlim_max <= 256) GTEST_SKIP() << "the hard limit is " << mine.rlim_max;
    std::string limits;
    {
        // The hall inherits a low soft limit from this process, put back at once.
        rlimit low = mine;
        low.rlim_cur = 256;
        ASSERT_EQ(::setrlimit(RLIMIT_NOFILE, &low), 0);
        std::unique_ptr<HallProcess> hall;
        try {
            hall = std::make_unique<HallProcess>((dir / "hall.db").string(), std::vector<std::string>{"--workers", "0"},
                                                 dir / "hall.log");
        } catch (...) {
        }
        ::setrlimit(RLIMIT_NOFILE, &mine);
        ASSERT_TRUE(hall) << ReadAll(dir / "hall.log");
        limits = ReadAll(ProcOfHall(hall->Port()) / "limits");
    }
    const std::string hard = mine.rlim_max == RLIM_INFINITY ? "unlimited" : std::to_string(mine.rlim_max);
    std::istringstream lines(limits);
    std::string line, files;
    while (std::getline(lines, line))
        if (line.rfind("Max open files", 0) == 0) files = line;
    std::istringstream words(files.substr(std::string("Max open files").size()));
    std::string soft, max;
    words >> soft >> max;
    EXPECT_EQ(soft, hard) << files;
    EXPECT_EQ(max, hard) << files;
    std::error_code ec;
    fs::remove_all(dir, ec);
}

}  // namespace
}  // namespace orvanta::test
