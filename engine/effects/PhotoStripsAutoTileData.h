#pragma once

#include "PhotoJoinerAutoTileData.h"

// The generation block of the strip effect. Its tileRatio chooses the layout:
// 0 strips along the rows, 1 along the columns, 2 along rays from the centre;
// any other value gives no strips. The layer stores the two fields below.
class PhotoStripsAutoTileData : public PhotoJoinerAutoTileData
{
public:
    // How strongly generated strips are drawn towards the picture's centre.
    float pullToCenter = 0.1f;
    // Upper bound of each generated strip's edgeCurl.
    float edgeCurl = 0.0f;
};
