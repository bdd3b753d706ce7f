/*
 * Lays out a new set of tiles from the block and builds each of them. generateTiles clears the
 * list, makes the optional shape mask and the grid, seeds the random numbers and walks cells, rows
 * or columns depending on tileRatio, asking addTile for the tiles. addTile reseeds from the
 * requested centre, the index and the block's seed, so a tile does not depend on how many numbers
 * earlier tiles drew. The order of the draws is part of the result: moving or inserting one
 * changes existing layouts.
 */
#include "PhotoTile.h"

#include "FloatToInt.h"
#include "Resampling.h"
#include "SeededRandom.h"
#include "TileGeneration.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The cells of one generation: a tile size from the block and the picture, and counts from how many such
    // tiles fit, thinned or thickened by the block's density.
    TileGeneration::Grid makeGrid(const PhotoTileAutoTileData& block, juce::Point<float> picture)
    {
        // A 2048 x 1024 picture gives scale 2, so tileSize 0.5 makes cells (125 + 65) * 2 = 380
        // pixels wide.
        const float scale = std::max(picture.x, picture.y) / 1024.0f;
        const float tileWidth = (block.tileSize * 250.0f + 65.0f) * scale;
        const juce::Point<float> cell(tileWidth, tileWidth / TileGeneration::cellAspect(block.tileRatio));
        // With tileSize and extraTiles at 0.5 the density is 1.4375; five whole cells across then
        // pass 7.1875 to cellCount. The lower bound of 1 keeps a row and a column even when a cell
        // exceeds the picture.
        const float density = (block.tileSize * 0.25f + block.extraTiles) * 1.5f + 0.5f;
        const auto count = [density](float side, float cellSide) {
            return std::max(1, TileGeneration::cellCount(static_cast<float>(truncateToInt(side / cellSide)) * density));
        };
        return { picture, cell, count(picture.x, cell.x), count(picture.y, cell.y) };
    }

    float truncated(float value)
    {
        return static_cast<float>(truncateToInt(value));
    }
} // namespace

void PhotoTile::generateTiles()
{
    tiles.clear();
    const PhotoTileAutoTileData& block = getTileData();
    const juce::Point<float> picture = getPreviewImageSize();
    // Written as a negated test so that NaN sizes are turned away too.
    if (!(picture.x >= 1.0f && picture.y >= 1.0f))
        return;
    // A shape the pack lacks lays the tiles out as if there were no shape.
    const SxRef<SxImageAlphaByte> mask =
        TileGeneration::makeShapeMask(packImageLoader, block.tileShape, picture, ScaleFilter::nearest);
    const TileGeneration::Grid grid = makeGrid(block, picture);
    seedTileRandom(TileGeneration::generationSeed(block.seed));

    // A run of one pixel would give a tile without width, which no inverse map can handle: it gives no
    // tile, yet it counts. A tile's index goes into its seed, so skipping such a run must not move the
    // later tiles onto other seeds and with them other sizes, angles and photo settings.
    int added = 0;
    const auto add = [&](juce::Point<float> centre, juce::Point<float> size, bool pull)
    {
        const int index = added++;
        if (size.x >= 1.0f && size.y >= 1.0f)
            addTile(index, centre, size, pull);
    };

    // Ratios below 3 fill the grid cell by cell; a shape keeps the cells whose centre has a mask
    // value of at least 50.
    if (block.tileRatio < 3)
    {
        for (int c = 0; c < grid.columns; ++c)
            for (int r = 0; r < grid.rows; ++r)
            {
                const int x = grid.centreX(c);
                const int y = grid.centreY(r);
                if (!mask || TileGeneration::maskValueAt(*mask, x, y) >= 50)
                    add({ static_cast<float>(x), static_cast<float>(y) }, grid.cell, true);
            }
    }
    else if (block.tileRatio == 3)
    {
        // Drawn before the first tile because addTile reseeds the generator. A picture 1000 wide
        // with a draw of 0.5 and tileSizeShift 0.5 gives 900 - 100 = 800.
        const float bandLength = picture.x * 0.9f - nextTileRandomFloat() * picture.x * 0.4f * block.tileSizeShift;
        for (int k = 0; k < grid.rows; ++k)
        {
            // A whole number, since y also picks the mask row. A run from 100 to 300 gives a tile
            // centred at 200 and 180 long.
            const float y = truncated(static_cast<float>(k) * grid.stepY + grid.cell.y * 0.5f);
            if (!mask)
                add({ truncated(picture.x * 0.5f), y }, { bandLength, grid.cell.y }, true);
            else if (y >= 0.0f && y < static_cast<float>(mask->height))
                for (const auto& [s, e] : TileGeneration::findLineRuns(mask->getRow(static_cast<int>(y)), mask->width, 1))
                    add({ truncated(static_cast<float>(s + e) * 0.5f), y },
                        { truncated(static_cast<float>(e - s) * 0.9f), grid.cell.y }, true);
        }
    }
    else
    {
        const float bandLength = picture.y * 0.9f - nextTileRandomFloat() * picture.y * 0.4f * block.tileSizeShift;
        for (int c = 0; c < grid.columns; ++c)
        {
            // A shape's column is read in place by stepping mask->width values from pixel to
            // pixel. Its runs are added with pull false, so addTile leaves them centred on the
            // run.
            const float x = truncated(static_cast<float>(c) * grid.stepX + grid.cell.x * 0.5f);
            if (!mask)
                add({ x, truncated(picture.y * 0.5f) }, { grid.cell.x, bandLength }, true);
            else if (x >= 0.0f && x < static_cast<float>(mask->width))
                for (const auto& [s, e] : TileGeneration::findLineRuns(mask->data + static_cast<int>(x), mask->height, mask->width))
                    add({ x, truncated(static_cast<float>(s + e) * 0.5f) },
                        { grid.cell.x, truncated(static_cast<float>(e - s) * 0.9f) }, false);
        }
    }

    if (tiles.empty())
        return;
    // Marked before the shuffle, so the selected tile is the first one laid out, wherever it ends
    // up in the list.
    tiles.front()->isSelected = true;
    TileGeneration::shuffle(tiles);
    selectFirstPending = true;
}

PhotoTilePlacement* PhotoTile::addTile(int index, juce::Point<float> centre, juce::Point<float> size, bool pull)
{
    const PhotoTileAutoTileData& block = getTileData();
    const juce::Point<float> picture = getPreviewImageSize();
    const juce::Point<float> output = compositeImage ? juce::Point<float>(static_cast<float>(compositeImage->width),
                                                                          static_cast<float>(compositeImage->height))
                                                     : picture;

    auto tile = std::make_unique<PhotoTilePlacement>();
    tile->seed = TileGeneration::tileSeed(centre, index, block.seed);
    seedTileRandom(tile->seed);

    float cx = truncated(centre.x);
    float cy = truncated(centre.y);
    // Drawn even without pull, so the size and angle below get the same numbers either way.
    const float r1 = nextTileRandomFloat();
    if (pull)
    {
        // With r1 0.5 and pullToCenter 0.4, p is 0.18: in an output 1000 wide a centre at 100
        // moves to 172.
        const float p = (r1 * 0.5f + 0.2f) * block.pullToCenter;
        cx = truncated(cx + (output.x * 0.5f - cx) * p);
        cy = truncated(cy + (output.y * 0.5f - cy) * p);
    }
    tile->size = size * TileGeneration::sizeFactor(nextTileRandomFloat(), block.tileSizeShift);
    tile->center = { cx, cy };
    tile->orientation = TileGeneration::angleJitter(nextTileRandomFloat(), block.tileRotation);
    tile->updateCorners();

    TileGeneration::placeImage(tile->imagePlacement, picture, block.imageShift);
    TileGeneration::copyPhotoSettings(*tile, block);
    tile->borderSize = block.borderSize;
    tile->borderColor = block.borderColor;
    tile->borderShapeSize = block.borderShapeSize;
    tile->borderImage = block.borderShape;

    const SxBounds box = tile->getBounds();
    if (pull && (box.left < 0.0f || box.right >= output.x || box.top < 0.0f || box.bottom >= output.y))
    {
        juce::Point<float> direction(output.x * 0.5f - centre.x, output.y * 0.5f - centre.y);
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        const float r7 = nextTileRandomFloat();
        // A tile requested at the very centre has no direction to be pushed in and keeps its place.
        if (length > 0.0f)
        {
            direction /= length;
            // The largest overhang counts. With pullToCenter 0.5, direction (1, 0), cx 50 and a
            // left overhang of 20, over is 28 and the tile goes to 64; in an output 1000 wide, r7
            // 0.5 adds 19.7, which ends at 83.
            const float over =
                std::max({ 0.0f - box.left, box.right - output.x, 0.0f - box.top, box.bottom - output.y }) * 1.4f;
            const float pushedX = truncated(direction.x * over * block.pullToCenter + cx);
            const float pushedY = truncated(direction.y * over * block.pullToCenter + cy);
            const float q = ((r7 * 0.5f) * (r7 * 0.5f) + 0.2f) * block.pullToCenter;
            tile->center = { truncated(pushedX + direction.x * output.x * 0.15f * q),
                             truncated(pushedY + direction.y * output.y * 0.15f * q) };
            // The corners describe the old centre until this runs.
            tile->updateCorners();
        }
    }

    tiles.push_back(std::move(tile));
    // The list owns the tile, so the pointer lasts only as long as the tile stays in it.
    return static_cast<PhotoTilePlacement*>(tiles.back().get());
}
