#pragma once

#include "PhotoJoinerAutoTileData.h"

// The generation block of the bordered tiles: the common block, how strongly
// the tiles are drawn towards the picture's centre, and the border every
// generated tile is given.
class PhotoTileAutoTileData : public PhotoJoinerAutoTileData
{
public:
    // Writes the keys of this block's own fields (the common keys are the base's).
    void saveBorderKeys(SxPropertySet& set) const;
    // Missing numbers read as 0, a missing shape as empty and a missing colour as transparent black.
    void loadBorderKeys(const SxPropertySet& set);

    float pullToCenter = 0.1f;
    juce::String borderShape;
    float borderSize = 0.0f;
    float borderShapeSize = 0.75f;
    PackedColor borderColor = packColor(255, 255, 255, 255);
};
