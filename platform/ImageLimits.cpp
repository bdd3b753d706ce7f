#include "ImageLimits.h"

namespace ImageLimits
{
    namespace
    {
        // Sizes refused for being too large on this thread, ever.
        thread_local uint64_t refusals = 0;
    }

    bool isAcceptableSize(int64_t width, int64_t height)
    {
        if (width <= 0 || height <= 0)
            return false;
        const bool acceptable = width <= maxSide && height <= maxSide && width * height <= maxPixels;
        if (!acceptable)
            ++refusals;
        return acceptable;
    }

    const char* tooLargeMessage()
    {
        return "The photo is too large: its sides may be at most 32767 pixels and it may hold at most "
               "250 megapixels.";
    }

    SizeRefusalWatch::SizeRefusalWatch() : refusalsBefore(refusals) {}

    bool SizeRefusalWatch::sawRefusal() const
    {
        return refusals != refusalsBefore;
    }
}
