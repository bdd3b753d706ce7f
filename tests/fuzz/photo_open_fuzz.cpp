#include "FuzzedImageSize.h"
#include "PhotoOpening.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>
#include <unistd.h>

namespace
{
    // The first byte of the input picks the file's name ending, which decides
    // how the photo is read (TIFF by name, the Exif step for JPEG names).
    constexpr const char* endings[] = { ".jpg", ".JPEG", ".png", ".tif", ".TIFF", ".gif", "" };

    std::string folder()
    {
        return "/tmp/zp_photo_open_fuzz_" + std::to_string(getpid());
    }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The raw copy of every photo opened goes into this folder, not the user's.
    const std::string config = folder() + "/config";
    std::filesystem::create_directories(config);
    setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    return 0;
}

// The rest of the input, in a file, opened as the photo as the batch mode does:
// it opens with a full-size picture, a preview and a resolution, or fails
// leaving the open photo as it was; never a crash.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size < 1)
        return 0;
    const std::string path = folder() + "/photo" + endings[data[0] % std::size(endings)];
    FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr)
        return 0;
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);

    const bool tiffName = path.size() > 4 && (path.compare(path.size() - 4, 4, ".tif") == 0 ||
                                              path.compare(path.size() - 5, 5, ".TIFF") == 0);
    if (tiffName ? isSmallTiff(path) : isSmallImage(data + 1, size - 1))
    {
        static OpenedPhoto photo;
        const SxImageRgbaBytes* before = photo.originalImage.get();
        ImageFileStatus status = ImageFileStatus::unreadable;
        if (openPhoto(juce::File(path), photo, &status))
        {
            if (status != ImageFileStatus::read && status != ImageFileStatus::damaged)
                __builtin_trap();
            if (photo.originalImage->isEmpty() || photo.previewImage->isEmpty() || !(photo.imageResolutionX > 0.0f) ||
                !(photo.imageResolutionY > 0.0f))
                __builtin_trap();
            photo.rawCopy->finish();
        }
        else if (photo.originalImage.get() != before)
            __builtin_trap();
    }
    std::remove(path.c_str());
    return 0;
}
