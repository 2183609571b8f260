#pragma once
// Decoded picture files kept in memory for a process that loads the same ones again and again
// (the hall replays every game from its own start-up). Off unless asked for: a game loads each
// picture once and needs no second copy.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "kit/BitmapFile.h"

namespace orvanta {

// From now on, pictures decoded in this process are kept (true) or no more (false).
void KeepDecodedPictures(bool keep);

// What a file was when it was read: a picture replaced since is read again.
struct FileStamp {
    std::uintmax_t Size = 0;
    std::filesystem::file_time_type Time;
    bool operator==(const FileStamp&) const = default;
};

struct PictureLookUp {
    std::shared_ptr<const DecodedBitmap> Picture;  // kept and the file unchanged: this
    std::optional<FileStamp> Stamp;                // keeping on: the file as it is now, to keep it under
};

PictureLookUp LookUpPicture(const std::string& path);
// Keeps the picture decoded from the file at path as it was when looked up.
void KeepPicture(const std::string& path, const FileStamp& stamp, const DecodedBitmap& picture);

}  // namespace orvanta
