/*
 * Keeps decoded pictures in one store for the whole process, by path. LookUpPicture hands back a
 * picture only while the file's size and write time match those it was kept under; otherwise the
 * stamp it returns is what KeepPicture needs to store a fresh one.
 */
#include "kit/KeptPictures.h"

#include <atomic>
#include <filesystem>
#include <map>
#include <mutex>

namespace orvanta {

namespace {

namespace fs = std::filesystem;

std::optional<FileStamp> StampOf(const std::string& path) {
    std::error_code sizeError, timeError;
    FileStamp stamp{fs::file_size(path, sizeError), fs::last_write_time(path, timeError)};
    if (sizeError || timeError) return std::nullopt;
    return stamp;
}

struct Kept {
    FileStamp When;
    std::shared_ptr<const DecodedBitmap> Picture;
};

struct PictureStore {
    std::atomic<bool> On{false};
    std::mutex Mutex;
    std::map<std::string, Kept> Pictures;
};

PictureStore& Keeper() {
    static PictureStore store;
    return store;
}

}  // namespace

void KeepDecodedPictures(bool keep) {
    PictureStore& store = Keeper();
    store.On = keep;
    if (keep) return;
    std::lock_guard lock(store.Mutex);
    store.Pictures.clear();
}

PictureLookUp LookUpPicture(const std::string& path) {
    PictureStore& store = Keeper();
    if (!store.On) return {};
    PictureLookUp look{nullptr, StampOf(path)};
    if (!look.Stamp) return look;
    std::lock_guard lock(store.Mutex);
    const auto found = store.Pictures.find(path);
    // A stale picture is not handed out, but stays in the map until KeepPicture replaces it or
    // keeping is turned off.
    if (found != store.Pictures.end() && found->second.When == *look.Stamp) look.Picture = found->second.Picture;
    return look;
}

void KeepPicture(const std::string& path, const FileStamp& stamp, const DecodedBitmap& picture) {
    PictureStore& store = Keeper();
    if (!store.On) return;
    // The picture is copied before the lock is taken, so a large one does not hold up other
    // threads' look-ups.
    auto kept = std::make_shared<const DecodedBitmap>(picture);
    std::lock_guard lock(store.Mutex);
    store.Pictures[path] = {stamp, std::move(kept)};
}

}  // namespace orvanta
