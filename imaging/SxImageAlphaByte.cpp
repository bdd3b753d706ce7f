#include "SxImageAlphaByte.h"

#include "PixelMemory.h"
#include "SxImageRgbaBytes.h"

#include <algorithm>
#include <cstring>

SxImageAlphaByte::SxImageAlphaByte(int w, int h) { allocate(w, h); }

SxImageAlphaByte::SxImageAlphaByte(const SxImageAlphaByte& other) : SxSmartPtr(other)
{
    if (allocate(other.width, other.height))
        copyFrom(other);
}

SxImageAlphaByte::SxImageAlphaByte(const SxImageRgbaBytes& image)
{
    if (!allocate(image.width, image.height))
        return;
    for (int y = 0; y < height; ++y)
    {
        const uint8_t* source = image.getRow(y);
        uint8_t* target = getRow(y);
        for (int x = 0; x < width; ++x, source += SxImageRgbaBytes::bytesPerPixel)
            target[x] = static_cast<uint8_t>((source[1] + source[2] + source[3]) / 3);
    }
}

SxImageAlphaByte::~SxImageAlphaByte() { PixelMemory::free(data); }

SxImageAlphaByte* SxImageAlphaByte::create(int w, int h)
{
    if (PixelMemory::byteSize(w, h, 1) < 0)
        return nullptr;
    auto* map = new SxImageAlphaByte;
    if (!map->allocate(w, h))
    {
        map->release();
        return nullptr;
    }
    return map;
}

SxImageAlphaByte* SxImageAlphaByte::clone() const
{
    auto* copy = new SxImageAlphaByte(*this);
    if (copy->isEmpty() && !isEmpty())
    {
        copy->release();
        return nullptr;
    }
    return copy;
}

bool SxImageAlphaByte::allocate(int w, int h)
{
    PixelMemory::free(data);
    width = w;
    height = h;
    return PixelMemory::allocateZeroed(data, width, height);
}

void SxImageAlphaByte::copyFrom(const SxImageAlphaByte& source)
{
    if (source.width == width && source.height == height)
    {
        if (data != nullptr)
            std::memcpy(data, source.data, static_cast<size_t>(width) * static_cast<size_t>(height));
        return;
    }
    const int rows = std::min(height, source.height);
    const size_t bytes = static_cast<size_t>(std::min(width, source.width));
    for (int y = 0; y < rows; ++y)
        std::memcpy(getRow(y), source.getRow(y), bytes);
}
