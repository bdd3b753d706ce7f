/*
 * Adds the fragment effect's own block and outline masks to the photo joiner's tiles. Resetting,
 * randomising, saving and loading each wrap the base class's step, and their order matters because
 * both work on the same block and tile list. A mask is tied to its tile only by the tile's index
 * in the list.
 */
#include "PhotoFragment.h"

#include "LightingPersistence.h"
#include "PuzzlePiecesStorage.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

namespace
{
    // These texts are the stored keys themselves, cast and all; changing one would leave values in
    // existing sets unread.
    const juce::String pullToCenterKey = "((PhotoFragmentAutoTileData *)autoTileData)->pullToCenter";
    const juce::String edgeCurlKey = "((PhotoFragmentAutoTileData *)autoTileData)->edgeCurl";

    juce::String maskKey(size_t index)
    {
        return "fragmentMask" + juce::String(index);
    }
} // namespace

PhotoFragment::PhotoFragment()
{
    PhotoFragment::resetToDefaults();
}

std::unique_ptr<Layer> PhotoFragment::createInstance() const
{
    return std::make_unique<PhotoFragment>();
}

juce::String PhotoFragment::getDisplayName() const
{
    return "Photo Fragments";
}

void PhotoFragment::resetToDefaults()
{
    // The block must be of the fragment type before fragmentData() is used, since that casts
    // without a check.
    renewBlockInPlace<PhotoFragmentAutoTileData>(autoTileData);
    PhotoJoiner::resetToDefaults();
}

void PhotoFragment::randomizeSettings()
{
    // For draws from 0 to 1 this gives 0.25 to 0.75.
    fragmentData().pullToCenter = systemRandomFloat() * 0.5f + 0.25f;
    PhotoJoiner::randomizeSettings();
    // Written after the base class has randomised, so that these ranges win over its choices.
    PhotoJoinerAutoTileData& block = *autoTileData;
    // The cast drops the fraction, so a draw of 0.9 gives 2.7 and then 2.
    block.tileRatio = static_cast<int32_t>(systemRandomFloat() * 3.0f);
    block.tileSize = systemRandomFloat() * 2.0f + 1.0f;
    block.tileRotation = systemRandomFloat() * 0.1f;
    updateUI();
}

void PhotoFragment::saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options)
{
    PhotoJoiner::saveToPropertySet(set, options);
    set.setFloat(pullToCenterKey, fragmentData().pullToCenter);
    set.setFloat(edgeCurlKey, fragmentData().edgeCurl);
    saveFragmentMasks(set, options);
}

void PhotoFragment::saveFragmentMasks(SxPropertySet& set, const LayerSaveOptions& options) const
{
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        const auto* fragment = dynamic_cast<const PhotoFragmentPlacement*>(tiles[i].get());
        // A tile without an outline writes no entry but still uses up its index, so the later keys
        // keep matching their tiles.
        if (fragment == nullptr || !fragment->fragmentMask)
            continue;
        saveAlphaImageEntry(set, maskKey(i), fragment->fragmentMask.get(), options);
    }
}

void PhotoFragment::loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options)
{
    fragmentData().pullToCenter = LightingPersistence::readFloat(set, pullToCenterKey);
    fragmentData().edgeCurl = LightingPersistence::readFloat(set, edgeCurlKey);
    PhotoJoiner::loadFromPropertySet(set, options);
    // Comes last because the masks are attached to the tiles present after the base class has
    // loaded.
    attachFragmentMasks(set, options);
}

void PhotoFragment::attachFragmentMasks(const SxPropertySet& set, const LayerSaveOptions& options)
{
    for (size_t i = 0; i < tiles.size(); ++i)
    {
        auto* fragment = dynamic_cast<PhotoFragmentPlacement*>(tiles[i].get());
        if (fragment == nullptr)
            continue;
        // Assigned without a test, so the load result replaces an earlier outline even when it is
        // null.
        fragment->fragmentMask = loadAlphaImageEntry(set, maskKey(i), options);
    }
}

bool PhotoFragment::canAddTiles() const
{
    return false;
}

std::unique_ptr<PhotoJoinerPlacement> PhotoFragment::createPlacement() const
{
    // Saving and loading masks skip a tile of another type, so new placements have to be of this
    // one.
    return std::make_unique<PhotoFragmentPlacement>();
}

void PhotoFragment::regenerateTiles(bool)
{
    generateFragments();
    toolItemsReplaced();
    // The selection is cleared once the tiles are replaced, as it could refer to an old one; the
    // undo state saved next then holds the new fragments.
    placementSelectionChanged(nullptr);
    saveUndoState();
    layerChanged(nullptr);
    updateUI();
}
