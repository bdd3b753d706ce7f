#pragma once

#include "PhotoJoinerPlacement.h"

// One strip of the strip effect: a tile whose height profile also lifts its
// four corners by edgeCurl.
class PhotoStripsPlacement : public PhotoJoinerPlacement
{
public:
    // Becomes a copy of other, sharing its custom image; a strip also takes its edgeCurl.
    void copyFrom(const PhotoJoinerPlacement& other) override;

    // The tile's nested set under key, then key + "edgeCurl" beside it in set.
    void saveToPropertySet(const LayerSaveOptions& options, SxPropertySet& set, const juce::String& key,
                           juce::Point<float> imageSize) const override;
    // Reads key + "edgeCurl" (0 when missing), then the tile's nested set.
    void loadFromPropertySet(const LayerSaveOptions& options, const SxPropertySet& set, const juce::String& key,
                             juce::Point<float> imageSize) override;

    float edgeCurl = 0.0f;
};
