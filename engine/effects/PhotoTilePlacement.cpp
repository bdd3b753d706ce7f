/*
 * Adds the border fields to what a common tile copies, saves and loads, and gives the curl its own
 * depth. The border keys are written straight into the set, beside what the base class stores for
 * the same tile.
 */
#include "PhotoTilePlacement.h"

#include "ColorKeys.h"
#include "LightingPersistence.h"
#include "SxPropertySet.h"

void PhotoTilePlacement::updateCorners()
{
    // The base goes first, so that the curl depth set below is the one that stays. A curl of 0.4
    // gives 2.1.
    PhotoJoinerPlacement::updateCorners();
    curlDepth = curl * 0.75f * 7.0f;
}

void PhotoTilePlacement::copyFrom(const PhotoJoinerPlacement& other)
{
    // A plain tile brings no border, so the one already here is kept.
    if (const auto* bordered = dynamic_cast<const PhotoTilePlacement*>(&other))
        *this = *bordered;
    else
        PhotoJoinerPlacement::copyFrom(other);
}

void PhotoTilePlacement::saveToPropertySet(const LayerSaveOptions& options, SxPropertySet& set, const juce::String& key,
                                           juce::Point<float> imageSize) const
{
    PhotoJoinerPlacement::saveToPropertySet(options, set, key, imageSize);
    set.setString(key + "borderImage", borderImage);
    set.setFloat(key + "borderSize", borderSize);
    set.setFloat(key + "borderShapeSize", borderShapeSize);
    saveColorKeys(set, key + "borderColor", borderColor);
}

void PhotoTilePlacement::loadFromPropertySet(const LayerSaveOptions& options, const SxPropertySet& set,
                                             const juce::String& key, juce::Point<float> imageSize)
{
    // A missing name loads as empty, which hasStraightEdge takes as a straight edge.
    borderImage = set.getValue(key + "borderImage");
    borderSize = LightingPersistence::readFloat(set, key + "borderSize");
    borderShapeSize = LightingPersistence::readFloat(set, key + "borderShapeSize");
    borderColor = loadColorKeys(set, key + "borderColor");
    PhotoJoinerPlacement::loadFromPropertySet(options, set, key, imageSize);
}

bool PhotoTilePlacement::hasStraightEdge() const
{
    return borderImage.isEmpty() || borderImage == "0_Square";
}
