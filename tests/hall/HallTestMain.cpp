// The hall's tests run the game's core in this process with a scratch copy of the data folder
// as the current folder, as orvanta-hall runs it in the game's data folder.

#include <gtest/gtest.h>

#include <memory>

#include "../Harness.h"
#include "kit/NdxSystem.h"

namespace {

class InDataFolder : public ::testing::Environment {
public:
    void SetUp() override {
        dir_ = std::make_unique<orvanta::test::DataDir>();
        ASSERT_TRUE(orvanta::ChangeFolder(dir_->Path().string()));
    }
    void TearDown() override { dir_.reset(); }

private:
    std::unique_ptr<orvanta::test::DataDir> dir_;
};

}  // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new InDataFolder);
    return RUN_ALL_TESTS();
}
