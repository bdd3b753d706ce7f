#include "Blurs.h"

#include "FloatToInt.h"
#include "RenderWorkers.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    // The rows and columns that source and destination have in common.
    struct CommonArea
    {
        int width, height;
    };

    template <typename Map> CommonArea commonArea(const Map& source, const Map& destination)
    {
        if (source.data == nullptr || destination.data == nullptr)
            return { 0, 0 };
        return { std::min(source.width, destination.width), std::min(source.height, destination.height) };
    }

    template <typename Map> void copyCommonArea(const Map& source, Map& destination, CommonArea area)
    {
        if (&source == &destination)
            return;
        for (int y = 0; y < area.height; ++y)
            std::memcpy(destination.getRow(y), source.getRow(y),
                        static_cast<size_t>(area.width) * sizeof(*source.data));
    }

    // The window half-width of a radius; beyond the image every window holds the
    // whole area, so larger values change nothing.
    int boxRadius(float radius, CommonArea area)
    {
        return std::min(truncateToInt(static_cast<double>(radius) + 0.5), std::max(area.width, area.height));
    }

    // Adds (sign 1) or takes away (sign -1) a row of values to the column sums of a window.
    void addToSums(std::vector<int32_t>& columnSum, int32_t& rowsInWindow, const uint8_t* row, int sign)
    {
        int32_t* sums = columnSum.data();
        for (size_t x = 0; x < columnSum.size(); ++x)
            sums[x] += sign * row[x];
        rowsInWindow += sign;
    }

    // Box means of the columns first..last of a row of a w-wide map from the column sums of its window of
    // rows; columnSum[i] holds the sum of column sumsFrom + i, for every column a window of the span reads.
    void meanRow(const std::vector<int32_t>& columnSum, int sumsFrom, int32_t rowsInWindow, int r, int w, int first,
                 int last, uint8_t* out)
    {
        const int32_t* sums = columnSum.data();
        int64_t sum = 0;
        int32_t columns = 0;
        for (int x = std::max(first - r, 0); x <= std::min(first + r, w - 1); ++x, ++columns)
            sum += sums[x - sumsFrom];
        for (int x = first; x <= last; ++x)
        {
            if (x > first && x + r < w)
            {
                sum += sums[x + r - sumsFrom];
                ++columns;
            }
            if (x > first && x - r - 1 >= 0)
            {
                sum -= sums[x - r - 1 - sumsFrom];
                --columns;
            }
            const double count = static_cast<double>(columns) * rowsInWindow;
            out[x - first] = static_cast<uint8_t>(static_cast<double>(sum) / count);
        }
    }

    // Part of a map held in an image of the part's size: the map's pixel (x, y) is the image's
    // (x - left, y - top).
    template <typename Image> struct Placed
    {
        Image& image;
        int left, top;

        auto at(int x, int y) const { return image.getRow(y - top) + (x - left); }
    };

    PixelRegion grown(const PixelRegion& region, int by, CommonArea area)
    {
        return { std::max(region.firstColumn - by, 0), std::max(region.firstRow - by, 0),
                 std::min(region.lastColumn + by, area.width - 1), std::min(region.lastRow + by, area.height - 1) };
    }

    // Box means of the pixels of `out` with windows clipped to the area, from a source that holds out's
    // rows and columns grown by r within the area. Running sums: per column the sum and count of the rows
    // in the vertical window, per row a sum and count across the window's columns. The sums are kept
    // exactly in integers, so every band of rows starts its window afresh and the bands run on the render
    // workers.
    void boxMeanOver(Placed<const SxImageAlphaByte> source, CommonArea area, int r, const PixelRegion& out,
                     Placed<SxImageAlphaByte> target)
    {
        const int w = area.width, h = area.height;
        const PixelRegion read = grown(out, r, area);
        RenderWorkers::forEachBand(out,
                                   [&](int firstRow, int lastRow)
                                   {
                                       std::vector<int32_t> columnSum(static_cast<size_t>(read.columns()), 0);
                                       int32_t rowsInWindow = 0;
                                       auto addRow = [&](int y, int sign)
                                       { addToSums(columnSum, rowsInWindow, source.at(read.firstColumn, y), sign); };

                                       for (int y = std::max(firstRow - r, 0); y <= std::min(firstRow + r, h - 1); ++y)
                                           addRow(y, 1);
                                       for (int y = firstRow; y <= lastRow; ++y)
                                       {
                                           if (y > firstRow && y + r < h)
                                               addRow(y + r, 1);
                                           if (y > firstRow && y - r - 1 >= 0)
                                               addRow(y - r - 1, -1);
                                           meanRow(columnSum, read.firstColumn, rowsInWindow, r, w, out.firstColumn,
                                                   out.lastColumn, target.at(out.firstColumn, y));
                                       }
                                   });
    }

    void boxMean(const SxImageAlphaByte& source, SxImageAlphaByte& destination, CommonArea area, int r)
    {
        boxMeanOver({ source, 0, 0 }, area, r, PixelRegion::whole(area.width, area.height), { destination, 0, 0 });
    }

    // boxMean of the map into itself without a copy of it. The rows are cut into one band per thread; before
    // any band writes, the rows that each band's window reads beyond its own rows are saved, and while a band
    // overwrites its rows it keeps the last r + 1 of them as they were. False, with nothing done, when the
    // saved rows would not be much smaller than a copy.
    bool boxMeanInPlace(SxImageAlphaByte& map, CommonArea area, int r)
    {
        const int w = area.width, h = area.height;
        const int bands = std::max(1, std::min(RenderWorkers::threadCount(), h));
        const auto rowsKept = static_cast<int64_t>(bands) * (3 * static_cast<int64_t>(r) + 2);
        if (rowsKept * 4 > h)
            return false;
        const auto rowBytes = static_cast<size_t>(w);
        const auto firstOf = [&](int band) { return static_cast<int>(static_cast<int64_t>(band) * h / bands); };

        // Per band: the r + 1 rows before it and the r rows after it, where they exist.
        std::vector<std::vector<uint8_t>> before(static_cast<size_t>(bands)), after(static_cast<size_t>(bands));
        for (int band = 0; band < bands; ++band)
        {
            const int first = firstOf(band), last = firstOf(band + 1) - 1;
            for (int y = std::max(first - r - 1, 0); y < first; ++y)
                before[static_cast<size_t>(band)].insert(before[static_cast<size_t>(band)].end(), map.getRow(y),
                                                         map.getRow(y) + rowBytes);
            for (int y = last + 1; y <= std::min(last + r, h - 1); ++y)
                after[static_cast<size_t>(band)].insert(after[static_cast<size_t>(band)].end(), map.getRow(y),
                                                        map.getRow(y) + rowBytes);
        }

        RenderWorkers::forEach(
            bands,
            [&](int band)
            {
                const int first = firstOf(band), last = firstOf(band + 1) - 1;
                const int beforeStart = std::max(first - r - 1, 0);
                std::vector<uint8_t> kept(static_cast<size_t>(r + 1) * rowBytes);
                // The source row y while row `next` is the next one this band writes.
                auto sourceRow = [&](int y, int next) -> const uint8_t*
                {
                    if (y < first)
                        return before[static_cast<size_t>(band)].data() +
                               static_cast<size_t>(y - beforeStart) * rowBytes;
                    if (y > last)
                        return after[static_cast<size_t>(band)].data() + static_cast<size_t>(y - last - 1) * rowBytes;
                    if (y >= next)
                        return map.getRow(y);
                    return kept.data() + static_cast<size_t>(y % (r + 1)) * rowBytes;
                };
                std::vector<int32_t> columnSum(rowBytes, 0);
                int32_t rowsInWindow = 0;
                auto addRow = [&](const uint8_t* row, int sign) { addToSums(columnSum, rowsInWindow, row, sign); };

                for (int y = beforeStart; y < std::min(first + r, h); ++y)
                    addRow(sourceRow(y, first), 1);
                for (int y = first; y <= last; ++y)
                {
                    if (y + r < h)
                        addRow(sourceRow(y + r, y), 1);
                    if (y - r - 1 >= 0)
                        addRow(sourceRow(y - r - 1, y), -1);
                    uint8_t* out = map.getRow(y);
                    std::memcpy(kept.data() + static_cast<size_t>(y % (r + 1)) * rowBytes, out, rowBytes);
                    meanRow(columnSum, 0, rowsInWindow, r, w, 0, w - 1, out);
                }
            });
        return true;
    }

    std::unique_ptr<SxImageAlphaByte> privateCopy(const SxImageAlphaByte& image)
    {
        auto copy = std::make_unique<SxImageAlphaByte>(image.width, image.height);
        if (copy->data == nullptr)
            return nullptr;
        copy->copyFrom(image);
        return copy;
    }

    // integerBlur over the given area of source and destination.
    void blurArea(const SxImageAlphaByte& source, SxImageAlphaByte& destination, CommonArea area, float radius)
    {
        if (area.width <= 0 || area.height <= 0)
            return;
        if (!(radius >= 1.0f))
        {
            copyCommonArea(source, destination, area);
            return;
        }
        const int r = boxRadius(radius, area);
        if (&source != &destination)
        {
            boxMean(source, destination, area, r);
            return;
        }
        if (boxMeanInPlace(destination, area, r))
            return;
        if (const auto copy = privateCopy(source))
            boxMean(*copy, destination, area, r);
    }
    // integerBlur's values at the pixels of `out`, in an image of out's size; null when it cannot be
    // allocated. The source holds out's rows and columns grown by the blur's reach within the area.
    std::unique_ptr<SxImageAlphaByte> blurredPart(Placed<const SxImageAlphaByte> source, CommonArea area, float radius,
                                                  const PixelRegion& out)
    {
        auto part = std::make_unique<SxImageAlphaByte>(out.columns(), out.lastRow - out.firstRow + 1);
        if (part->isEmpty())
            return nullptr;
        const Placed<SxImageAlphaByte> target { *part, out.firstColumn, out.firstRow };
        if (radius >= 1.0f)
            boxMeanOver(source, area, boxRadius(radius, area), out, target);
        else
            for (int y = out.firstRow; y <= out.lastRow; ++y)
                std::memcpy(target.at(out.firstColumn, y), source.at(out.firstColumn, y),
                            static_cast<size_t>(out.columns()));
        return part;
    }
} // namespace

void integerBlur(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius)
{
    blurArea(source, destination, commonArea(source, destination), radius);
}

void fractionalBlur(const SxImageAlphaByte& source, SxImageAlphaByte& destination, float radius)
{
    const CommonArea area = commonArea(source, destination);
    if (area.width <= 0 || area.height <= 0)
        return;
    if (!(radius > 0.0f))
    {
        copyCommonArea(source, destination, area);
        return;
    }
    if (radius >= 3.0f)
    {
        // The second pass stays inside the area the first one wrote.
        blurArea(source, destination, area, radius * 0.5f);
        blurArea(destination, destination, area, radius * 0.5f);
        return;
    }

    const float ceiling = std::ceil(radius);
    const float f = 1.0f - (ceiling - radius);
    const float floorRadius = static_cast<float>(static_cast<int>(radius));
    if (f == 1.0f)
    {
        integerBlur(source, destination, floorRadius);
        return;
    }
    // The ceiling pass reads the source before the floor pass may overwrite it.
    const auto ceilingPass = privateCopy(destination);
    if (ceilingPass == nullptr)
        return;
    integerBlur(source, *ceilingPass, ceiling);
    if (floorRadius >= 1.0f)
        integerBlur(source, destination, floorRadius);
    else
        copyCommonArea(source, destination, area);
    destination.blendTowards(*ceilingPass, f);
}

void fractionalBlurWithin(SxImageAlphaByte& map, float radius, const PixelRegion& region)
{
    const CommonArea area = commonArea(map, map);
    const PixelRegion out = grown(region, 0, area);
    if (area.width <= 0 || area.height <= 0 || out.isEmpty() || !(radius > 0.0f))
        return;
    const Placed<const SxImageAlphaByte> whole { map, 0, 0 };
    std::unique_ptr<SxImageAlphaByte> blurred;
    if (radius >= 3.0f)
    {
        // The second pass reads the first one's values within its reach of the region.
        const PixelRegion firstPass = grown(out, boxRadius(radius * 0.5f, area), area);
        if (const auto once = blurredPart(whole, area, radius * 0.5f, firstPass))
            blurred = blurredPart({ *once, firstPass.firstColumn, firstPass.firstRow }, area, radius * 0.5f, out);
    }
    else
    {
        // The mix of the two neighbouring whole radii.
        const float ceiling = std::ceil(radius);
        const float f = 1.0f - (ceiling - radius);
        blurred = blurredPart(whole, area, static_cast<float>(static_cast<int>(radius)), out);
        if (blurred != nullptr && f != 1.0f)
        {
            const auto ceilingPass = blurredPart(whole, area, ceiling, out);
            if (ceilingPass == nullptr)
                return;
            blurred->blendTowards(*ceilingPass, f);
        }
    }
    if (blurred == nullptr)
        return;
    for (int y = out.firstRow; y <= out.lastRow; ++y)
        std::memcpy(map.getRow(y) + out.firstColumn, blurred->getRow(y - out.firstRow),
                    static_cast<size_t>(out.columns()));
}

namespace
{
    // The weighted sums of raisedCosineBlur over the area, reading the source's heights row by row
    // through rows.row(y), for rows in the order the sums need them.
    template <typename Rows>
    void raisedCosineSums(Rows& rows, SxImageAlphaFloat& destination, CommonArea area, int radius)
    {
        const int w = area.width, h = area.height;
        // Weights k(d) for the distances that can occur inside the area; the
        // window never reaches further, whatever the radius (so x + r stays an int).
        const int r = std::min(radius, std::max(w, h) - 1);
        const float span = static_cast<float>(static_cast<int64_t>(radius) + 1);
        std::vector<float> weights(static_cast<size_t>(r) + 1);
        for (int d = 0; d <= r; ++d)
            weights[static_cast<size_t>(d)] = 0.5f * (1.0f + std::cos(static_cast<float>(d) / span * 3.141592f));
        auto k = [&](int d) { return weights[static_cast<size_t>(d < 0 ? -d : d)]; };

        // The weight sum across the columns used by each output column.
        std::vector<float> columnWeight(static_cast<size_t>(w), 0.0f);
        for (int x = 0; x < w; ++x)
            for (int c = std::max(0, x - r); c <= std::min(w - 1, x + r); ++c)
                columnWeight[static_cast<size_t>(x)] += k(c - x);

        std::vector<float> columnSums(static_cast<size_t>(w));
        std::vector<float> numerator(static_cast<size_t>(w));
        for (int y = 0; y < h; ++y)
        {
            // Down: the weighted sums of the rows around y, in order of the rows.
            std::fill(columnSums.begin(), columnSums.end(), 0.0f);
            float rowWeight = 0.0f;
            float* sums = columnSums.data();
            for (int yy = std::max(0, y - r); yy <= std::min(h - 1, y + r); ++yy)
            {
                const float kv = k(yy - y);
                const float* row = rows.row(yy);
                for (int c = 0; c < w; ++c)
                    sums[c] += row[c] * kv;
                rowWeight += kv;
            }

            // Across: for every column, the weighted sums of the columns around it,
            // in order of the columns.
            std::fill(numerator.begin(), numerator.end(), 0.0f);
            float* num = numerator.data();
            const int dMax = std::min(r, w - 1);
            for (int d = -dMax; d <= dMax; ++d)
            {
                const float kv = k(d);
                const int first = std::max(0, -d), last = std::min(w, w - d);
                for (int x = first; x < last; ++x)
                    num[x] += kv * sums[x + d];
            }
            float* out = destination.getRow(y);
            for (int x = 0; x < w; ++x)
                out[x] = num[x] / (columnWeight[static_cast<size_t>(x)] * rowWeight);
        }
    }

    // The rows of a float map as they are.
    struct FloatRows
    {
        const SxImageAlphaFloat& map;
        const float* row(int y) const { return map.getRow(y); }
    };

    // The rows of a coverage map as heights value / 255, each converted once into a ring that
    // holds the rows of one blur window.
    class CoverageRows
    {
    public:
        CoverageRows(const SxImageAlphaByte& coverage, int columns, int windowRows)
            : coverage(coverage), columns(columns),
              ring(static_cast<size_t>(windowRows) * static_cast<size_t>(columns)), slots(windowRows)
        {
        }

        const float* row(int y)
        {
            float* heights = ring.data() + static_cast<size_t>(y % slots) * static_cast<size_t>(columns);
            for (; converted <= y; ++converted)
            {
                float* into = ring.data() + static_cast<size_t>(converted % slots) * static_cast<size_t>(columns);
                const uint8_t* values = coverage.getRow(converted);
                for (int x = 0; x < columns; ++x)
                    into[x] = static_cast<float>(values[x]) / 255.0f;
            }
            return heights;
        }

    private:
        const SxImageAlphaByte& coverage;
        int columns;
        std::vector<float> ring;
        int slots;
        int converted = 0;
    };
} // namespace

void raisedCosineBlur(const SxImageAlphaFloat& source, SxImageAlphaFloat& destination, float radius)
{
    const CommonArea area = commonArea(source, destination);
    if (area.width <= 0 || area.height <= 0)
        return;
    const int r = truncateToInt(static_cast<double>(radius) + 0.5);
    if (r <= 0)
    {
        copyCommonArea(source, destination, area);
        return;
    }
    std::unique_ptr<SxImageAlphaFloat> copy;
    if (&source == &destination)
        copy = std::make_unique<SxImageAlphaFloat>(source);
    const SxImageAlphaFloat& input = copy ? *copy : source;
    if (input.data == nullptr)
        return;
    FloatRows rows { input };
    raisedCosineSums(rows, destination, area, r);
}

void raisedCosineBlur(const SxImageAlphaByte& coverage, SxImageAlphaFloat& destination, float radius)
{
    if (coverage.data == nullptr || destination.data == nullptr)
        return;
    const CommonArea area { std::min(coverage.width, destination.width), std::min(coverage.height, destination.height) };
    if (area.width <= 0 || area.height <= 0)
        return;
    const int r = std::max(truncateToInt(static_cast<double>(radius) + 0.5), 0);
    // The window holds at most the area's rows, however large the radius.
    CoverageRows rows(coverage, area.width, static_cast<int>(std::min<int64_t>(2 * int64_t { r } + 1, area.height)));
    if (r == 0)
    {
        for (int y = 0; y < area.height; ++y)
            std::memcpy(destination.getRow(y), rows.row(y), static_cast<size_t>(area.width) * sizeof(float));
        return;
    }
    raisedCosineSums(rows, destination, area, r);
}
