/*
 * Scales, resizes and samples images of four bytes per pixel. drawScaled maps each target pixel
 * back to a source position and then reads one pixel, mixes four neighbours or averages a box of
 * them; equal sizes are copied instead. resize and resizeCanvasTo draw the image into a new buffer
 * through drawScaled and take that buffer over at the end, so a failed allocation leaves the image
 * as it was.
 */
#include "BilinearRows.h"
#include "FloatToInt.h"
#include "PixelBlend.h"
#include "Resampling.h"
#include "SxImageRgbaBytes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
    constexpr int resampleBpp = SxImageRgbaBytes::bytesPerPixel;

    // Where the bilinear sampler reads along one axis: the two neighbours and the
    // weight of the second. The position is held inside the image.
    struct Tap
    {
        int first, second;
        float weight;
    };

    // size must be at least 1. For size 10, position 3.25 gives pixels 3 and 4 with weight 0.25.
    // Position 12 is held at 9, where second repeats first and the weight is 0, so nothing past
    // the last pixel is read. A position that is not a number fails the comparison and becomes 0.
    inline Tap tap(float position, int size)
    {
        const float held = position > 0.0f ? std::min(position, static_cast<float>(size - 1)) : 0.0f;
        const int first = static_cast<int>(held);
        return { first, first < size - 1 ? first + 1 : first, held - static_cast<float>(first) };
    }

    // The four bytes of a pixel as floats, one lane each.
    using Lanes = float __attribute__((vector_size(16)));
    using IntLanes = int __attribute__((vector_size(16)));

    inline Lanes lanesOf(const uint8_t* p)
    {
        return Lanes { static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2]),
                       static_cast<float>(p[3]) };
    }

    // Every byte: trunc(p + (c - p) * t), clamped to 0..255 (mixColourIntoPixel).
    inline IntLanes mixLanes(Lanes p, Lanes c, float t)
    {
        // The conversion cuts off the fraction: from 10 to 20 at t = 0.25 is 12.5 and gives 12.
        // The comparisons and choices that follow work on each lane separately.
        IntLanes v = __builtin_convertvector(p + (c - p) * t, IntLanes);
        v = v < 0 ? 0 : v;
        return v > 255 ? 255 : v;
    }

    // The two horizontal mixes on the rows, then the vertical mix, each one
    // truncated to bytes as mixColourIntoPixel does.
    inline void bilinearPixel(const uint8_t* top, const uint8_t* bottom, const Tap& column, const Tap& row,
                              uint8_t* out)
    {
        const float tx = column.weight;
        const float ty = row.weight;
        // Truncating after each mix affects the result: with both weights 0.5, rows 10, 11 and 11,
        // 12 become 10 and 11, then 10, where a single mix of all four would give 11.
        const IntLanes upper =
            mixLanes(lanesOf(top + column.first * resampleBpp), lanesOf(top + column.second * resampleBpp), tx);
        const IntLanes lower = mixLanes(lanesOf(bottom + column.first * resampleBpp),
                                        lanesOf(bottom + column.second * resampleBpp), tx);
        const IntLanes v =
            mixLanes(__builtin_convertvector(upper, Lanes), __builtin_convertvector(lower, Lanes), ty);
        for (int i = 0; i < resampleBpp; ++i)
            out[i] = static_cast<uint8_t>(v[i]);
    }

    // The integer positions r with first <= r < end, split into those before 0
    // (outside the image) and those inside [0, size).
    struct BoxSpan
    {
        int64_t first, end;

        // Positions before 0 are counted although they are never read: first = -1 and end = 3
        // count 4, while reading starts at 0 and covers 3. 64 bits keep the product of a row count
        // and a column count from overflowing.
        int64_t count() const { return std::max<int64_t>(end - first, 0); }
        int64_t insideFirst() const { return std::max<int64_t>(first, 0); }
    };

    inline BoxSpan boxSpan(int index, float origin, float scale, float offset, int size)
    {
        // Source range of one target pixel. With scale 2.5 and no offsets, index 0 covers 0 to 2.5
        // and reads 0, 1, 2; index 1 covers 2.5 to 5 and reads 2, 3, 4. A partly covered pixel
        // thus counts in full for both.
        const float from = scale * (static_cast<float>(index) - origin) + offset;
        float to = scale * (static_cast<float>(index + 1) - origin) + offset;
        // A zero scale, or steps too small for a float at large positions, would leave the range
        // empty; it then gets a length of one.
        if (from >= to)
            to = from + 1.0f;
        // Only the end is limited to the image. A range that starts past the image therefore ends
        // before it begins, and count() gives 0.
        const float end = std::min(static_cast<float>(size), to);
        return { truncateToInt(from), static_cast<int64_t>(truncateToInt(std::ceil(end))) };
    }
} // namespace

PackedColor SxImageRgbaBytes::sampleBilinear(float x, float y) const
{
    if (data == nullptr)
        return 0;
    const Tap column = tap(x, width), row = tap(y, height);
    PackedColor result;
    // The mixed bytes go straight into the packed colour's memory, in the order they have within
    // an image.
    bilinearPixel(getRow(row.first), getRow(row.second), column, row, reinterpret_cast<uint8_t*>(&result));
    return result;
}

void SxImageRgbaBytes::drawScaled(const SxImageRgbaBytes& source, const SxBounds& s, const SxBounds& d, int filter)
{
    const float sw = s.right - s.left, sh = s.bottom - s.top;
    const float dw = d.right - d.left, dh = d.bottom - d.top;
    // Sizes are compared without their fractions, so 9.4 and 9.9 count as equal. The filter plays
    // no part in this case, and the box is rebuilt with whole extents before copying.
    if (truncateToInt(sw) == truncateToInt(dw) && truncateToInt(sh) == truncateToInt(dh))
    {
        const SxBounds box(s.left, s.top, s.left + static_cast<float>(truncateToInt(sw)),
                           s.top + static_cast<float>(truncateToInt(sh)));
        copyRegionFrom(source, box, { d.left, d.top });
        return;
    }
    // The widths alone decide here: a picture that keeps its width but grows in height is
    // box-averaged.
    if (filter == ScaleFilter::automatic)
        filter = sw < dw ? ScaleFilter::bilinear : ScaleFilter::boxAverage;
    if (filter == ScaleFilter::bicubic || filter == ScaleFilter::bilinearToo)
        filter = ScaleFilter::bilinear;
    if (source.data == nullptr || data == nullptr || filter < ScaleFilter::nearest || filter > ScaleFilter::boxAverage)
        return;

    // Only the loop limits are clipped to this image. The mapping below still starts from the
    // unclipped d.left and d.top, so a target box that begins at -5 with a step of 2 reads source
    // column 10 for target column 0.
    const int firstColumn = std::max(truncateToInt(d.left), 0);
    const int lastColumn = std::min(width - 1, truncateToInt(d.right));
    const int firstRow = std::max(truncateToInt(d.top), 0);
    const int lastRow = std::min(height - 1, truncateToInt(d.bottom));
    // Adding 1 includes the end pixel: source 0 to 99 onto target 0 to 9 is 100 / 10, a step of
    // 10, where the plain differences would give 11. Counts of zero or less return before they can
    // become divisors.
    const int destinationColumns = truncateToInt(dw + 1.0f), destinationRows = truncateToInt(dh + 1.0f);
    if (lastColumn < firstColumn || lastRow < firstRow || destinationColumns <= 0 || destinationRows <= 0)
        return;
    // The boxes count their end pixels.
    const float kx = static_cast<float>(truncateToInt(sw + 1.0f)) / static_cast<float>(destinationColumns);
    const float ky = static_cast<float>(truncateToInt(sh + 1.0f)) / static_cast<float>(destinationRows);
    const int columns = lastColumn - firstColumn + 1;
    const auto sourceX = [&](int j) { return kx * (static_cast<float>(j) - d.left) + s.left; };
    const auto sourceY = [&](int i) { return ky * (static_cast<float>(i) - d.top) + s.top; };

    if (filter == ScaleFilter::nearest)
    {
        // The source column for each target column is the same in every row, so it is worked out
        // once.
        std::vector<int> sourceColumns(static_cast<size_t>(columns));
        for (int j = 0; j < columns; ++j)
            sourceColumns[static_cast<size_t>(j)] = truncateToInt(sourceX(firstColumn + j));
        for (int i = firstRow; i <= lastRow; ++i)
        {
            const int sourceRow = truncateToInt(sourceY(i));
            uint8_t* target = getRow(i) + firstColumn * resampleBpp;
            // Positions outside the source give transparent black here, whereas the bilinear
            // branch repeats the edge pixel. The row is tested before getRow is called with it.
            const bool rowInside = sourceRow >= 0 && sourceRow < source.height;
            for (int j = 0; j < columns; ++j, target += resampleBpp)
            {
                const int c = sourceColumns[static_cast<size_t>(j)];
                storePixel(target, rowInside && c >= 0 && c < source.width
                                       ? loadPixel(source.getRow(sourceRow) + c * resampleBpp)
                                       : 0);
            }
        }
        return;
    }

    if (filter == ScaleFilter::bilinear)
    {
        // The taps receive columns and rows of this image, not offsets into the clipped area,
        // because sourceX and sourceY subtract the box's origin themselves.
        drawBilinearRows(
            *this, source, firstColumn, lastColumn, firstRow, lastRow,
            [&](int x) { return tap(sourceX(x), source.width); }, [&](int y) { return tap(sourceY(y), source.height); },
            [](uint8_t* target, int x, const uint8_t* top, const uint8_t* bottom, const Tap& column, const Tap& row)
            { bilinearPixel(top, bottom, column, row, target + x * resampleBpp); });
        return;
    }

    // Box average per byte; source positions before the image count as
    // transparent black.
    std::vector<BoxSpan> columnSpans(static_cast<size_t>(columns));
    for (int j = 0; j < columns; ++j)
        columnSpans[static_cast<size_t>(j)] = boxSpan(firstColumn + j, d.left, kx, s.left, source.width);
    for (int i = firstRow; i <= lastRow; ++i)
    {
        const BoxSpan rows = boxSpan(i, d.top, ky, s.top, source.height);
        uint8_t* target = getRow(i) + firstColumn * resampleBpp;
        for (int j = 0; j < columns; ++j, target += resampleBpp)
        {
            const BoxSpan& cols = columnSpans[static_cast<size_t>(j)];
            // The divisor includes the positions before the image, so edges fade out: one row with
            // columns -1 to 2 and three pixels of 200 gives 600 / 4 = 150.
            const int64_t count = rows.count() * cols.count();
            int64_t sums[resampleBpp] = {};
            for (int64_t r = rows.insideFirst(); r < rows.end; ++r)
            {
                const uint8_t* p = source.getRow(static_cast<int>(r)) + cols.insideFirst() * resampleBpp;
                for (int64_t c = cols.insideFirst(); c < cols.end; ++c, p += resampleBpp)
                    for (int b = 0; b < resampleBpp; ++b)
                        sums[b] += p[b];
            }
            // A span wholly past the end of the source has count 0 and gives 0 instead of a
            // division by zero.
            for (int b = 0; b < resampleBpp; ++b)
                target[b] = static_cast<uint8_t>(count > 0 ? sums[b] / count : 0);
        }
    }
}

// Moves the buffer, its size and the duty to free it, leaving other empty so that its destructor
// has nothing to free. other must be a different image, because this one's pixels are freed first.
void SxImageRgbaBytes::takePixelsFrom(SxImageRgbaBytes& other)
{
    freePixels();
    data = std::exchange(other.data, nullptr);
    width = std::exchange(other.width, 0);
    height = std::exchange(other.height, 0);
    ownsData = std::exchange(other.ownsData, false);
}

bool SxImageRgbaBytes::resize(int newWidth, int newHeight)
{
    SxImageRgbaBytes resized;
    if (!resized.allocate(newWidth, newHeight))
        return false;
    // Shrinking from 100 to 50 columns makes the step 2, so the box average takes in every source
    // column; bilinear would read just two neighbours at each position. Only the width decides
    // between them.
    resized.drawScaled(*this, SxBounds(0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1)),
                       SxBounds(0, 0, static_cast<float>(newWidth - 1), static_cast<float>(newHeight - 1)),
                       newWidth < width ? ScaleFilter::boxAverage : ScaleFilter::bilinear);
    takePixelsFrom(resized);
    return true;
}

bool SxImageRgbaBytes::resizeCanvasTo(const SxBounds& box)
{
    const SxBounds whole(0, 0, static_cast<float>(width - 1), static_cast<float>(height - 1));
    SxBounds covering = whole;
    covering.fitAround(box);
    SxImageRgbaBytes resized;
    // The new size counts the box's end pixels: left 10 and right 109 give 100 columns.
    if (!resized.allocate(truncateToInt(box.right - box.left + 1.0f), truncateToInt(box.bottom - box.top + 1.0f)))
        return false;
    // Whatever part of covering lies beyond the new canvas is cut off by the clipping in
    // drawScaled.
    resized.drawScaled(*this, whole, covering, ScaleFilter::bilinear);
    takePixelsFrom(resized);
    return true;
}
