/*
 * Stores and restores the border fields of a generation block, one key per field under a shared
 * prefix. Saving and loading must use the same names, or stored values are no longer found.
 */
#include "PhotoTileAutoTileData.h"

#include "ColorKeys.h"
#include "LightingPersistence.h"
#include "SxPropertySet.h"

namespace
{
    // The stored keys name the fields through the cast of the common block.
    const juce::String prefix { "((PhotoTileAutoTileData *)autoTileData)->" };
} // namespace

void PhotoTileAutoTileData::saveBorderKeys(SxPropertySet& set) const
{
    set.setFloat(prefix + "pullToCenter", pullToCenter);
    set.setFloat(prefix + "borderSize", borderSize);
    saveColorKeys(set, prefix + "borderColor", borderColor);
    set.setString(prefix + "borderShape", borderShape);
    set.setFloat(prefix + "borderShapeSize", borderShapeSize);
}

void PhotoTileAutoTileData::loadBorderKeys(const SxPropertySet& set)
{
    pullToCenter = LightingPersistence::readFloat(set, prefix + "pullToCenter");
    borderSize = LightingPersistence::readFloat(set, prefix + "borderSize");
    borderColor = loadColorKeys(set, prefix + "borderColor");
    borderShape = set.getValue(prefix + "borderShape");
    borderShapeSize = LightingPersistence::readFloat(set, prefix + "borderShapeSize");
}
