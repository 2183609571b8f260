// The game tells its version: the project's one version number, which the package carries too.

#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "Harness.h"

namespace orvanta::test {
namespace {

struct Output {
    int ExitCode = -1;
    std::string Stdout;
};

Output RunBinary(const std::string& args) {
    Output out;
    FILE* pipe = popen((GameBinary() + " " + args + " 2>/dev/null").c_str(), "r");
    if (!pipe) return out;
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, pipe)) out.Stdout += buffer;
    out.ExitCode = WEXITSTATUS(pclose(pipe));
    return out;
}

TEST(Version, PrintsTheProjectVersionAndStops) {
    const Output version = RunBinary("--version");
    EXPECT_EQ(version.ExitCode, 0);
    EXPECT_EQ(version.Stdout, "orvanta " ORVANTA_VERSION "\n");
    // The usage text names the option.
    const Output help = RunBinary("--help");
    EXPECT_EQ(help.ExitCode, 0);
    EXPECT_NE(help.Stdout.find("--version"), std::string::npos) << help.Stdout;
    // Like every option, it is checked with the rest of the line.
    EXPECT_EQ(RunBinary("--version --frames 5").ExitCode, 2);
}

}  // namespace
}  // namespace orvanta::test
