// An error that escapes the program's entry: shown on stderr and to the player after the
// game's music and window have been closed, and the run ends with exit code 3.

#include <gtest/gtest.h>

#include <algorithm>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/EscapedError.h"

namespace orvanta {
namespace {

// Stands for the game's music and window: closed when the body is left.
struct Closed {
    std::vector<std::string>& Log;
    ~Closed() { Log.push_back("closed"); }
};

struct Thrown {
    const char* Name;
    void (*Throw)();
    const char* Says;
};

TEST(EscapedError, IsShownAfterTheGameClosedAndEndsTheRunWithCode3) {
    const Thrown cases[] = {
        {"a standard exception", [] { throw std::runtime_error("disk on fire"); }, "disk on fire"},
        {"out of memory", [] { throw std::bad_alloc(); }, "bad_alloc"},
        {"anything else", [] { throw 42; }, "an unknown error"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> log;
        ::testing::internal::CaptureStderr();
        const int code = RunShowingEscapedErrors(
            [&]() -> int {
                Closed game{log};
                c.Throw();
                return 0;
            },
            [&](const std::string& message) { log.push_back("shown: " + message); });
        const std::string err = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(code, 3) << c.Name;
        ASSERT_EQ(log.size(), 2u) << c.Name;
        EXPECT_EQ(log[0], "closed") << c.Name;
        EXPECT_EQ(log[1].rfind("shown: Orvanta stopped after an unexpected error: ", 0), 0u) << log[1];
        EXPECT_NE(log[1].find(c.Says), std::string::npos) << log[1];
        EXPECT_EQ(err.rfind("orvanta: stopped after an unexpected error: ", 0), 0u) << err;
        EXPECT_NE(err.find(c.Says), std::string::npos) << err;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    }
}

TEST(EscapedError, ARunWithoutOneKeepsItsCodeAndShowsNothing) {
    bool shown = false;
    ::testing::internal::CaptureStderr();
    EXPECT_EQ(RunShowingEscapedErrors([] { return 2; }, [&](const std::string&) { shown = true; }), 2);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(shown);
}

}  // namespace
}  // namespace orvanta
