/*
 * Manages the pixel array of the colour image: allocating, freeing, copying, and moving single
 * rows and columns in and out. ownsData decides whether the array is freed or merely let go. The
 * constructors here draw a fresh name from one process-wide counter, and the destructor can delete
 * the file of that name.
 */
#include "SxImageRgbaBytes.h"

#include "Folders.h"
#include "PixelMapFactory.h"
#include "PixelMemory.h"
#include "ProductInfo.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <system_error>

namespace
{
    // Process-wide creation counter that names new images "1", "2", ... Atomic, as images are made on
    // the render and worker threads at once: a plain counter could give two images one name.
    std::atomic<int32_t> creationCounter { 1 };

    juce::String nextCreationName()
    {
        // Relaxed order is enough: only the distinct numbers matter, and no other data is handed
        // over through the counter.
        return juce::String(creationCounter.fetch_add(1, std::memory_order_relaxed));
    }

    // A file name that stays inside its folder.
    bool isPlainFileName(const juce::String& name)
    {
        // An empty name or "." would address the folder itself, and ".." or a separator could lead
        // out of it.
        return name.isNotEmpty() && name != "." && name != ".." && !name.containsAnyOf("/\\");
    }
} // namespace

SxImageRgbaBytes::SxImageRgbaBytes() : fileName(nextCreationName())
{
}

SxImageRgbaBytes::SxImageRgbaBytes(int w, int h) : fileName(nextCreationName())
{
    allocate(w, h);
}

// The copy gets its own name and starts with deleteFileOnDestroy off, so destroying it does not
// remove the original's file.
SxImageRgbaBytes::SxImageRgbaBytes(const SxImageRgbaBytes& other) : SxSmartPtr(other), fileName(nextCreationName())
{
    if (allocate(other.width, other.height))
        copyFrom(other);
}

SxImageRgbaBytes::~SxImageRgbaBytes()
{
    freePixels();
    if (deleteFileOnDestroy && isPlainFileName(fileName))
    {
        const auto path = platform::applicationDataFolder() / ProductInfo::get().getProductName().toStdString() /
                          fileName.toStdString();
        // With an error code, remove reports a failure instead of throwing it out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove(path, ignored);
    }
}

SxImageRgbaBytes* SxImageRgbaBytes::create(int w, int h)
{
    return PixelMapFactory::create<SxImageRgbaBytes>(w, h, bytesPerPixel);
}

SxImageRgbaBytes* SxImageRgbaBytes::clone() const
{
    return PixelMapFactory::clone(*this);
}

bool SxImageRgbaBytes::allocate(int w, int h)
{
    // Has to run before ownsData is set, or a borrowed array would be freed. The old pixels are
    // gone even if the allocation then fails.
    freePixels();
    width = w;
    height = h;
    ownsData = true;
    return PixelMemory::allocateZeroed(data, width, height, bytesPerPixel);
}

void SxImageRgbaBytes::freePixels()
{
    if (ownsData)
        PixelMemory::free(data);
    data = nullptr;
    width = height = 0;
}

void SxImageRgbaBytes::copyFrom(const SxImageRgbaBytes& source)
{
    PixelCopy::copyFrom(view(), source.view());
}

void SxImageRgbaBytes::copyRegionFrom(const SxImageRgbaBytes& source, const SxBounds& sourceBox, juce::Point<float> at)
{
    PixelCopy::copyRegion(view(), source.view(), sourceBox, at);
}

void SxImageRgbaBytes::getRow(uint8_t* buffer, int y) const
{
    if (isEmpty() || y < 0 || y >= height)
        std::memset(buffer, 0, rowBytes());
    else
        std::memcpy(buffer, getRow(y), rowBytes());
}

void SxImageRgbaBytes::setRow(const uint8_t* buffer, int y)
{
    if (!isEmpty() && y >= 0 && y < height)
        std::memcpy(getRow(y), buffer, rowBytes());
}

void SxImageRgbaBytes::getColumn(uint8_t* buffer, int x) const
{
    const bool inside = !isEmpty() && x >= 0 && x < width;
    // The buffer moves four bytes per row, the image a whole row: with width 10, column 2 of row 3
    // lies at 3 * 40 + 8 = 128.
    for (int y = 0; y < height; ++y, buffer += bytesPerPixel)
    {
        if (inside)
            std::memcpy(buffer, getRow(y) + x * bytesPerPixel, bytesPerPixel);
        else
            std::memset(buffer, 0, bytesPerPixel);
    }
}

void SxImageRgbaBytes::setColumn(const uint8_t* buffer, int x)
{
    if (isEmpty() || x < 0 || x >= width)
        return;
    for (int y = 0; y < height; ++y, buffer += bytesPerPixel)
        std::memcpy(getRow(y) + x * bytesPerPixel, buffer, bytesPerPixel);
}
