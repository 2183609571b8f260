#pragma once
// Works inside a scratch copy of the game's folder while it lives, so that the data files the
// game reads and writes by their relative names are the copy's.

#include <filesystem>

#include "Harness.h"

namespace orvanta::test {

class InGameFolder {
public:
    InGameFolder() : previous_(std::filesystem::current_path()) { std::filesystem::current_path(dir_.Path()); }
    ~InGameFolder() { std::filesystem::current_path(previous_); }
    InGameFolder(const InGameFolder&) = delete;
    InGameFolder& operator=(const InGameFolder&) = delete;

    const DataDir& Dir() const { return dir_; }

private:
    DataDir dir_;
    std::filesystem::path previous_;
};

}  // namespace orvanta::test
