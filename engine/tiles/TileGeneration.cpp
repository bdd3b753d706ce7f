/*
 * Supplies the arithmetic behind automatic tile layout: seeds, cell counts, random variation,
 * shape masks, grid positions and runs along a line of pixels. Most of these functions depend on
 * their arguments alone, but placeImage and copyPhotoSettings draw from the shared tile sequence,
 * so the caller must seed it first and keep their order. Unusable input gives a neutral result,
 * such as a zero count or a null mask.
 */
#include "TileGeneration.h"

#include "FloatToInt.h"
#include "ImageLimits.h"
#include "PhotoJoinerAutoTileData.h"
#include "PhotoJoinerPlacement.h"
#include "Resampling.h"

#include <cmath>

int32_t TileGeneration::generationSeed(float blockSeed)
{
    return truncateToInt(blockSeed * 1000.0f);
}

int32_t TileGeneration::tileSeed(juce::Point<float> position, int index, float blockSeed)
{
    // For position (100, 50), index 0 and block seed 0.5 the sum is 5000 + 1 + 500 = 5501. The
    // index separates tiles that share a position.
    const float sum = position.x * position.y + static_cast<float>(index + 1) + blockSeed * 1000.0f;
    // A sum beyond the 64-bit range converts to the lowest 64-bit value, whose low 32 bits are 0.
    if (!(std::fabs(sum) < 0x1p63f))
        return 0;
    // Keeps the low 32 bits of a large sum instead of overflowing: 4294967808, which is 2^32 +
    // 512, gives 512.
    return static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(static_cast<int64_t>(sum))));
}

float TileGeneration::cellAspect(int32_t tileRatio)
{
    if (tileRatio == 2)
        return 0.8f;
    if (tileRatio == 1)
        return 1.5f;
    return 1.0f;
}

int TileGeneration::cellCount(float value)
{
    // The negated test also turns a value that is not a number into 0.
    if (!(value > 0.0f))
        return 0;
    // The limit is applied before the conversion, since converting a float too large for int is
    // undefined.
    return value >= static_cast<float>(maxCellsPerAxis) ? maxCellsPerAxis : static_cast<int>(value);
}

float TileGeneration::sizeFactor(float r, float tileSizeShift)
{
    // The factor is centred on 1: with tileSizeShift 1 it runs from 0.875 at r = 0 to 1.125 at r =
    // 1.
    return r * tileSizeShift * 0.25f + 1.0f - tileSizeShift * 0.125f;
}

float TileGeneration::angleJitter(float r, float tileRotation)
{
    // Centred on zero: with tileRotation 1 the result runs from -0.35 to 0.35.
    return r * tileRotation * 0.7f - tileRotation * 0.35f;
}

void TileGeneration::placeImage(SxPlacement& imagePlacement, juce::Point<float> picture, float imageShift)
{
    imagePlacement.center = { picture.x * 0.5f, picture.y * 0.5f };
    imagePlacement.size = picture;
    // The image is enlarged before it is turned, which leaves some spare at the edges. With
    // imageShift 1 and a draw of 0.5 the factor is 1.1; with imageShift 0 it is 1, but the draw is
    // still taken.
    const float enlargement = (nextTileRandomFloat() * 0.1f + 0.05f) * imageShift + 1.0f;
    imagePlacement.size *= enlargement;
    imagePlacement.orientation = (nextTileRandomFloat() * 0.1f - 0.05f) * imageShift;
    imagePlacement.updateCorners();
}

void TileGeneration::copyPhotoSettings(PhotoJoinerPlacement& tile, const PhotoJoinerAutoTileData& block)
{
    tile.contrastVariation = block.imageVariation;
    tile.colorVariation = block.colorVariation;
    tile.saturation = block.saturateShift;
    // Taken even if block.curl is 0, so the sequence advances by one in either case.
    tile.curl = nextTileRandomFloat() * block.curl;
    tile.paperTexture = block.paperTexture;
    tile.paperTextureScale = block.paperTextureScale;
    tile.paperFade = block.paperFade;
    tile.paperFadeColor = block.paperFadeColor;
    tile.grain = block.grain;
}

SxRef<SxImageAlphaByte> TileGeneration::makeShapeMask(const PackImageLoader& loader, const juce::String& name,
                                                      juce::Point<float> picture, int filter)
{
    const int width = truncateToInt(picture.x);
    const int height = truncateToInt(picture.y);
    // Returns null, which callers read as no mask, before any image is loaded or allocated.
    if (name.isEmpty() || !ImageLimits::isAcceptableSize(width, height))
        return {};
    const SxRef<SxImageRgbaBytes> image = loader("Shapes", name);
    if (!image || image->isEmpty())
        return {};
    const SxImageAlphaByte shape(*image);
    auto mask = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
    if (!mask || shape.isEmpty())
        return {};
    // Just the part of the shape above 200 is stretched over the picture, so empty borders in the
    // shape image do not shrink the layout.
    SxBounds shapeBox = shape.getBoundsAbove(200);
    SxBounds maskBox(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
    mask->drawScaled(shape, shapeBox, maskBox, filter);
    return mask;
}

uint8_t TileGeneration::maskValueAt(const SxImageAlphaByte& mask, int x, int y)
{
    // Positions outside the picture count as outside the shape; shifted cells can land there.
    if (x < 0 || y < 0 || x >= mask.width || y >= mask.height)
        return 0;
    return mask.getRow(y)[x];
}

TileGeneration::Grid::Grid(juce::Point<float> pictureSize, juce::Point<float> cellSize, int columnCount, int rowCount)
    : picture(pictureSize), cell(cellSize), columns(columnCount), rows(rowCount)
{
    stepX = columns > 0 ? picture.x / static_cast<float>(columns) : 0.0f;
    stepY = rows > 0 ? picture.y / static_cast<float>(rows) : 0.0f;
    // The margin centres the row of cells. Four columns of width 200 on a picture of 1000 have a
    // step of 250 and a margin of (1000 - 950) / 2 = 25, so the centres lie at 125, 375, 625 and
    // 875. Cells wider than the picture allows give a negative margin.
    marginX = (picture.x - (static_cast<float>(columns - 1) * stepX + cell.x)) * 0.5f;
    marginY = (picture.y - (static_cast<float>(rows - 1) * stepY + cell.y)) * 0.5f;
}

int TileGeneration::Grid::centreX(int column) const
{
    return truncateToInt(static_cast<float>(column) * stepX + marginX + cell.x * 0.5f);
}

int TileGeneration::Grid::centreY(int row) const
{
    return truncateToInt(static_cast<float>(row) * stepY + marginY + cell.y * 0.5f);
}

void TileGeneration::LineRuns::feed(int position, uint8_t value)
{
    // A jump of more than 200 from the last accepted level marks an edge; smaller changes leave
    // the level alone, so soft shading adds no edges. From level 255 a value of 40 is an edge, 150
    // is not.
    if (std::abs(static_cast<int>(value) - level) > 200)
    {
        positions.push_back(position);
        level = value;
    }
}

std::vector<std::pair<int, int>> TileGeneration::LineRuns::finish(int lastPosition)
{
    // An odd count means the last run is still open, so it ends at the last position. Edges at 3,
    // 9 and 12 with last position 20 give the runs (3, 9) and (12, 20).
    if (positions.size() % 2 != 0)
        positions.push_back(lastPosition);
    std::vector<std::pair<int, int>> runs;
    for (size_t i = 0; i + 1 < positions.size(); i += 2)
        runs.emplace_back(positions[i], positions[i + 1]);
    return runs;
}

std::vector<std::pair<int, int>> TileGeneration::findLineRuns(const uint8_t* line, int length, int stride)
{
    LineRuns runs;
    // stride is the distance in bytes between neighbours, so the same scan works along a row with
    // 1 or down a column with the row length.
    for (int i = 0; i < length; ++i)
        runs.feed(i, line[static_cast<ptrdiff_t>(i) * stride]);
    return runs.finish(length - 1);
}
