#include "RawCopyWriter.h"

#include "Folders.h"
#include "PhotoOpening.h"

#include <filesystem>
#include <system_error>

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

void RawCopyWriter::write()
{
    std::error_code error;
    std::filesystem::create_directories(platform::productFolder(), error);
    written = !error && image->writeRawFile(rawCopyFileName);
}
