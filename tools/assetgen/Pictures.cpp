/*
 * Creates the images folder first, then runs the picture writers on it one by one; the icon writer
 * gets the root instead, as its files go under root/icon.
 */
#include "Pictures.h"
#include "Generators.h"

namespace assetgen {

void WritePictures(const std::filesystem::path& root) {
    const std::filesystem::path images = root / "images";
    std::filesystem::create_directories(images);
    WriteFontPictures(images);
    WriteIntroPictures(images);
    WriteScreenPictures(images);
    WriteOtherGamesPicture(images);
    WriteMenuPictures(images);
    WriteTilePictures(images);
    WriteDragonPictures(images);
    WriteMonsterPictures(images);
    WriteItemPictures(images);
    WriteIcon(root);
}

}  // namespace assetgen
