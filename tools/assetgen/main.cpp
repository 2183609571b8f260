/*
 * Creates the output folders first, then runs the four generators on the same root; without
 * exactly one argument it prints the usage and returns 2.
 */
#include <cstdio>
#include <filesystem>

#include "Generators.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: assetgen OUTPUT_DIR\n");
        return 2;
    }
    const std::filesystem::path root = argv[1];
    for (const char* dir : {"images", "sounds", "music", "data"}) std::filesystem::create_directories(root / dir);
    assetgen::WritePictures(root);
    assetgen::WriteSounds(root);
    assetgen::WriteMusic(root);
    assetgen::WriteDataFiles(root);
    return 0;
}
