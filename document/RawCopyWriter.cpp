#include "RawCopyWriter.h"

#include "Folders.h"
#include "PhotoOpening.h"

#include <filesystem>
#include <functional>
#include <string_view>
#include <system_error>

namespace
{
    // A hash of the picture's pixels: a copy of another photo of the same
    // size, or of this one altered, gives another value.
    size_t fingerprintOf(const SxImageRgbaBytes& picture)
    {
        const size_t bytes = picture.data != nullptr ? picture.rowBytes() * static_cast<size_t>(picture.height) : 0;
        return std::hash<std::string_view>()(std::string_view(reinterpret_cast<const char*>(picture.data), bytes));
    }
} // namespace

RawCopyWriter::RawCopyWriter(SxRef<SxImageRgbaBytes> photo) : image(std::move(photo))
{
    // Without a thread to spare, the copy is written before the photo opens.
    try
    {
        thread = std::thread([this] { write(); });
    }
    catch (const std::system_error&)
    {
        write();
    }
}

RawCopyWriter::~RawCopyWriter()
{
    finish();
}

bool RawCopyWriter::finish()
{
    if (thread.joinable())
        thread.join();
    return written;
}

juce::String RawCopyWriter::failure()
{
    finish();
    return failureReason;
}

bool RawCopyWriter::isWhatItWrote(const SxImageRgbaBytes& readBack)
{
    return finish() && readBack.width == image->width && readBack.height == image->height &&
           fingerprintOf(readBack) == writtenFingerprint;
}

void RawCopyWriter::write()
{
    std::error_code error;
    std::filesystem::create_directories(platform::productFolder(), error);
    if (error)
        failureReason = error.message();
    else
        written = image->writeRawFile(rawCopyFileName, &failureReason);
    if (written)
        writtenFingerprint = fingerprintOf(*image);
}
