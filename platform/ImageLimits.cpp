#include "ImageLimits.h"

namespace ImageLimits
{
    bool isAcceptableSize(int64_t width, int64_t height)
    {
        return width > 0 && height > 0 && width <= maxSide && height <= maxSide
               && width * height <= maxPixels;
    }

    const char* tooLargeMessage()
    {
        return "The photo is too large: its sides may be at most 32767 pixels and it may hold at most "
               "250 megapixels.";
    }
}
