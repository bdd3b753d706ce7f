#pragma once

#include "PhotoJoinerPlacement.h"

// A bordered tile: a tile with a band of one colour along its four edges and,
// optionally, a shaped edge from the resource-pack group "Borders".
class PhotoTilePlacement : public PhotoJoinerPlacement
{
public:
    // The common corner update, then the curl depth of a bordered tile: curl * 5.25 whatever fixedCurlDepth says.
    void updateCorners() override;

    // Becomes a copy of other, sharing its custom image; the border fields are copied when other is bordered too.
    void copyFrom(const PhotoJoinerPlacement& other) override;

    // The common nested set under key, then seven border keys written directly into set, each key followed by
    // the field's name ("tile0borderImage" for the first tile).
    void saveToPropertySet(const LayerSaveOptions& options, SxPropertySet& set, const juce::String& key,
                           juce::Point<float> imageSize) const override;
    void loadFromPropertySet(const LayerSaveOptions& options, const SxPropertySet& set, const juce::String& key,
                             juce::Point<float> imageSize) override;

    // True when the edge is straight: no shape name, or "0_Square".
    bool hasStraightEdge() const;

    juce::String borderImage;
    PackedColor borderColor = packColor(255, 255, 255, 255);
    float borderSize = 0.0f;
    float borderShapeSize = 0.75f;
};
