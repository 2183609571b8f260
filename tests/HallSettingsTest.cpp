// The hall's two settings: what is taken, what is reported, and that a file without a hall is
// written exactly as before.

#include <gtest/gtest.h>

#include "app/Settings.h"

namespace orvanta::test {
namespace {

// Each case puts one hall line ahead of "music = off", so a single parse shows both what was taken
// and that reading went on. A refused value leaves its field empty and adds one problem, while a
// bare "hall =" is accepted as no hall. Names come back in capitals; the eleven letters of
// ELEVENCHARS and the digits of R2D2 are refused.
TEST(HallSettings, GoodValuesAreTakenAndBadOnesReportedWithoutStoppingTheRest) {
    const struct {
        const char* Line;
        const char* Hall;
        const char* Name;
        bool Bad;
    } cases[] = {
        {"hall = https://hall.example/orvanta", "https://hall.example/orvanta", "", false},
        {"hall = http://127.0.0.1:8000", "http://127.0.0.1:8000", "", false},
        {"hall =", "", "", false},
        {"hall = ftp://hall.example", "", "", true},
        {"hall = hall.example", "", "", true},
        {"hall = http://", "", "", true},
        {"hall = http:///path", "", "", true},
        {"hall = http://a b", "", "", true},
        {"hall_name = ember", "", "EMBER", false},
        {"hall_name = A\\]^_` Z", "", "A\\]^_` Z", false},
        {"hall_name = ELEVENCHARS", "", "", true},
        {"hall_name = R2D2", "", "", true},
    };
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        const Settings s = ParseSettings({c.Line, "music = off"}, problems);
        EXPECT_EQ(s.Hall, c.Hall) << c.Line;
        EXPECT_EQ(s.HallName, c.Name) << c.Line;
        EXPECT_EQ(problems.size(), c.Bad ? 1u : 0u) << c.Line;
        // The count check above does not end the test, so the emptiness test keeps problems[0]
        // from being read when nothing was reported.
        if (c.Bad && !problems.empty()) {
            EXPECT_EQ(problems[0].rfind("line 1: hall", 0), 0u) << problems[0];
        }
        EXPECT_FALSE(s.Music) << "the lines after a bad one still count";
    }
}

TEST(HallSettings, WrittenOnlyWhenSetAndReadBackTheSame) {
    const std::string plain = FormatSettings(Settings{});
    EXPECT_EQ(plain.find("hall"), std::string::npos) << "a file without a hall stays as it always was";

    Settings withHall;
    withHall.Hall = "https://hall.example";
    withHall.HallName = "EMBER";
    const std::string text = FormatSettings(withHall);
    EXPECT_EQ(text.rfind(plain, 0), 0u) << "the hall's lines come after every other";
    std::vector<std::string> lines, problems;
    // Splitting relies on the text ending in a newline: for "a=1\nb=2\n" at goes 0, 4, 8, and 8 is
    // the size, which ends the loop.
    for (std::size_t at = 0, end; at < text.size(); at = end + 1) {
        end = text.find('\n', at);
        lines.push_back(text.substr(at, end - at));
    }
    EXPECT_EQ(ParseSettings(lines, problems), withHall);
    EXPECT_TRUE(problems.empty());
}

}  // namespace
}  // namespace orvanta::test
