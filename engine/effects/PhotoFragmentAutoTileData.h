#pragma once

#include "PhotoJoinerAutoTileData.h"

// The block of the fragment effect. The fragment layer stores the two fields
// itself, after the keys of the common block.
class PhotoFragmentAutoTileData : public PhotoJoinerAutoTileData
{
public:
    // Edited by the wizard's "Center Pull" slider; no generation or render step reads it.
    float pullToCenter = 0.1f;
    // Set by the wizard's reset; no generation or render step reads it.
    float edgeCurl = 0.0f;
};
