#pragma once

#include "PackedColor.h"
#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

#include <cstddef>

namespace testing_support
{
    // A width by height colour image filled with one colour.
    inline SxRef<SxImageRgbaBytes> makeImage(int width, int height, PackedColor colour)
    {
        auto image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        image->fill(colour);
        return image;
    }

    inline PackedColor pixelAt(const SxImageRgbaBytes& image, int x, int y)
    {
        return loadPixel(image.getRow(y) + static_cast<size_t>(x) * 4);
    }
}
