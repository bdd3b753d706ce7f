#pragma once

#include "PlainPixelMap.h"

// One float per pixel: the height maps of the lighting and bevel code.
class SxImageAlphaFloat : public PlainPixelMap<float>
{
public:
    using PlainPixelMap::PlainPixelMap;
};
