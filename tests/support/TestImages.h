#pragma once

#include "PackedColor.h"
#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

#include <cstddef>
#include <cstring>

namespace testing_support
{
    // A width by height colour image filled with one colour.
    inline SxRef<SxImageRgbaBytes> makeImage(int width, int height, PackedColor colour)
    {
        auto image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        image->fill(colour);
        return image;
    }

    // A small grey relief texture with values spread over 0..255, standing in for the pack's paper relief.
    inline SxRef<SxImageRgbaBytes> makeReliefTexture()
    {
        auto texture = makeImage(32, 32, 0);
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
            {
                const auto v = static_cast<uint8_t>(((x * 7 + y * 13) * 37) & 0xFF);
                texture->setPixel(packColor(255, v, v, v), x, y);
            }
        return texture;
    }

    inline PackedColor pixelAt(const SxImageRgbaBytes& image, int x, int y)
    {
        return loadPixel(image.getRow(y) + static_cast<size_t>(x) * 4);
    }

    // Whether two pictures, neither empty, have the same size and bytes.
    inline bool samePixels(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        if (a.width != b.width || a.height != b.height || a.isEmpty() || b.isEmpty())
            return false;
        for (int y = 0; y < a.height; ++y)
            if (std::memcmp(a.getRow(y), b.getRow(y), a.rowBytes()) != 0)
                return false;
        return true;
    }
}
