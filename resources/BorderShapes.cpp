/*
 * Computes edge shapes from small formulas as grey images and paints a sample tile for each. A row
 * of the shapes table pairs a name with a cut function over one period; drawShape samples that
 * function, and drawThumbnail reads the pixels drawShape returns. The position in the table is the
 * index used throughout and also decides the file numbers in writeFiles, so moving a row renumbers
 * the files.
 */
#include "BorderShapes.h"

#include <algorithm>
#include <cmath>

namespace
{
    using ShapeSheets::GreyImage;

    constexpr double twoPi = 6.283185307179586;

    // One edge shape: how deep the cut reaches (0..1 of the deepest cut) at a
    // position t in [0, 1) of one period, the period's width in shape pixels, and
    // how many rows the edge takes to go from cut to kept.
    struct Shape
    {
        const char* name;
        int width;
        double softness;
        double (*cut)(double t);
    };

    double noCut(double)
    {
        return 0.0;
    }

    // Round bulges whose tops touch the edge.
    double scallops(double t)
    {
        // x runs from -1 to 1 over the period, so the cut is deepest at the ends and 0 in the
        // middle; t = 0.25 gives about 0.134. The max keeps rounding from putting a negative
        // number under the root.
        const double x = 2.0 * t - 1.0;
        return 1.0 - std::sqrt(std::max(0.0, 1.0 - x * x));
    }

    double zigZag(double t)
    {
        // Falls from 1 at t = 0 to 0 at the middle and rises again, so neighbouring periods meet
        // without a jump.
        return std::abs(2.0 * t - 1.0);
    }

    double waves(double t)
    {
        // Runs opposite to the zigzag: no cut at the ends of the period and the full cut in its
        // middle.
        return 0.5 - 0.5 * std::cos(twoPi * t);
    }

    // Round holes punched into a straight edge, as on a postage stamp.
    double stamp(double t)
    {
        // The hole is centred in the period and reaches from t = 0.16 to 0.84. It goes at most
        // half as deep as the deepest cut, 27.2 of the 64 rows.
        const double x = (t - 0.5) / 0.34;
        return std::abs(x) < 1.0 ? 0.5 * std::sqrt(1.0 - x * x) : 0.0;
    }

    // A torn paper edge: a few waves of whole periods, so the shape still repeats.
    double deckle(double t)
    {
        // Each row holds the cycles per period, the amplitude and the phase. The amplitudes add up
        // to 0.49, so the sum around 0.45 stays between -0.04 and 0.94 and the clamp can matter
        // only at the low end.
        const double waves[][3] = { { 1, 0.20, 0.3 },  { 3, 0.12, 1.7 },  { 7, 0.07, 4.1 },
                                    { 13, 0.05, 2.2 }, { 29, 0.03, 5.3 }, { 53, 0.02, 0.9 } };
        double cut = 0.45;
        for (const auto& wave : waves)
            cut += wave[1] * std::sin(twoPi * wave[0] * t + wave[2]);
        return std::clamp(cut, 0.0, 1.0);
    }

    const Shape shapes[] = {
        { "0_Square", 64, 1.0, noCut }, { "1_Scallops", 128, 1.0, scallops }, { "2_ZigZag", 64, 1.0, zigZag },
        { "3_Waves", 128, 1.0, waves }, { "4_Stamp", 64, 1.0, stamp },        { "5_Deckle", 256, 3.0, deckle },
    };

    // The deepest cut leaves the last rows of the shape whole.
    constexpr double deepestCut = 0.85 * BorderShapes::shapeHeight;
    // Averaging several depths per column smooths steep flanks, where the cut changes by many rows
    // within one pixel.
    constexpr int columnSamples = 4;

    uint8_t toByte(double value)
    {
        return static_cast<uint8_t>(std::clamp(std::lround(value * 255.0), 0L, 255L));
    }
} // namespace

const std::vector<const char*>& BorderShapes::getNames()
{
    static const std::vector<const char*> names = []
    {
        std::vector<const char*> list;
        for (const Shape& shape : shapes)
            list.push_back(shape.name);
        return list;
    }();
    return names;
}

GreyImage BorderShapes::drawShape(size_t index)
{
    // The index is used unchecked, so it must be below getNames().size().
    const Shape& shape = shapes[index];
    GreyImage image { shape.width, shapeHeight,
                      std::vector<uint8_t>(static_cast<size_t>(shape.width) * static_cast<size_t>(shapeHeight)) };
    // The depth of the cut at a few positions across each column, then the kept part of every row.
    std::vector<double> depths(static_cast<size_t>(shape.width * columnSamples));
    for (size_t i = 0; i < depths.size(); ++i)
        depths[i] = shape.cut((static_cast<double>(i) + 0.5) / static_cast<double>(depths.size())) * deepestCut;

    for (int y = 0; y < shapeHeight; ++y)
        for (int x = 0; x < shape.width; ++x)
        {
            double kept = 0.0;
            for (int s = 0; s < columnSamples; ++s)
            {
                const double depth = depths[static_cast<size_t>(x * columnSamples + s)];
                // The ramp is centred on the depth. With softness 1 and depth 10.5, row 9 gives 0,
                // row 10 gives 0.5 and row 11 gives 1. A depth of 0 keeps row 0 whole.
                kept += std::clamp((y + 0.5 - depth) / shape.softness + 0.5, 0.0, 1.0);
            }
            image.pixels[static_cast<size_t>(y) * static_cast<size_t>(shape.width) + static_cast<size_t>(x)] =
                toByte(kept / columnSamples);
        }
    return image;
}

GreyImage BorderShapes::drawThumbnail(size_t index)
{
    const GreyImage shape = drawShape(index);
    constexpr int inset = 8;
    constexpr double tileSide = thumbnailSize - 2 * inset;
    constexpr double depth = tileSide * 0.12;
    constexpr int samples = 3;
    // Converts thumbnail pixels to shape pixels: the tile side is 49, the edge depth 5.88, and so
    // the scale is about 10.9.
    const double scale = shapeHeight / depth;
    const auto keep = [&](double along, double into) -> double
    {
        if (into < 0.0)
            return 0.0;
        // The remainder repeats the shape along the edge; one 64 pixels wide comes round every
        // 5.88 thumbnail pixels.
        const int column = static_cast<int>(std::fmod(along * scale, static_cast<double>(shape.width)));
        const int row = std::min(static_cast<int>(into * scale), shapeHeight - 1);
        return shape.pixels[static_cast<size_t>(row) * static_cast<size_t>(shape.width) + static_cast<size_t>(column)] /
               255.0;
    };

    GreyImage image { thumbnailSize, thumbnailSize,
                      std::vector<uint8_t>(static_cast<size_t>(thumbnailSize) * thumbnailSize) };
    for (int y = 0; y < thumbnailSize; ++y)
        for (int x = 0; x < thumbnailSize; ++x)
        {
            double covered = 0.0;
            for (int j = 0; j < samples; ++j)
                for (int i = 0; i < samples; ++i)
                {
                    // e and f are the sample's position inside the tile, measured from its top
                    // left corner. Samples in the inset around it add nothing and leave the dark
                    // ground.
                    const double e = x - inset + (i + 0.5) / samples;
                    const double f = y - inset + (j + 0.5) / samples;
                    if (e < 0.0 || f < 0.0 || e >= tileSide || f >= tileSide)
                        continue;
                    double g = 1.0;
                    if (e < depth)
                        g = keep(f, e);
                    if (e > tileSide - depth)
                        g = keep(f, tileSide - e);
                    // Multiplying applies both cuts where two edges meet in a corner. The
                    // horizontal edges start 0.9 of a period further along than the vertical ones.
                    if (f < depth)
                        g *= keep(shape.width * 0.9 / scale + e, f);
                    if (f > tileSide - depth)
                        g *= keep(shape.width * 0.9 / scale + e, tileSide - f);
                    covered += g;
                }
            const double c = covered / (samples * samples);
            // Coverage is mapped to greys from 60 for the ground to 235 for the tile; three of
            // nine samples give 118.
            image.pixels[static_cast<size_t>(y) * thumbnailSize + static_cast<size_t>(x)] =
                toByte((60.0 + (235.0 - 60.0) * c) / 255.0);
        }
    return image;
}

bool BorderShapes::writeFiles(const juce::File& folder)
{
    for (size_t index = 0; index < getNames().size(); ++index)
    {
        const juce::String number(static_cast<int>(index) + 1);
        if (!ShapeSheets::writePngFile(folder.getChildFile("border_" + number + ".png"), drawShape(index)) ||
            !ShapeSheets::writePngFile(folder.getChildFile("border_thumbnail_" + number + ".png"),
                                       drawThumbnail(index)))
            return false;
    }
    return true;
}
