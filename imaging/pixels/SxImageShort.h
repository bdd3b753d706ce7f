#pragma once

#include "PlainPixelMap.h"

// One 16-bit value per pixel: the label map of the region finder.
class SxImageShort : public PlainPixelMap<int16_t>
{
public:
    using PlainPixelMap::PlainPixelMap;
};
