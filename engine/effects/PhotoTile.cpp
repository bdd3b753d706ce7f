/*
 * Manages borders at two levels: the block behind autoTileData, which is randomized, saved and
 * loaded, and the single tiles, whose own border values are edited through the selection.
 * Regenerating first takes the wizard's choices into the block, then builds the tiles, and only
 * then resets the selection, saves the undo state and updates the display. Tiles are cast
 * unchecked to PhotoTilePlacement, so the list must hold no other type.
 */
#include "PhotoTile.h"

#include "SeededRandom.h"
#include "SxPropertySet.h"

#include <algorithm>
#include <array>

PhotoTile::PhotoTile()
{
    PhotoTile::resetToDefaults();
}

std::unique_ptr<Layer> PhotoTile::createInstance() const
{
    return std::make_unique<PhotoTile>();
}

juce::String PhotoTile::getDisplayName() const
{
    return "Photo Tile";
}

void PhotoTile::resetToDefaults()
{
    renewBlockInPlace<PhotoTileAutoTileData>(autoTileData);
    PhotoJoiner::resetToDefaults();
}

void PhotoTile::randomizeSettings()
{
    PhotoTileAutoTileData& block = getTileData();
    block.pullToCenter = systemRandomFloat() * 0.5f + 0.1f;
    // Randomizing does not draw a border but puts it back to size 0, no shape and opaque white.
    block.borderSize = 0.0f;
    block.borderShape = {};
    block.borderColor = packColor(255, 255, 255, 255);
    PhotoJoiner::randomizeSettings();
    // Drawn after the base call so that nothing done there can replace it; a draw of 0.5 gives
    // 0.075.
    block.grain = systemRandomFloat() * 0.15f;
    updateUI();
}

void PhotoTile::saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options)
{
    PhotoJoiner::saveToPropertySet(set, options);
    getTileData().saveBorderKeys(set);
}

void PhotoTile::loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options)
{
    getTileData().loadBorderKeys(set);
    PhotoJoiner::loadFromPropertySet(set, options);
}

std::unique_ptr<PhotoJoinerPlacement> PhotoTile::createPlacement() const
{
    return std::make_unique<PhotoTilePlacement>();
}

void PhotoTile::regenerateTiles(bool)
{
    takeWizardChoice("shapeImageList", "Shapes", getTileData().tileShape);
    takeWizardChoice("borderImageList", "Borders", getTileData().borderShape);
    generateTiles();
    toolItemsReplaced();
    placementSelectionChanged(nullptr);
    saveUndoState();
    layerChanged(nullptr);
    updateUI();
}

void PhotoTile::imageListItemChosen(juce::Component* list, int index)
{
    // The null test comes first because borderImageList is itself null once the UI is destroyed,
    // and a null list would otherwise match it.
    if (list == nullptr || list != borderImageList)
    {
        PhotoJoiner::imageListItemChosen(list, index);
        return;
    }
    const juce::StringArray names = getPackItemNames("Borders");
    // An index outside the names, such as -1, leaves the tiles' borders unchanged.
    if (juce::isPositiveAndBelow(index, names.size()))
        for (PhotoJoinerPlacement* tile : getSelectedTiles())
            static_cast<PhotoTilePlacement*>(tile)->borderImage = names[index];
    saveUndoState();
    layerChanged(nullptr);
}

void PhotoTile::destroyUI()
{
    PhotoJoiner::destroyUI();
    // From here on imageListItemChosen passes every list to the base class.
    borderImageList = nullptr;
}

// Applies change to each selected tile in list order. It saves no undo state and announces
// nothing, and neither do the setters built on it.
template <typename Change> void PhotoTile::changeSelectedTiles(Change&& change)
{
    for (const auto& tile : tiles)
        if (tile->isSelected)
            change(static_cast<PhotoTilePlacement&>(*tile));
}

void PhotoTile::setSelectedBorderSize(float size)
{
    changeSelectedTiles([size](PhotoTilePlacement& tile) { tile.borderSize = size; });
}

void PhotoTile::setSelectedBorderShapeSize(float size)
{
    changeSelectedTiles([size](PhotoTilePlacement& tile) { tile.borderShapeSize = size; });
}

void PhotoTile::setSelectedBorderColor(PackedColor colour)
{
    changeSelectedTiles([colour](PhotoTilePlacement& tile) { tile.borderColor = colour; });
}

std::optional<PhotoTile::BorderAverage> PhotoTile::averageSelectedBorder() const
{
    float sizes = 0.0f;
    float shapeSizes = 0.0f;
    std::array<int64_t, 4> bytes {};
    int count = 0;
    for (const auto& tile : tiles)
    {
        if (!tile->isSelected)
            continue;
        const auto& bordered = static_cast<const PhotoTilePlacement&>(*tile);
        sizes += bordered.borderSize;
        shapeSizes += bordered.borderShapeSize;
        uint8_t colour[4];
        storePixel(colour, bordered.borderColor);
        // Each of the four bytes is summed separately, since adding packed colours would carry
        // from one channel into the next.
        for (size_t i = 0; i < 4; ++i)
            bytes[i] += colour[i];
        ++count;
    }
    if (count == 0)
        return std::nullopt;
    uint8_t average[4];
    // The integer division rounds down: bytes of 255 and 0 average to 127.
    for (size_t i = 0; i < 4; ++i)
        average[i] = static_cast<uint8_t>(std::clamp<int64_t>(bytes[i] / count, 0, 255));
    const auto n = static_cast<float>(count);
    return BorderAverage { sizes / n, shapeSizes / n, loadPixel(average) };
}
