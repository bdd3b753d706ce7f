#include "FloatToInt.h"
#include "PhotoStrips.h"
#include "Resampling.h"
#include "SeededRandom.h"
#include "SxImageAlphaByte.h"
#include "TileGeneration.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
    // The strips' thickness and the counts of rows and columns laid over a width x height picture.
    TileGeneration::Grid layLines(const PhotoStripsAutoTileData& block, float aspect, juce::Point<float> picture)
    {
        const float scale = std::max(picture.x, picture.y) / 1024.0f;
        const float stripW = (block.tileSize * 60.0f + 10.0f) * scale;
        const float stripH = stripW / aspect;
        int cols = 0;
        int rows = 0;
        // A strip of no thickness (or of an unusable one) fits nowhere.
        if (stripW > 0.0f && std::isfinite(stripW) && std::isfinite(stripH))
        {
            const float density = block.extraTiles * 1.25f + 0.5f;
            cols =
                TileGeneration::cellCount(static_cast<float>(TileGeneration::cellCount(picture.x / stripW)) * density);
            rows =
                TileGeneration::cellCount(static_cast<float>(TileGeneration::cellCount(picture.y / stripH)) * density);
        }
        return TileGeneration::Grid(picture, { stripW, stripH }, cols, rows);
    }
    // How much of its run of the mask a strip covers.
    constexpr float stripLength = 0.9f;

    // Strips along the mask's runs on rows scanned left to right, or on columns scanned top to bottom;
    // addRunStrip(centre, size, angle) takes each.
    template <typename AddRunStrip>
    void layLineStrips(const SxImageAlphaByte& mask, const TileGeneration::Grid& grid, bool rows,
                       AddRunStrip&& addRunStrip)
    {
        const int lines = rows ? grid.rows : grid.columns;
        const int across = rows ? mask.height : mask.width;
        const int along = rows ? mask.width : mask.height;
        const float thickness = rows ? grid.cell.y : grid.cell.x;
        for (int k = 0; k < lines; ++k)
        {
            nextTileRandomFloat();
            const int at = rows ? grid.centreY(k) : grid.centreX(k);
            if (at < 0 || at >= across)
                continue;
            const uint8_t* line = rows ? mask.getRow(at) : mask.getRow(0) + at;
            for (const auto& [s, e] : TileGeneration::findLineRuns(line, along, rows ? 1 : mask.width))
            {
                const float middle = static_cast<float>(truncateToInt((s + e) * 0.5f));
                const float length = static_cast<float>(truncateToInt(static_cast<float>(e - s) * stripLength));
                const float position = static_cast<float>(at);
                if (rows)
                    addRunStrip({ middle, position }, { length, thickness }, 0.0f);
                else
                    addRunStrip({ position, middle }, { thickness, length }, 0.0f);
            }
        }
    }

    // Strips along the mask's runs on rays walked out from its centre, one ray a column of the grid, each
    // strip turned to its ray; addRunStrip(centre, size, angle) takes each.
    template <typename AddRunStrip>
    void layRayStrips(const SxImageAlphaByte& mask, const TileGeneration::Grid& grid, float tileSizeShift,
                      AddRunStrip&& addRunStrip)
    {
        const int width = mask.width;
        const int height = mask.height;
        const juce::Point<float> centre { static_cast<float>(truncateToInt(width * 0.5f)),
                                          static_cast<float>(truncateToInt(height * 0.5f)) };
        const int maxSteps = std::max(width, height);
        const float fullHeight = static_cast<float>(height);
        for (int k = 0; k < grid.columns; ++k)
        {
            const float r = nextTileRandomFloat();
            const float halfLength = (fullHeight * 0.9f - r * fullHeight * 0.4f * tileSizeShift) * 0.5f;
            const float halfThickness = grid.cell.x * 0.5f;
            const float theta = static_cast<float>(
                static_cast<double>(static_cast<float>(k) / static_cast<float>(grid.columns)) * 6.283185307179586);
            juce::Point<float> direction { halfThickness * std::cos(theta) + halfLength * std::sin(theta),
                                           halfLength * std::cos(theta) - halfThickness * std::sin(theta) };
            const float length = direction.getDistanceFromOrigin();
            // A ray without a direction walks nowhere and gives no strips.
            if (!(length > 0.0f && std::isfinite(length)))
                continue;
            direction /= length;

            const auto pointAt = [&](int step) { return centre + direction * static_cast<float>(step); };
            TileGeneration::LineRuns line;
            int lastStep = 0;
            for (int n = 0; n < maxSteps; ++n)
            {
                const juce::Point<float> p = pointAt(n);
                if (p.x < 0.0f || p.x >= static_cast<float>(width) || p.y < 0.0f || p.y >= fullHeight)
                    break;
                line.feed(n, mask.getRow(truncateToInt(p.y))[truncateToInt(p.x)]);
                lastStep = n;
            }
            for (const auto& [s, e] : line.finish(lastStep))
            {
                const juce::Point<float> a = pointAt(s);
                const juce::Point<float> b = pointAt(e);
                addRunStrip((a + b) * 0.5f,
                            { grid.cell.x, static_cast<float>(truncateToInt(a.getDistanceFrom(b) * stripLength)) },
                            theta);
            }
        }
    }
} // namespace

void PhotoStrips::generateStrips()
{
    tiles.clear();
    PhotoStripsAutoTileData& block = stripsData();
    if (block.tileShape.isEmpty())
        block.tileShape = "00_shape";

    const juce::Point<float> picture = getPreviewImageSize();
    const SxRef<SxImageAlphaByte> mask =
        TileGeneration::makeShapeMask(packImageLoader, block.tileShape, picture, ScaleFilter::bilinear);

    const TileGeneration::Grid grid = layLines(block, tileAspectRatio(), picture);
    seedTileRandom(TileGeneration::generationSeed(block.seed));

    // Every run counts, also one too short to leave a strip of any length, which gives none: a strip's
    // index goes into its seed, so skipping a run must not move the later strips onto other seeds and
    // with them other sizes, angles and curls.
    int runs = 0;
    const auto addRunStrip = [&](juce::Point<float> centre, juce::Point<float> size, float angle)
    {
        const int index = runs++;
        if (size.x > 0.0f && size.y > 0.0f)
            addStrip(index, centre, size, angle);
    };

    if (mask && (block.tileRatio == 0 || block.tileRatio == 1))
        layLineStrips(*mask, grid, block.tileRatio == 0, addRunStrip);
    else if (mask && block.tileRatio == 2)
        layRayStrips(*mask, grid, block.tileSizeShift, addRunStrip);

    if (!tiles.empty())
    {
        tiles.front()->isSelected = true;
        TileGeneration::shuffle(tiles);
    }
    selectFirstPending = true;
}

PhotoStripsPlacement& PhotoStrips::addStrip(int index, juce::Point<float> centre, juce::Point<float> size, float angle)
{
    const PhotoStripsAutoTileData& block = stripsData();
    auto owned = std::make_unique<PhotoStripsPlacement>();
    PhotoStripsPlacement& strip = *owned;

    strip.seed = TileGeneration::tileSeed(centre, index, block.seed);
    seedTileRandom(strip.seed);

    // Pulled towards the centre of the composite picture, or of the preview before the first render.
    const juce::Point<float> picture = getPreviewImageSize();
    const juce::Point<float> composite = compositeImage ? juce::Point<float>(static_cast<float>(compositeImage->width),
                                                                             static_cast<float>(compositeImage->height))
                                                        : picture;
    const float pull = (nextTileRandomFloat() * 0.5f + 0.2f) * block.pullToCenter;
    const float ix = static_cast<float>(truncateToInt(centre.x));
    const float iy = static_cast<float>(truncateToInt(centre.y));
    const float ddx = (composite.x * 0.5f - ix) * pull;
    const float ddy = (composite.y * 0.5f - iy) * pull;
    const bool rays = block.tileRatio == 2;
    strip.center = rays ? juce::Point<float>(static_cast<float>(truncateToInt(ddx * 1.5f + ix)),
                                             static_cast<float>(truncateToInt(ddy * 1.5f + iy)))
                        : juce::Point<float>(static_cast<float>(truncateToInt(ix + ddx)),
                                             static_cast<float>(truncateToInt(iy + ddy)));

    strip.size = size * TileGeneration::sizeFactor(nextTileRandomFloat(), block.tileSizeShift);

    const float turn = TileGeneration::angleJitter(nextTileRandomFloat(), block.tileRotation);
    strip.orientation = rays ? angle : turn;
    strip.updateCorners();

    TileGeneration::placeImage(strip.imagePlacement, picture, block.imageShift);
    TileGeneration::copyPhotoSettings(strip, block);
    strip.edgeCurl = nextTileRandomFloat() * block.edgeCurl;

    tiles.push_back(std::move(owned));
    return strip;
}
