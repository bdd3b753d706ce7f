#pragma once

#include "BackgroundSettings.h"
#include "SeededRandom.h"
#include "SxImageAlphaByte.h"
#include "SxSmartPtr.h"

#include <juce_graphics/juce_graphics.h>

#include <utility>
#include <vector>

class PhotoJoinerAutoTileData;
class PhotoJoinerPlacement;
class SxPlacement;

// The steps the tile effects' generators have in common. All arithmetic is
// single precision and every draw comes from the tile generator, so a stored
// seed reproduces the same tiles in every effect that uses these.
namespace TileGeneration
{
    // No generator lays out more cells than this across or down, whatever the
    // block asks for; ordinary settings stay far below it.
    constexpr int maxCellsPerAxis = 256;

    // The tile-random seed of one generation: int(seed * 1000).
    int32_t generationSeed(float blockSeed);

    // The seed of a new tile at a cell position, the index-th tile accepted (from
    // 0): the sum x * y + (index + 1) + blockSeed * 1000, truncated to 64 bits and
    // kept as its low 32 bits.
    int32_t tileSeed(juce::Point<float> position, int index, float blockSeed);

    // Cell width over height by layout: 1.5 for tileRatio 1, 0.8 for 2, otherwise 1.
    float cellAspect(int32_t tileRatio);

    // A cell count from a computed value: truncated toward zero, 0 for a negative
    // value or NaN, never more than maxCellsPerAxis.
    int cellCount(float value);

    // The size factor of a draw r: r * shift * 0.25 + 1 - shift * 0.125.
    float sizeFactor(float r, float tileSizeShift);
    // The angle of a draw r in radians: r * rotation * 0.7 - rotation * 0.35.
    float angleJitter(float r, float tileRotation);

    // The photo under a new tile: the whole picture, enlarged by one draw and
    // turned by the next, both scaled by imageShift. Recomputes the corners.
    void placeImage(SxPlacement& imagePlacement, juce::Point<float> picture, float imageShift);

    // Copies the block's photo settings into a new tile; its curl is the block's
    // times one draw.
    void copyPhotoSettings(PhotoJoinerPlacement& tile, const PhotoJoinerAutoTileData& block);

    // The shape `name` of the pack group "Shapes" as a picture-sized mask: the box
    // of its values above 200 stretched over the whole mask with the given filter.
    // Null when the name is empty, the shape cannot be loaded or the picture is
    // empty or too large.
    SxRef<SxImageAlphaByte> makeShapeMask(const PackImageLoader& loader, const juce::String& name,
                                          juce::Point<float> picture, int filter);

    // The mask at a pixel; a position outside the mask counts as outside the shape.
    uint8_t maskValueAt(const SxImageAlphaByte& mask, int x, int y);

    // Columns x rows cells of one size spread evenly over the picture: the steps
    // are the picture's size over the counts and the grid is centred.
    struct Grid
    {
        Grid(juce::Point<float> picture, juce::Point<float> cellSize, int columns, int rows);

        bool isEmpty() const { return columns <= 0 || rows <= 0; }
        // The centre of a column or row in whole pixels: int(i * step + margin + cell * 0.5).
        int centreX(int column) const;
        int centreY(int row) const;

        juce::Point<float> picture;
        juce::Point<float> cell;
        int columns;
        int rows;
        float stepX;
        float stepY;
        float marginX;
        float marginY;
    };

    // The runs where one line of a shape mask crosses the shape. A level starts at
    // 0; every position whose value differs from the level by more than 200 is
    // recorded and becomes the level. The recorded positions, closed by the line's
    // last position when their number is odd, pair up into (start, end) runs.
    class LineRuns
    {
    public:
        void feed(int position, uint8_t value);
        std::vector<std::pair<int, int>> finish(int lastPosition);

    private:
        int level = 0;
        std::vector<int> positions;
    };

    // The runs of `length` mask values `stride` bytes apart, positions counted in values.
    std::vector<std::pair<int, int>> findLineRuns(const uint8_t* line, int length, int stride);

    // The drawing order: every position from the first swaps with the one at a
    // drawn index (one draw each). A draw of exactly 1.0 picks the last entry.
    template <typename Entry> void shuffle(std::vector<Entry>& entries)
    {
        const int count = static_cast<int>(entries.size());
        for (int i = 0; i < count; ++i)
        {
            const int j = randomIndex(nextTileRandomFloat(), count);
            std::swap(entries[static_cast<size_t>(i)], entries[static_cast<size_t>(j)]);
        }
    }
} // namespace TileGeneration
