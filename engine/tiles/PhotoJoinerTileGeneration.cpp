/*
 * Lays out the tiles automatically from the settings in autoTileData. generateTiles derives a cell
 * size and a grid from the preview size, walks it as a column of strips, a row of strips or a full
 * grid, and calls addTile for positions the shape mask keeps. The random sequence is shared:
 * addTile seeds it again for its tile, so the order of draws and calls is part of the result.
 * regenerateTiles wraps this for the user interface, taking the chosen shape first and then
 * telling tools, controls and undo.
 */
#include "PhotoJoiner.h"

#include "FloatToInt.h"
#include "Resampling.h"
#include "ResourcePack.h"
#include "TileGeneration.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The layouts of tileRatio besides the grid; 5 and above lay out nothing.
    constexpr int32_t columnOfStrips = 3;
    constexpr int32_t rowOfStrips = 4;
    constexpr int32_t firstEmptyLayout = 5;

    // A cell or strip is kept where the shape mask is at least this (everywhere without a mask).
    constexpr uint8_t shapeThreshold = 50;
} // namespace

float PhotoJoiner::tileAspectRatio() const
{
    return TileGeneration::cellAspect(autoTileData->tileRatio);
}

void PhotoJoiner::generateTiles()
{
    tiles.clear();
    const PhotoJoinerAutoTileData& block = *autoTileData;
    const juce::Point<float> picture = getPreviewImageSize();
    const float width = picture.x;
    const float height = picture.y;
    // Sizes are set for a picture whose longer side is 1024, so 2048 pixels doubles them and the
    // layout looks alike at either size.
    const float scale = std::max(width, height) / 1024.0f;

    const SxRef<SxImageAlphaByte> mask =
        TileGeneration::makeShapeMask(packImageLoader, block.tileShape, picture, ScaleFilter::nearest);
    const auto isKept = [&mask](int x, int y)
    { return !mask || TileGeneration::maskValueAt(*mask, x, y) >= shapeThreshold; };

    // With tileSize 0.5 and scale 1 the cell is 87.5 + 45 = 132.5 wide. The constant part keeps a
    // cell from vanishing at tileSize 0.
    const float cellWidth = (block.tileSize * 175.0f + 45.0f) * scale;
    const float cellHeight = cellWidth / tileAspectRatio();
    int columns = 0;
    int rows = 0;
    // A cell of no size (or of an unusable one) fits nowhere.
    if (cellHeight > 0.0f && std::isfinite(cellWidth) && std::isfinite(cellHeight))
    {
        const float density = 1.0f + block.extraTiles;
        // The count is rounded down twice, before and after the density. A width of 1024 and a
        // cell of 132.5 give 7 columns; extraTiles 0.5 makes that 10.5, so 10. The cells keep
        // their size and lie closer together.
        columns = TileGeneration::cellCount(static_cast<float>(TileGeneration::cellCount(width / cellWidth)) * density);
        rows = TileGeneration::cellCount(static_cast<float>(TileGeneration::cellCount(height / cellHeight)) * density);
    }
    const TileGeneration::Grid grid(picture, { cellWidth, cellHeight }, columns, rows);

    seedTileRandom(TileGeneration::generationSeed(block.seed));
    int added = 0;
    if (!grid.isEmpty())
    {
        if (block.tileRatio == columnOfStrips)
        {
            const float r = nextTileRandomFloat();
            // One draw sets the length of all strips. At width 1000, r 0.5 and tileSizeShift 1 it
            // is 900 - 200 = 700.
            const float stripWidth = 0.9f * width - r * 0.4f * width * block.tileSizeShift;
            const int x = truncateToInt(0.5f * width + grid.marginX);
            for (int i = 0; i < rows; ++i)
            {
                const int y = grid.centreY(i);
                if (isKept(x, y))
                    addTile(added++, { static_cast<float>(x), static_cast<float>(y) }, { stripWidth, cellHeight });
            }
        }
        else if (block.tileRatio == rowOfStrips)
        {
            const float r = nextTileRandomFloat();
            const float stripHeight = 0.9f * height - r * 0.4f * height * block.tileSizeShift;
            const int y = truncateToInt(0.5f * height + grid.marginY);
            for (int i = 0; i < columns; ++i)
            {
                const int x = grid.centreX(i);
                if (isKept(x, y))
                    addTile(added++, { static_cast<float>(x), static_cast<float>(y) }, { cellWidth, stripHeight });
            }
        }
        else if (block.tileRatio < firstEmptyLayout)
        {
            // After a kept cell the next two draws continue the sequence that addTile seeded, so
            // swapping the loops or skipping the draws for some cells changes the positions that
            // follow.
            for (int i = 0; i < columns; ++i)
                for (int j = 0; j < rows; ++j)
                {
                    const float x0 = static_cast<float>(grid.centreX(i));
                    const float y0 = static_cast<float>(grid.centreY(j));
                    const float r1 = nextTileRandomFloat();
                    const float r2 = nextTileRandomFloat();
                    // The draw moves the centre by up to a quarter of a cell either way. With a
                    // cell of 100 and photoShift 1, r1 = 0 gives -25 and r1 = 0.5 gives no shift.
                    const int x = truncateToInt((r1 * 0.5f * cellWidth - 0.25f * cellWidth) * block.photoShift + x0);
                    const int y = truncateToInt((r2 * 0.5f * cellHeight - 0.25f * cellHeight) * block.photoShift + y0);
                    // The mask is asked at the shifted position, so a cell near the shape's edge
                    // can be kept or lost through its shift.
                    if (isKept(x, y))
                        addTile(added++, { static_cast<float>(x), static_cast<float>(y) }, { cellWidth, cellHeight });
                }
        }
    }

    // With no tile kept there is nothing to select.
    if (!tiles.empty())
        tiles.front()->isSelected = true;
    // Shuffling changes which tile lies over which, and may move the selected tile away from the
    // front; the pending request lets the next render ask for the first tile again.
    TileGeneration::shuffle(tiles);
    selectFirstPending = true;
}

// Creates one tile, with its own seed from position and index, and appends it. The index counts
// the tiles kept so far, so a change of the mask can also change the seeds of later tiles. The
// returned reference points to the tile itself and survives growth of the vector, but not removal
// of the tile.
PhotoJoinerPlacement& PhotoJoiner::addTile(int index, juce::Point<float> position, juce::Point<float> tileSize)
{
    const PhotoJoinerAutoTileData& block = *autoTileData;
    std::unique_ptr<PhotoJoinerPlacement> tile = createPlacement();
    tile->seed = TileGeneration::tileSeed(position, index, block.seed);
    seedTileRandom(tile->seed);
    tile->center = { static_cast<float>(truncateToInt(position.x)), static_cast<float>(truncateToInt(position.y)) };
    const float sizeFactor = TileGeneration::sizeFactor(nextTileRandomFloat(), block.tileSizeShift);
    tile->size = { tileSize.x * sizeFactor, tileSize.y * sizeFactor };
    tile->orientation = TileGeneration::angleJitter(nextTileRandomFloat(), block.tileRotation);
    // This seeds the sequence again with the tile's seed and draws the render values; the draws in
    // placeImage and copyPhotoSettings then continue from there. Moving this call changes the
    // photo's angle, enlargement and curl.
    tile->updateCorners();
    TileGeneration::placeImage(tile->imagePlacement, getPreviewImageSize(), block.imageShift);
    TileGeneration::copyPhotoSettings(*tile, block);
    tiles.push_back(std::move(tile));
    return *tiles.back();
}

void PhotoJoiner::takeWizardChoice(const juce::String& listName, const juce::String& group, juce::String& field) const
{
    const PhotoJoinerControlsView* shown = getControls();
    // Without controls, or with nothing selected in the list, the index is negative and the field
    // keeps its value. An index past the end of the names does the same.
    const int index = shown != nullptr ? shown->getWizardListSelection(listName) : -1;
    if (index < 0)
        return;
    const juce::StringArray names = getPackItemNames(group);
    if (index < names.size())
        field = names[index];
}

juce::StringArray PhotoJoiner::getPackItemNames(const juce::String& group) const
{
    return packItemNames ? packItemNames(group) : getResourcePackItemNames(group, false);
}

void PhotoJoiner::regenerateTiles(bool)
{
    takeWizardChoice("shapeImageList", "Shapes", autoTileData->tileShape);
    // The tools are told right after the tiles are replaced, since generateTiles destroyed the old
    // ones, and the undo state is saved once the new set is complete.
    generateTiles();
    toolItemsReplaced();
    placementSelectionChanged(nullptr);
    saveUndoState();
    layerChanged(nullptr);
    updateUI();
}
