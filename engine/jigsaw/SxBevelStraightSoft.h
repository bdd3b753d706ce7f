#pragma once

#include "BevelHeightMap.h"

// The bevel profile of the cut around a cut-out shape: full strength over the
// first fifth of the height range, so the band stays dark out to four fifths
// of its width and then falls off linearly.
class SxBevelStraightSoft : public SxBevelCallback
{
public:
    float bevelProfile(float t, float x, float y, float scale) const override;
};
