/*
 * Handles the strip effect's settings and the edits of selected strips, while generateStrips and
 * renderLayer do the layout and drawing. The settings live in the block behind autoTileData, which
 * the reset renews as a strip block because stripsData casts it unchecked. Saving, loading and
 * randomizing treat the strip values here and pass the rest to PhotoJoiner.
 */
#include "PhotoStrips.h"

#include "LightingPersistence.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

namespace
{
    // These strings are the names the values are stored under, so changing one would stop settings
    // already saved from being found.
    const juce::String pullToCenterKey { "((PhotoStripsAutoTileData *)autoTileData)->pullToCenter" };
    const juce::String edgeCurlKey { "((PhotoStripsAutoTileData *)autoTileData)->edgeCurl" };

    // One of the three strip layouts.
    int32_t randomLayout()
    {
        return randomIndex(systemRandomFloat(), 3);
    }
} // namespace

PhotoStrips::PhotoStrips()
{
    PhotoStrips::resetToDefaults();
}

std::unique_ptr<Layer> PhotoStrips::createInstance() const
{
    return std::make_unique<PhotoStrips>();
}

juce::String PhotoStrips::getDisplayName() const
{
    return "Photo Strips";
}

void PhotoStrips::resetToDefaults()
{
    renewBlockInPlace<PhotoStripsAutoTileData>(autoTileData);
    PhotoJoiner::resetToDefaults();
}

void PhotoStrips::randomizeSettings()
{
    PhotoStripsAutoTileData& block = stripsData();
    block.tileRatio = randomLayout();
    block.pullToCenter = systemRandomFloat() * 0.5f + 0.1f;
    PhotoJoiner::randomizeSettings();
    // This draw, made after the base class has randomized, decides the layout that stays; the
    // earlier one only holds during that call.
    block.tileRatio = randomLayout();
    updateUI();
}

void PhotoStrips::saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options)
{
    PhotoJoiner::saveToPropertySet(set, options);
    set.setFloat(pullToCenterKey, stripsData().pullToCenter);
    set.setFloat(edgeCurlKey, stripsData().edgeCurl);
}

void PhotoStrips::loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options)
{
    stripsData().pullToCenter = LightingPersistence::readFloat(set, pullToCenterKey);
    stripsData().edgeCurl = LightingPersistence::readFloat(set, edgeCurlKey);
    PhotoJoiner::loadFromPropertySet(set, options);
}

std::unique_ptr<PhotoJoinerPlacement> PhotoStrips::createPlacement() const
{
    return std::make_unique<PhotoStripsPlacement>();
}

void PhotoStrips::regenerateTiles(bool)
{
    takeWizardChoice("shapeImageList", "Shapes", stripsData().tileShape);
    generateStrips();
    toolItemsReplaced();
    placementSelectionChanged(nullptr);
    saveUndoState();
    layerChanged(nullptr);
    updateUI();
}

void PhotoStrips::setSelectedEdgeCurl(float edgeCurl)
{
    // The cast is unchecked and relies on the list holding strips alone, which is what addStrip
    // and createPlacement make.
    for (PhotoJoinerPlacement* strip : getSelectedTiles())
        static_cast<PhotoStripsPlacement*>(strip)->edgeCurl = edgeCurl;
}

std::optional<float> PhotoStrips::averageSelectedEdgeCurl() const
{
    const std::vector<PhotoJoinerPlacement*> selected = getSelectedTiles();
    // Returning here also keeps the division below from a count of 0.
    if (selected.empty())
        return std::nullopt;
    float sum = 0.0f;
    for (const PhotoJoinerPlacement* strip : selected)
        sum += static_cast<const PhotoStripsPlacement*>(strip)->edgeCurl;
    return sum / static_cast<float>(selected.size());
}
