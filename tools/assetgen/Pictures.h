#pragma once
// The picture writers, one per theme; each writes its files into the images folder.

#include <filesystem>

namespace assetgen {

void WriteFontPictures(const std::filesystem::path& images);
void WriteIntroPictures(const std::filesystem::path& images);
void WriteScreenPictures(const std::filesystem::path& images);
void WriteOtherGamesPicture(const std::filesystem::path& images);
void WriteMenuPictures(const std::filesystem::path& images);
void WriteTilePictures(const std::filesystem::path& images);
void WriteDragonPictures(const std::filesystem::path& images);
void WriteMonsterPictures(const std::filesystem::path& images);
void WriteItemPictures(const std::filesystem::path& images);
// The desktop icon: root/icon/orvanta.xpm and root/icon/hicolor/NxN/apps/orvanta.png.
void WriteIcon(const std::filesystem::path& root);

}  // namespace assetgen
