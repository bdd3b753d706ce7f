/*
 * Carries edgeCurl through copying, saving and loading, next to what the base tile does for
 * itself. The stored name is the tile's key with edgeCurl joined on directly, so a key of "a"
 * gives "aedgeCurl".
 */
#include "PhotoStripsPlacement.h"

#include "LightingPersistence.h"
#include "SxPropertySet.h"

void PhotoStripsPlacement::copyFrom(const PhotoJoinerPlacement& other)
{
    PhotoJoinerPlacement::copyFrom(other);
    // When other is not a strip, the present edgeCurl stays as it is.
    if (const auto* strip = dynamic_cast<const PhotoStripsPlacement*>(&other))
        edgeCurl = strip->edgeCurl;
}

void PhotoStripsPlacement::saveToPropertySet(const LayerSaveOptions& options, SxPropertySet& set,
                                             const juce::String& key, juce::Point<float> imageSize) const
{
    PhotoJoinerPlacement::saveToPropertySet(options, set, key, imageSize);
    set.setFloat(key + "edgeCurl", edgeCurl);
}

void PhotoStripsPlacement::loadFromPropertySet(const LayerSaveOptions& options, const SxPropertySet& set,
                                               const juce::String& key, juce::Point<float> imageSize)
{
    edgeCurl = LightingPersistence::readFloat(set, key + "edgeCurl");
    PhotoJoinerPlacement::loadFromPropertySet(options, set, key, imageSize);
}
