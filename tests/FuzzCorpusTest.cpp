// The fuzzers' seed corpora (fuzz/corpus/<reader>/), replayed through the same checks the
// libFuzzer targets run, so every build tests what fuzzing found worth keeping.

#include <gtest/gtest.h>

#include <filesystem>

#include "DataFileBytes.h"
#include "ReaderChecks.h"

namespace orvanta::fuzz {
namespace {

namespace fs = std::filesystem;

TEST(FuzzCorpora, EveryInputPassesItsReadersChecks) {
    const struct {
        const char* folder;
        std::string (*check)(std::string_view);
    } readers[] = {
        {"input-script", CheckInputScript},   {"line-splitter", CheckLineSplitter}, {"score-file", CheckScoreFile},
        {"settings-file", CheckSettingsFile}, {"tune-reader", CheckTuneReader},
    };
    for (const auto& reader : readers) {
        const fs::path folder = fs::path(ORVANTA_SOURCE_DIR) / "fuzz" / "corpus" / reader.folder;
        int inputs = 0;
        for (const auto& entry : fs::directory_iterator(folder)) {
            EXPECT_EQ(reader.check(test::ReadBytes(entry.path())), "") << entry.path();
            ++inputs;
        }
        EXPECT_GT(inputs, 0) << folder;
    }
}

}  // namespace
}  // namespace orvanta::fuzz
