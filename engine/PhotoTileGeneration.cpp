/*
 * Fills the picture, or the opaque parts of a chosen shape, with a repeatable scatter of tiles.
 * generateTiles builds the mask and the grid, seeds the shared random sequence, and hands centres
 * and sizes to addTile, which seeds the sequence again for its own tile. The layout therefore
 * depends on the order and number of random draws: adding, removing or moving one changes the
 * layouts that stored settings give. At the end the list is shuffled with whatever the last tile
 * left of the sequence.
 */
#include "PhotoTile.h"

#include "FloatToInt.h"
#include "SeededRandom.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Far beyond any layout the settings' ranges give; a stored set with absurd values still makes a bounded
    // number of tiles.
    constexpr int maxCellsPerSide = 256;

    // The low 32 bits of the value truncated to a 64-bit integer; 0 for a value no integer holds.
    int32_t lowBitsOfTruncation(float value)
    {
        // Written as a negated comparison so that NaN also gives 0. The limit lies just under
        // 2^63, which keeps the 64-bit cast below defined.
        if (!(std::fabs(value) < 9.0e18f))
            return 0;
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(value)));
    }

    // The cell geometry of one generation, in single precision as the stored layouts were made.
    struct TileGrid
    {
        // Sizes follow the longer picture side relative to 1024. For 1024 x 768 with tileSize 0.5,
        // extraTiles 0.5 and tileRatio 1, a tile is 190 wide and about 126.7 high, density is
        // 1.4375, and the grid has 7 columns and 8 rows.
        TileGrid(const PhotoTileAutoTileData& block, float width, float height)
        {
            const float scale = std::max(width, height) / 1024.0f;
            tileWidth = (block.tileSize * 250.0f + 65.0f) * scale;
            // Ratios of 3 and above are bands: they take aspect 1 here, and generateTiles replaces
            // one of the two sides with the band's length.
            const float aspect = block.tileRatio == 2 ? 0.8f : block.tileRatio == 1 ? 1.5f : 1.0f;
            tileHeight = tileWidth / aspect;
            const float density = (block.tileSize * 0.25f + block.extraTiles) * 1.5f + 0.5f;
            // Whole tiles are counted first and then multiplied by the density. A tile larger than
            // the picture counts 0, which the lower bound turns into 1, so the divisions by
            // columns and rows are never by zero.
            columns = std::clamp(truncateToInt(static_cast<float>(truncateToInt(width / tileWidth)) * density), 1,
                                 maxCellsPerSide);
            rows = std::clamp(truncateToInt(static_cast<float>(truncateToInt(height / tileHeight)) * density), 1,
                              maxCellsPerSide);
            stepX = width / static_cast<float>(columns);
            stepY = height / static_cast<float>(rows);
            // Negative when tiles overlap: a step of 146.3 and a width of 190 give about -21.9.
            // Adding half a tile then puts the first centre at half a step, 73.1.
            marginX = (width - (static_cast<float>(columns - 1) * stepX + tileWidth)) * 0.5f;
            marginY = (height - (static_cast<float>(rows - 1) * stepY + tileHeight)) * 0.5f;
        }

        float tileWidth;
        float tileHeight;
        int columns;
        int rows;
        float stepX;
        float stepY;
        float marginX;
        float marginY;
    };

    // Points off the mask read as 0, so a centre falling there fails the threshold in
    // generateTiles.
    uint8_t maskValue(const SxImageAlphaByte& mask, int x, int y)
    {
        if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
            return 0;
        return mask.getRow(y)[x];
    }
} // namespace

// An empty result means that no shape limits the tiles, and generateTiles then covers the whole
// picture. A shape that fails to load ends the same way as no shape chosen.
SxRef<SxImageAlphaByte> PhotoTile::buildShapeMask(int width, int height) const
{
    const PhotoTileAutoTileData& block = getTileData();
    if (block.tileShape.isEmpty() || width <= 0 || height <= 0)
        return {};
    const SxRef<SxImageAlphaByte> shape = alphaImageLoader("Shapes", block.tileShape);
    if (!shape || shape->isEmpty())
        return {};
    auto mask = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
    if (!mask)
        return {};
    // Only the strongly opaque part of the shape is used. It is stretched to fill the whole mask,
    // so empty borders in the shape image don't shrink the layout and its proportions follow the
    // picture.
    SxBounds sourceBox = shape->getBoundsAbove(200);
    if (sourceBox.left <= sourceBox.right && sourceBox.top <= sourceBox.bottom)
    {
        SxBounds wholeMask(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
        mask->drawScaled(*shape, sourceBox, wholeMask, 0);
    }
    return mask;
}

// Finds the opaque stretches of one mask row or column. The stride is the distance between
// neighbouring pixels of the line: 1 for a row, the mask's width for a column.
std::vector<std::pair<int, int>> PhotoTile::findLineRuns(const uint8_t* line, int length, int stride)
{
    std::vector<int> crossings;
    int level = 0;
    for (int i = 0; i < length; ++i)
    {
        const int value = line[static_cast<ptrdiff_t>(i) * stride];
        // The comparison is with the value at the last crossing, not with the previous pixel, so a
        // soft edge counts once however slowly it ramps. Starting from 0, crossings must alternate
        // between rising and falling: 0, 0, 255, 255, 0 gives crossings 2 and 4, hence the run (2,
        // 4).
        if (std::abs(value - level) > 200)
        {
            crossings.push_back(i);
            level = value;
        }
    }
    // An odd count means that the line ends while still opaque, so the open run is closed at the
    // last pixel.
    if (crossings.size() % 2 != 0)
        crossings.push_back(length - 1);

    std::vector<std::pair<int, int>> runs;
    for (size_t i = 0; i + 1 < crossings.size(); i += 2)
        runs.emplace_back(crossings[i], crossings[i + 1]);
    return runs;
}

void PhotoTile::generateTiles()
{
    tiles.clear();
    const PhotoTileAutoTileData& block = getTileData();
    const juce::Point<float> picture = getPreviewImageSize();
    const float width = picture.x;
    const float height = picture.y;
    // The negated test also stops on a NaN size, before anything divides by it.
    if (!(width >= 1.0f && height >= 1.0f))
        return;
    const SxRef<SxImageAlphaByte> mask = buildShapeMask(truncateToInt(width), truncateToInt(height));
    const TileGrid grid(block, width, height);
    // Must come before the band length is drawn below. The first addTile call replaces this seed
    // with the tile's own.
    seedTileRandom(static_cast<int32_t>(block.seed * 1000.0f));

    int added = 0;
    // The index goes up only for tiles that pass the size test, and it is part of the tile's seed,
    // so rejected runs don't alter the look of later tiles.
    const auto add = [&](juce::Point<float> centre, juce::Point<float> size, bool pull)
    {
        // A run of one pixel would give a tile without width, which no inverse map can handle.
        if (size.x >= 1.0f && size.y >= 1.0f)
            addTile(added++, centre, size, pull);
    };

    if (block.tileRatio < 3)
    {
        for (int c = 0; c < grid.columns; ++c)
            for (int r = 0; r < grid.rows; ++r)
            {
                const int x = truncateToInt(static_cast<float>(c) * grid.stepX + grid.marginX + grid.tileWidth * 0.5f);
                const int y = truncateToInt(static_cast<float>(r) * grid.stepY + grid.marginY + grid.tileHeight * 0.5f);
                if (!mask || maskValue(*mask, x, y) >= 50)
                    add({ static_cast<float>(x), static_cast<float>(y) }, { grid.tileWidth, grid.tileHeight }, true);
            }
    }
    else if (block.tileRatio == 3)
    {
        const float r0 = nextTileRandomFloat();
        // Drawn once, so all unmasked bands share one length. With width 1000, tileSizeShift 1 and
        // a draw of 0.5 it is 900 - 200 = 700.
        const float bandLength = width * 0.9f - r0 * width * 0.4f * block.tileSizeShift;
        for (int k = 0; k < grid.rows; ++k)
        {
            const int y = truncateToInt(static_cast<float>(k) * grid.stepY + grid.tileHeight * 0.5f);
            if (!mask)
            {
                add({ static_cast<float>(truncateToInt(width * 0.5f)), static_cast<float>(y) },
                    { bandLength, grid.tileHeight }, true);
                continue;
            }
            if (y < 0 || y >= mask->height)
                continue;
            // One band for each opaque run, centred on it and covering 90 percent of it: a run
            // from 100 to 300 gives centre 200 and length 180.
            for (const auto& [s, e] : findLineRuns(mask->getRow(y), mask->width, 1))
                add({ static_cast<float>(truncateToInt(static_cast<float>(s + e) * 0.5f)), static_cast<float>(y) },
                    { static_cast<float>(truncateToInt(static_cast<float>(e - s) * 0.9f)), grid.tileHeight }, true);
        }
    }
    else
    {
        const float r0 = nextTileRandomFloat();
        const float bandLength = height * 0.9f - r0 * height * 0.4f * block.tileSizeShift;
        for (int c = 0; c < grid.columns; ++c)
        {
            const int x = truncateToInt(static_cast<float>(c) * grid.stepX + grid.tileWidth * 0.5f);
            if (!mask)
            {
                add({ static_cast<float>(x), static_cast<float>(truncateToInt(height * 0.5f)) },
                    { grid.tileWidth, bandLength }, true);
                continue;
            }
            if (x < 0 || x >= mask->width)
                continue;
            // Reading a column with the width as stride relies on mask rows lying next to each
            // other without padding. These bands are added without pull, so they stay at the
            // centre of their run.
            for (const auto& [s, e] : findLineRuns(mask->data + x, mask->height, mask->width))
                add({ static_cast<float>(x), static_cast<float>(truncateToInt(static_cast<float>(s + e) * 0.5f)) },
                    { grid.tileWidth, static_cast<float>(truncateToInt(static_cast<float>(e - s) * 0.9f)) }, false);
        }
    }

    if (tiles.empty())
        return;
    // Marked before the shuffle, so the selected tile can end up anywhere in the list.
    tiles.front()->isSelected = true;
    const int count = static_cast<int>(tiles.size());
    for (int p = 0; p < count; ++p)
        std::swap(tiles[static_cast<size_t>(p)], tiles[static_cast<size_t>(randomIndex(nextTileRandomFloat(), count))]);
    selectFirstPending = true;
}

// Places one tile and gives it its look from the settings and its own random sequence. The tile
// belongs to the tiles list; the returned pointer is only borrowed and lasts as long as the tile
// stays there.
PhotoTilePlacement* PhotoTile::addTile(int index, juce::Point<float> centre, juce::Point<float> size, bool pull)
{
    const PhotoTileAutoTileData& block = getTileData();
    const juce::Point<float> picture = getPreviewImageSize();
    const juce::Point<float> output = compositeImage ? juce::Point<float>(static_cast<float>(compositeImage->width),
                                                                          static_cast<float>(compositeImage->height))
                                                     : picture;

    auto tile = std::make_unique<PhotoTilePlacement>();
    // Centre (100, 200), index 0 and block seed 0.5 give 20000 + 1 + 500 = 20501. The same request
    // with the same settings therefore rebuilds the same tile.
    const float seedSum = centre.x * centre.y + static_cast<float>(index + 1) + block.seed * 1000.0f;
    tile->seed = lowBitsOfTruncation(seedSum);
    seedTileRandom(tile->seed);

    int cx = truncateToInt(centre.x);
    int cy = truncateToInt(centre.y);
    // Drawn even when pull is false, so the later draws keep their places in the sequence.
    const float r1 = nextTileRandomFloat();
    if (pull)
    {
        // At pullToCenter 1 the centre moves 20 to 70 percent of the way to the middle. A draw of
        // 0.4 moves x from 100 to 260 in an output 1000 wide.
        const float p = (r1 * 0.5f + 0.2f) * block.pullToCenter;
        cx = truncateToInt(static_cast<float>(cx) + (output.x * 0.5f - static_cast<float>(cx)) * p);
        cy = truncateToInt(static_cast<float>(cy) + (output.y * 0.5f - static_cast<float>(cy)) * p);
    }

    // Varies evenly around 1: tileSizeShift 1 gives factors from 0.875 to 1.125, and 0 leaves the
    // size alone.
    const float k = nextTileRandomFloat() * block.tileSizeShift * 0.25f + 1.0f - block.tileSizeShift * 0.125f;
    tile->size = { k * size.x, k * size.y };
    tile->center = { static_cast<float>(cx), static_cast<float>(cy) };
    tile->orientation = nextTileRandomFloat() * block.tileRotation * 0.7f - block.tileRotation * 0.35f;
    tile->updateCorners();

    // The photo is placed around the middle of the picture, not of the tile, so the tile shows the
    // part of the photo it lies over. At imageShift 1 the photo is 5 to 15 percent larger and
    // slightly turned; at 0 it fits the picture exactly.
    tile->imagePlacement.center = { picture.x * 0.5f, picture.y * 0.5f };
    tile->imagePlacement.size = picture * ((nextTileRandomFloat() * 0.1f + 0.05f) * block.imageShift + 1.0f);
    tile->imagePlacement.orientation = (nextTileRandomFloat() * 0.1f - 0.05f) * block.imageShift;
    tile->imagePlacement.updateCorners();

    tile->contrastVariation = block.imageVariation;
    tile->colorVariation = block.colorVariation;
    tile->saturation = block.saturateShift;
    tile->curl = nextTileRandomFloat() * block.curl;
    tile->paperFade = block.paperFade;
    tile->paperFadeColor = block.paperFadeColor;
    tile->grain = block.grain;
    tile->paperTexture = block.paperTexture;
    tile->paperTextureScale = block.paperTextureScale;
    tile->borderSize = block.borderSize;
    tile->borderColor = block.borderColor;
    tile->borderShapeSize = block.borderShapeSize;
    tile->borderImage = block.borderShape;

    // The bounds are taken after the pull, resize and rotation, so the test sees the tile as it
    // would lie.
    const SxBounds box = tile->getBounds();
    if (pull && (box.left < 0.0f || box.right >= output.x || box.top < 0.0f || box.bottom >= output.y))
    {
        juce::Point<float> direction(output.x * 0.5f - centre.x, output.y * 0.5f - centre.y);
        const float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
        // Taken only for tiles that cross the border, so for the last tile it also moves the point
        // where the shuffle starts reading.
        const float r7 = nextTileRandomFloat();
        // A tile requested at the very centre has no direction to be pushed in and keeps its place.
        if (length > 0.0f)
        {
            direction /= length;
            // The largest overhang on one side sets the push: 20 pixels over the left border give
            // 28. pullToCenter scales this push and the extra random one below, so at 0 neither
            // moves the tile.
            const float over =
                std::max({ 0.0f - box.left, box.right - output.x, 0.0f - box.top, box.bottom - output.y }) * 1.4f;
            const int pushedX = truncateToInt(direction.x * over * block.pullToCenter + static_cast<float>(cx));
            const int pushedY = truncateToInt(direction.y * over * block.pullToCenter + static_cast<float>(cy));
            const float q = ((r7 * 0.5f) * (r7 * 0.5f) + 0.2f) * block.pullToCenter;
            tile->center = {
                static_cast<float>(truncateToInt(static_cast<float>(pushedX) + direction.x * output.x * 0.15f * q)),
                static_cast<float>(truncateToInt(static_cast<float>(pushedY) + direction.y * output.y * 0.15f * q))
            };
            // The centre has changed since the corners were last computed.
            tile->updateCorners();
        }
    }

    tiles.push_back(std::move(tile));
    return static_cast<PhotoTilePlacement*>(tiles.back().get());
}
