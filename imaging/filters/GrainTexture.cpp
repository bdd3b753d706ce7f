#include "GrainTexture.h"

#include "FloatToInt.h"
#include "NoiseGenerator.h"
#include "PixelBlend.h"
#include "SxImageAlphaByte.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <system_error>
#include <thread>
#include <vector>

namespace
{
    // Where each column of the block falls on one octave's lattice. It does
    // not depend on the row, so it is worked out once per fill.
    struct OctaveColumns
    {
        std::vector<int> cell;      // lattice column left of the pixel
        std::vector<float> weight;  // smoothed position inside that cell
        std::vector<uint8_t> carry; // the right lattice values become the left ones
        // The lattice column whose value is on the left at each pixel, as a
        // row carries it from the texture's start: at the block's first pixel
        // the one right of the last cell that a row passed through before it
        // (column 0 at the texture's start), then the one right of the cell
        // it last carried over.
        std::vector<int> left;
    };

    int latticeCell(float column, float frequency, float cellSize)
    {
        return static_cast<int>(column * frequency / cellSize);
    }

    OctaveColumns octaveColumns(int width, float frequency, float cellSize, float columnOffset)
    {
        OctaveColumns columns;
        columns.cell.resize(static_cast<size_t>(width));
        columns.weight.resize(static_cast<size_t>(width));
        columns.carry.resize(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x)
        {
            const float position = (static_cast<float>(x) + columnOffset) * frequency / cellSize;
            const int ix = static_cast<int>(position);
            columns.cell[static_cast<size_t>(x)] = ix;
            columns.weight[static_cast<size_t>(x)] = noiseSmoothStep(position - static_cast<float>(ix));
            columns.carry[static_cast<size_t>(x)] =
                latticeCell(static_cast<float>(x + 1) + columnOffset, frequency, cellSize) > ix ? 1 : 0;
        }
        // A row of the texture carries the right value over each time it
        // enters a new cell; the cells never go down, so the last column
        // before the block in a lower cell is found by halving.
        int firstLeft = 0;
        const int start = static_cast<int>(columnOffset);
        if (width > 0 && start > 0 && columns.cell[0] > latticeCell(0.0f, frequency, cellSize))
        {
            int low = 0, high = start - 1;
            while (low < high)
            {
                const int middle = high - (high - low) / 2;
                if (latticeCell(static_cast<float>(middle), frequency, cellSize) < columns.cell[0])
                    low = middle;
                else
                    high = middle - 1;
            }
            firstLeft = latticeCell(static_cast<float>(low), frequency, cellSize) + 1;
        }
        columns.left.resize(static_cast<size_t>(width));
        for (int x = 0; x < width; ++x)
        {
            columns.left[static_cast<size_t>(x)] = firstLeft;
            if (columns.carry[static_cast<size_t>(x)])
                firstLeft = columns.cell[static_cast<size_t>(x)] + 1;
        }
        return columns;
    }

    GrainTexture::ColumnSpan spanWithin(GrainTexture::ColumnSpan span, int width)
    {
        return { std::max(span.first, 0), std::min(span.last, width - 1) };
    }

    // Adds one octave of one row's columns first..last into the column accumulators.
    void addOctaveRow(int32_t* acc, const OctaveColumns& columns, GrainTexture::ColumnSpan span, int h0, int h1,
                      float rowWeight, float amplitude)
    {
        int left0 = noiseHash16(h0 ^ columns.left[static_cast<size_t>(span.first)]);
        int left1 = noiseHash16(h1 ^ columns.left[static_cast<size_t>(span.first)]);
        int right0 = 0, right1 = 0;
        int lastCell = INT_MIN;
        const int* cell = columns.cell.data();
        const float* weight = columns.weight.data();
        const uint8_t* carry = columns.carry.data();
        for (int x = span.first; x <= span.last; ++x)
        {
            if (cell[x] != lastCell)
            {
                lastCell = cell[x];
                right0 = noiseHash16(h0 ^ (lastCell + 1));
                right1 = noiseHash16(h1 ^ (lastCell + 1));
            }
            const float s = weight[x];
            const int top = static_cast<int>(static_cast<float>(left0) + static_cast<float>(right0 - left0) * s);
            const int bottom = static_cast<int>(static_cast<float>(left1) + static_cast<float>(right1 - left1) * s);
            const float value = static_cast<float>(top) + static_cast<float>(bottom - top) * rowWeight;
            acc[x] = static_cast<int32_t>(value * amplitude + static_cast<float>(acc[x]));
            if (carry[x])
            {
                left0 = right0;
                left1 = right1;
            }
        }
    }
} // namespace

NoiseGenerator GrainTexture::grainNoise(int seed)
{
    NoiseGenerator noise(seed);
    noise.divisor = 5.0f;
    noise.basePeriod = 20.0f;
    noise.octaveCount = 7;
    noise.persistence = 0.75f;
    noise.update();
    return noise;
}

void GrainTexture::fillRows(uint8_t* pixels, int width, int height, ptrdiff_t rowStride, float a, float b, int seed,
                            float columnOffset, float rowOffset)
{
    if (width <= 0 || height <= 0)
        return;
    const std::vector<ColumnSpan> wholeRows(static_cast<size_t>(height), ColumnSpan { 0, width - 1 });
    fillRowSpans(pixels, width, height, rowStride, a, b, seed, columnOffset, rowOffset, wholeRows.data());
}

void GrainTexture::fillRowSpans(uint8_t* pixels, int width, int height, ptrdiff_t rowStride, float a, float b, int seed,
                                float columnOffset, float rowOffset, const ColumnSpan* spans)
{
    if (width <= 0 || height <= 0)
        return;
    const NoiseGenerator noise = grainNoise(seed);
    const int seedInt = truncateToInt(noise.seed);
    const float cellSize = a / 15.0f * b;
    // A cell size of zero, a negative or absurd one, or offsets that put the
    // lattice beyond the int range give neutral grain.
    const float finest = noise.frequencies[noise.octaveCount - 1] / cellSize;
    const float reach = std::max((std::fabs(columnOffset) + static_cast<float>(width)) * finest,
                                 (std::fabs(rowOffset) + static_cast<float>(height)) * finest);
    if (!(cellSize > 0.0f && reach < 1e9f))
    {
        for (int y = 0; y < height; ++y)
        {
            const ColumnSpan span = spanWithin(spans[y], width);
            if (span.first <= span.last)
                std::fill(pixels + static_cast<ptrdiff_t>(y) * rowStride + span.first,
                          pixels + static_cast<ptrdiff_t>(y) * rowStride + span.last + 1, uint8_t(127));
        }
        return;
    }

    std::vector<OctaveColumns> octaves;
    for (int i = 0; i < noise.octaveCount; ++i)
        octaves.push_back(octaveColumns(width, noise.frequencies[i], cellSize, columnOffset));

    std::vector<int32_t> acc(static_cast<size_t>(width));
    for (int y = 0; y < height; ++y)
    {
        const ColumnSpan span = spanWithin(spans[y], width);
        if (span.first > span.last)
            continue;
        std::fill(acc.begin() + span.first, acc.begin() + span.last + 1, 0);
        for (int i = 0; i < noise.octaveCount; ++i)
        {
            const float position = (static_cast<float>(y) + rowOffset) * noise.frequencies[i] / cellSize;
            const int iy = static_cast<int>(position);
            const float rowWeight = noiseSmoothStep(position - static_cast<float>(iy));
            addOctaveRow(acc.data(), octaves[static_cast<size_t>(i)], span, noiseRowHash(seedInt, noise.seed, iy),
                         noiseRowHash(seedInt, noise.seed, iy + 1), rowWeight, noise.amplitudes[i]);
        }
        uint8_t* row = pixels + static_cast<ptrdiff_t>(y) * rowStride;
        for (int x = span.first; x <= span.last; ++x)
            row[x] = static_cast<uint8_t>(std::clamp(static_cast<int>(acc[static_cast<size_t>(x)] / 257.0), 0, 255));
    }
}

void GrainTexture::generateRows(uint8_t* pixels, int width, int height, ptrdiff_t rowStride, float a, float b, int seed)
{
    const int topRows = height / 2;
    auto fillTop = [=] { fillRows(pixels, width, topRows, rowStride, a, b, seed, 0.0f, 0.0f); };
    std::thread worker;
    try
    {
        worker = std::thread(fillTop);
    }
    catch (const std::system_error&)
    {
        fillTop();
    }
    fillRows(pixels + static_cast<ptrdiff_t>(topRows) * rowStride, width, height - topRows, rowStride, a, b, seed, 0.0f,
             static_cast<float>(topRows));
    if (worker.joinable())
        worker.join();
}

void fillGrain(SxImageAlphaByte& image, float a, float b, int seed, float columnOffset, float rowOffset)
{
    if (image.data != nullptr)
        GrainTexture::fillRows(image.data, image.width, image.height, image.width, a, b, seed, columnOffset, rowOffset);
}

void generateGrain(SxImageAlphaByte& image, float a, float b, int seed)
{
    if (image.data != nullptr)
        GrainTexture::generateRows(image.data, image.width, image.height, image.width, a, b, seed);
}

void applyGrainToPixel(uint8_t* pixel, uint8_t grain, float amount)
{
    const PackedColor before = loadPixel(pixel);
    const int d = grain - 127;
    for (int channel = PixelBytes::red; channel <= PixelBytes::blue; ++channel)
        pixel[channel] = static_cast<uint8_t>(std::clamp(pixel[channel] + d, 0, 255));
    PixelBlend::mixColourIntoPixel(pixel, before, 1.0f - amount);
}
