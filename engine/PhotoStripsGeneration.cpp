#include "FloatToInt.h"
#include "PhotoStrips.h"
#include "Resampling.h"
#include "SeededRandom.h"
#include "SxImageAlphaByte.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace
{
    // The runs where one line of the shape mask crosses the shape. A level starts at 0; every position whose
    // value differs from the level by more than 200 is recorded and becomes the level. The recorded positions,
    // closed by the line's last position when their number is odd, pair up into (start, end) runs.
    class LineRuns
    {
    public:
        void feed(int position, uint8_t value)
        {
            if (std::abs(static_cast<int>(value) - level) > 200)
            {
                positions.push_back(position);
                level = value;
            }
        }

        std::vector<std::pair<int, int>> finish(int lastPosition)
        {
            if (positions.size() % 2 != 0)
                positions.push_back(lastPosition);
            std::vector<std::pair<int, int>> runs;
            for (size_t i = 0; i + 1 < positions.size(); i += 2)
                runs.emplace_back(positions[i], positions[i + 1]);
            return runs;
        }

    private:
        int level = 0;
        std::vector<int> positions;
    };

    // The shape's box of pixels above 200 stretched over a width x height mask; null when the shape is missing,
    // has no such pixel or the mask cannot be made.
    SxRef<SxImageAlphaByte> buildShapeMask(const PackImageLoader& loader, const juce::String& name, int width,
                                           int height)
    {
        const SxRef<SxImageRgbaBytes> image = loader ? loader("Shapes", name) : SxRef<SxImageRgbaBytes>();
        if (!image || image->isEmpty())
            return {};
        const SxImageAlphaByte shape(*image);
        SxBounds sourceBox = shape.getBoundsAbove(200);
        if (sourceBox.right < sourceBox.left || sourceBox.bottom < sourceBox.top)
            return {};
        auto mask = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
        if (!mask)
            return {};
        SxBounds destinationBox { 0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1) };
        mask->drawScaled(shape, sourceBox, destinationBox, ScaleFilter::bilinear);
        return mask;
    }

    // The lines laid over the picture: strip thickness and length across the lines, their counts, steps and
    // margins. Counts never exceed the picture's pixels along them: more lines would only repeat a pixel line.
    struct StripGrid
    {
        StripGrid(const PhotoStripsAutoTileData& block, float aspect, float width, float height)
        {
            const float scale = std::max(width, height) / 1024.0f;
            stripW = (block.tileSize * 60.0f + 10.0f) * scale;
            stripH = stripW / aspect;
            if (!(stripW > 0.0f && stripH > 0.0f && std::isfinite(stripW) && std::isfinite(stripH)))
                return;
            const float extra = block.extraTiles * 1.25f + 0.5f;
            cols = std::clamp(truncateToInt(static_cast<float>(truncateToInt(width / stripW)) * extra), 0,
                              static_cast<int>(width));
            rows = std::clamp(truncateToInt(static_cast<float>(truncateToInt(height / stripH)) * extra), 0,
                              static_cast<int>(height));
            if (cols > 0)
            {
                stepX = width / static_cast<float>(cols);
                marginX = (width - (static_cast<float>(cols - 1) * stepX + stripW)) * 0.5f;
            }
            if (rows > 0)
            {
                stepY = height / static_cast<float>(rows);
                marginY = (height - (static_cast<float>(rows - 1) * stepY + stripH)) * 0.5f;
            }
        }

        float stripW = 0.0f;
        float stripH = 0.0f;
        int cols = 0;
        int rows = 0;
        float stepX = 0.0f;
        float stepY = 0.0f;
        float marginX = 0.0f;
        float marginY = 0.0f;
    };

    // The low 32 bits of a value truncated to a 64-bit integer; 0 for a value that is not finite.
    int32_t lowBitsOf(float value)
    {
        if (!std::isfinite(value))
            return 0;
        const double held = std::clamp(static_cast<double>(value), -9.2e18, 9.2e18);
        return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(held))));
    }
} // namespace

void PhotoStrips::generateStrips()
{
    tiles.clear();
    PhotoStripsAutoTileData& block = stripsData();
    if (block.tileShape.isEmpty())
        block.tileShape = "00_shape";

    const juce::Point<float> picture = getPreviewImageSize();
    const int width = truncateToInt(picture.x);
    const int height = truncateToInt(picture.y);
    const SxRef<SxImageAlphaByte> mask = width > 0 && height > 0
                                             ? buildShapeMask(packImageLoader, block.tileShape, width, height)
                                             : SxRef<SxImageAlphaByte>();

    const StripGrid grid(block, tileAspectRatio(), static_cast<float>(width), static_cast<float>(height));
    seedTileRandom(truncateToInt(block.seed * 1000.0f));

    int added = 0;
    const auto addRunStrip = [&](juce::Point<float> centre, juce::Point<float> size, float angle)
    {
        // A run too short to leave a strip of any length gives none.
        if (!(size.x > 0.0f && size.y > 0.0f))
            return;
        addStrip(added, centre, size, angle);
        ++added;
    };

    if (mask)
    {
        const float stripLength = 0.9f;
        if (block.tileRatio == 0 || block.tileRatio == 1)
        {
            // Rows scanned left to right, or columns scanned top to bottom.
            const bool rows = block.tileRatio == 0;
            const int lines = rows ? grid.rows : grid.cols;
            const int across = rows ? height : width;
            const int along = rows ? width : height;
            const float step = rows ? grid.stepY : grid.stepX;
            const float margin = rows ? grid.marginY : grid.marginX;
            const float thickness = rows ? grid.stripH : grid.stripW;
            for (int k = 0; k < lines; ++k)
            {
                nextTileRandomFloat();
                const int at = truncateToInt(static_cast<float>(k) * step + margin + thickness * 0.5f);
                if (at < 0 || at >= across)
                    continue;
                LineRuns line;
                for (int p = 0; p < along; ++p)
                    line.feed(p, rows ? mask->getRow(at)[p] : mask->getRow(p)[at]);
                for (const auto& [s, e] : line.finish(along - 1))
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
        else if (block.tileRatio == 2)
        {
            const juce::Point<float> centre { static_cast<float>(truncateToInt(width * 0.5f)),
                                              static_cast<float>(truncateToInt(height * 0.5f)) };
            const int maxSteps = std::max(width, height);
            const float fullHeight = static_cast<float>(height);
            for (int k = 0; k < grid.cols; ++k)
            {
                const float r = nextTileRandomFloat();
                const float halfLength = (fullHeight * 0.9f - r * fullHeight * 0.4f * block.tileSizeShift) * 0.5f;
                const float halfThickness = grid.stripW * 0.5f;
                const float theta = static_cast<float>(
                    static_cast<double>(static_cast<float>(k) / static_cast<float>(grid.cols)) * 6.283185307179586);
                juce::Point<float> direction { halfThickness * std::cos(theta) + halfLength * std::sin(theta),
                                               halfLength * std::cos(theta) - halfThickness * std::sin(theta) };
                const float length = direction.getDistanceFromOrigin();
                // A ray without a direction walks nowhere and gives no strips.
                if (!(length > 0.0f && std::isfinite(length)))
                    continue;
                direction /= length;

                const auto pointAt = [&](int step) { return centre + direction * static_cast<float>(step); };
                LineRuns line;
                int lastStep = 0;
                for (int n = 0; n < maxSteps; ++n)
                {
                    const juce::Point<float> p = pointAt(n);
                    if (p.x < 0.0f || p.x >= static_cast<float>(width) || p.y < 0.0f || p.y >= fullHeight)
                        break;
                    line.feed(n, mask->getRow(truncateToInt(p.y))[truncateToInt(p.x)]);
                    lastStep = n;
                }
                for (const auto& [s, e] : line.finish(lastStep))
                {
                    const juce::Point<float> a = pointAt(s);
                    const juce::Point<float> b = pointAt(e);
                    addRunStrip((a + b) * 0.5f,
                                { grid.stripW, static_cast<float>(truncateToInt(a.getDistanceFrom(b) * stripLength)) },
                                theta);
                }
            }
        }
    }

    if (!tiles.empty())
    {
        tiles.front()->isSelected = true;
        const int count = static_cast<int>(tiles.size());
        for (int p = 0; p < count; ++p)
            std::swap(tiles[static_cast<size_t>(p)],
                      tiles[static_cast<size_t>(randomIndex(nextTileRandomFloat(), count))]);
    }
    selectFirstPending = true;
}

PhotoStripsPlacement& PhotoStrips::addStrip(int index, juce::Point<float> centre, juce::Point<float> size, float angle)
{
    const PhotoStripsAutoTileData& block = stripsData();
    auto owned = std::make_unique<PhotoStripsPlacement>();
    PhotoStripsPlacement& strip = *owned;

    strip.seed = lowBitsOf(static_cast<float>(index + 1) + centre.y * centre.x + block.seed * 1000.0f);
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

    const float k = nextTileRandomFloat() * block.tileSizeShift * 0.25f + 1.0f - block.tileSizeShift * 0.125f;
    strip.size = { k * size.x, k * size.y };

    const float turn = nextTileRandomFloat() * block.tileRotation * 0.7f - block.tileRotation * 0.35f;
    strip.orientation = rays ? angle : turn;
    strip.updateCorners();

    strip.imagePlacement.center = picture * 0.5f;
    strip.imagePlacement.size = picture * ((nextTileRandomFloat() * 0.1f + 0.05f) * block.imageShift + 1.0f);
    strip.imagePlacement.orientation = (nextTileRandomFloat() * 0.1f - 0.05f) * block.imageShift;
    strip.imagePlacement.updateCorners();

    strip.contrastVariation = block.imageVariation;
    strip.colorVariation = block.colorVariation;
    strip.saturation = block.saturateShift;
    strip.curl = nextTileRandomFloat() * block.curl;
    strip.edgeCurl = nextTileRandomFloat() * block.edgeCurl;
    strip.paperFade = block.paperFade;
    strip.paperFadeColor = block.paperFadeColor;
    strip.grain = block.grain;
    strip.paperTexture = block.paperTexture;
    strip.paperTextureScale = block.paperTextureScale;

    tiles.push_back(std::move(owned));
    return strip;
}
