#pragma once
// Entry points of the asset generator: each writes its files under root (the folder that
// holds images/, sounds/, music/ and data/). Every run writes the same bytes.

#include <filesystem>

namespace assetgen {

void WritePictures(const std::filesystem::path& root);
void WriteSounds(const std::filesystem::path& root);
void WriteMusic(const std::filesystem::path& root);
// help.dat always; pass.txt and scores.sco only where they do not exist yet.
void WriteDataFiles(const std::filesystem::path& root);

}  // namespace assetgen
