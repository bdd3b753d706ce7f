#include "ShadowStamper.h"

#include "BoxAverage.h"
#include "FloatToInt.h"
#include "RenderWorkers.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"

#include <atomic>
#include <cmath>
#include <memory>
#include <new>
#include <vector>

namespace
{
    int64_t truncateWide(float v)
    {
        return static_cast<int64_t>(truncateToInt(v));
    }

    // Joins intervals [start, end) whose starts never decrease into runs in
    // place, dropping empty ones; returns the number of runs.
    int mergeRuns(int* starts, int* ends, int count)
    {
        int runs = 0;
        for (int i = 0; i < count; ++i)
        {
            if (starts[i] >= ends[i])
                continue;
            if (runs > 0 && starts[i] <= ends[runs - 1])
                ends[runs - 1] = std::max(ends[runs - 1], ends[i]);
            else
            {
                starts[runs] = starts[i];
                ends[runs] = ends[i];
                ++runs;
            }
        }
        return runs;
    }

} // namespace

void ShadowStamper::Box::add(const Box& other)
{
    left = std::min(left, other.left);
    top = std::min(top, other.top);
    right = std::max(right, other.right);
    bottom = std::max(bottom, other.bottom);
}

// The lowest and highest of some heights, and whether all were finite.
struct ShadowStamper::HeightRange
{
    bool finite = true;
    float lowest = INFINITY, highest = -INFINITY;

    void add(const HeightRange& other)
    {
        finite = finite && other.finite;
        lowest = std::min(lowest, other.lowest);
        highest = std::max(highest, other.highest);
    }
};

// One strip's work: the item rows it fills, the stamp rows it makes for them,
// the source rows whose shadows reach those, and the source rows whose boxes it
// counts (every source row counts in one strip).
struct ShadowStamper::Strip
{
    Span out, made, reaching, owned;
};

// What every strip of one stamp shares.
struct ShadowStamper::Work
{
    Throw shadow;
    PixelRegion sources;
    HeightRange heights;
    BoxAverageAxis vertical;
    std::vector<BoxAverageSpan> columnSpans;

    // The stamp rows that source row y can write, one row wider each side for
    // rounding; every row for heights that are not finite. Both ends grow with y.
    Span reachOf(int y, int height) const
    {
        if (!heights.finite)
            return { 0, height - 1 };
        const float py = static_cast<float>(y) - shadow.baseY;
        // Products and differences round monotonically, so every height in the
        // range throws between these two.
        const float a = py - heights.lowest * shadow.stepY, b = py - heights.highest * shadow.stepY;
        if (!std::isfinite(a) || !std::isfinite(b))
            return { 0, height - 1 };
        const int64_t low = truncateWide(std::min(a, b)) - 1, high = truncateWide(std::max(a, b)) + 1;
        return { static_cast<int>(std::clamp<int64_t>(low, 0, height - 1)),
                 static_cast<int>(std::clamp<int64_t>(high, 0, height - 1)) };
    }

    // The source rows that reach the given stamp rows, found by halving as
    // the reach grows with y.
    Span reachingRows(Span rows, int height) const
    {
        int low = sources.firstRow, high = sources.lastRow + 1;
        while (low < high)
        {
            const int middle = low + (high - low) / 2;
            if (reachOf(middle, height).last < rows.first)
                low = middle + 1;
            else
                high = middle;
        }
        const int first = low;
        high = sources.lastRow + 1;
        while (low < high)
        {
            const int middle = low + (high - low) / 2;
            if (reachOf(middle, height).first <= rows.last)
                low = middle + 1;
            else
                high = middle;
        }
        return { first, low - 1 };
    }
};

ShadowStamper::ShadowStamper(const PixelMapView& itemMask, const SxImageAlphaFloat& heights, int supersampling)
    : item(itemMask), heightMap(heights), k(std::clamp(supersampling, 1, maxSupersampling)), width(item.width * k),
      height(item.height * k)
{
}

bool ShadowStamper::stamp(const Throw& shadow, const PixelRegion& sources, SxImageAlphaByte& target, Box& stamped) const
{
    stamped = {};
    if (sources.isEmpty())
        return true;
    // The spans of a box-averaged resize from the large stamp to the item's size.
    Work work { shadow,
                sources,
                heightRange(sources),
                BoxAverageAxis(0.0f, static_cast<float>(height) * (1.0f / static_cast<float>(item.height)), 0.0f,
                               height),
                {} };
    if (k != 1)
    {
        const BoxAverageAxis horizontal(0.0f, static_cast<float>(width) * (1.0f / static_cast<float>(item.width)), 0.0f,
                                        width);
        for (int x = 0; x < item.width; ++x)
            work.columnSpans.push_back(horizontal.span(x));
    }

    // Strips of about a megabyte of stamp stay in the cache while they are made
    // and averaged; a long throw makes them taller, so that most of the rows a
    // strip goes through are its own.
    const int threads = RenderWorkers::threadCount();
    const float spread = std::fabs((work.heights.highest - work.heights.lowest) * shadow.stepY);
    const int spreadRows =
        work.heights.finite && spread < static_cast<float>(height) ? truncateToInt(spread) + 4 : height;
    const int stampRows = std::max({ (1 << 20) / width, 8, spreadRows * 4 });
    const int stripRows = std::clamp(stampRows / k, 1, std::max(item.height / (threads * 4), 1));
    const int strips = (item.height + stripRows - 1) / stripRows;

    std::vector<Strip> layout(static_cast<size_t>(strips));
    int madeRows = 0;
    for (int index = 0; index < strips; ++index)
    {
        Strip& strip = layout[static_cast<size_t>(index)];
        strip.out = { index * stripRows, std::min((index + 1) * stripRows, item.height) - 1 };
        strip.made = strip.out;
        if (k != 1)
            strip.made = { std::max(work.vertical.span(strip.out.first).first, 0),
                           std::min(work.vertical.span(strip.out.last).end, height) - 1 };
        strip.owned = { std::max(strip.out.first * k, sources.firstRow),
                        std::min(strip.out.last * k + k - 1, sources.lastRow) };
        madeRows = std::max(madeRows, strip.made.last - strip.made.first + 1);
    }

    // One strip buffer per thread, made here rather than on the render workers: a worker's heap
    // would keep the pages of its freed buffer. A strip clears the rows it uses, so the buffers
    // are not cleared here. Without supersampling the strips are the target's own rows.
    const int helpers = std::min(threads, strips);
    std::vector<std::unique_ptr<uint8_t[]>> buffers(static_cast<size_t>(helpers));
    if (k != 1)
        for (std::unique_ptr<uint8_t[]>& buffer : buffers)
        {
            buffer.reset(new (std::nothrow) uint8_t[static_cast<size_t>(width) * static_cast<size_t>(madeRows)]);
            if (!buffer)
                return false;
        }
    std::vector<Box> boxes(static_cast<size_t>(strips));
    std::atomic<int> next { 0 };
    RenderWorkers::forEach(helpers,
                           [&](int helper)
                           {
                               uint8_t* const buffer = buffers[static_cast<size_t>(helper)].get();
                               for (int index = next++; index < strips; index = next++)
                               {
                                   Strip& strip = layout[static_cast<size_t>(index)];
                                   strip.reaching = work.reachingRows(strip.made, height);
                                   stampStrip(work, strip, buffer, target, boxes[static_cast<size_t>(index)]);
                               }
                           });
    for (const Box& box : boxes)
        stamped.add(box);
    return true;
}

ShadowStamper::HeightRange ShadowStamper::heightRange(const PixelRegion& sources) const
{
    const PixelRegion read { std::max(sources.firstColumn / k - 1, 0), std::max(sources.firstRow / k - 1, 0),
                             sources.lastColumn / k, sources.lastRow / k };
    std::vector<HeightRange> bands(static_cast<size_t>(read.lastRow - read.firstRow + 1));
    RenderWorkers::forEachBand(read,
                               [&](int first, int last)
                               {
                                   HeightRange& band = bands[static_cast<size_t>(first - read.firstRow)];
                                   for (int y = first; y <= last; ++y)
                                   {
                                       const float* heights = heightMap.getRow(y);
                                       for (int x = read.firstColumn; x <= read.lastColumn; ++x)
                                       {
                                           const float h = heights[x];
                                           // Without branches: h - h is 0 only for a finite height.
                                           band.finite &= h - h == 0.0f;
                                           band.lowest = std::min(band.lowest, h);
                                           band.highest = std::max(band.highest, h);
                                       }
                                   }
                               });
    HeightRange all;
    for (const HeightRange& band : bands)
        all.add(band);
    return all;
}

void ShadowStamper::stampStrip(const Work& work, const Strip& strip, uint8_t* buffer, SxImageAlphaByte& target,
                               Box& box) const
{
    const bool reaches = strip.reaching.first <= strip.reaching.last;
    uint8_t* const stripData = k != 1 ? buffer : target.getRow(strip.out.first);
    if (k != 1 && reaches)
        std::fill_n(stripData, static_cast<size_t>(strip.made.last - strip.made.first + 1) * width, uint8_t { 0 });

    const bool owns = strip.owned.first <= strip.owned.last;
    const int first = std::min(reaches ? strip.reaching.first : INT_MAX, owns ? strip.owned.first : INT_MAX);
    const int last = std::max(reaches ? strip.reaching.last : INT_MIN, owns ? strip.owned.last : INT_MIN);
    if (first > last)
        return;
    for (int itemY = first / k; itemY <= last / k; ++itemY)
    {
        // The source rows of this item row that reach the strip and those whose boxes it counts.
        const Span rows { itemY * k, itemY * k + k - 1 };
        const Span reaching { std::max(rows.first, strip.reaching.first), std::min(rows.last, strip.reaching.last) };
        const Span owned { std::max(rows.first, strip.owned.first), std::min(rows.last, strip.owned.last) };
        if (reaching.first <= reaching.last || owned.first <= owned.last)
            stampItemRow(work, strip, itemY, reaching, stripData, owned, box);
    }
    if (k == 1 || !reaches)
        return;

    std::vector<const uint8_t*> rows;
    for (int y = strip.out.first; y <= strip.out.last; ++y)
    {
        const BoxAverageSpan span = work.vertical.span(y);
        rows.clear();
        for (int r = span.first; r < span.end; ++r)
            rows.push_back(stripData + static_cast<size_t>(r - strip.made.first) * width);
        boxAverageRow(rows.data(), static_cast<int>(rows.size()), work.columnSpans.data(), item.width,
                      target.getRow(y));
    }
}

void ShadowStamper::stampItemRow(const Work& work, const Strip& strip, int itemY, Span reaching, uint8_t* stripData,
                                 Span owned, Box& box) const
{
    // Locals, as the strip's bytes could otherwise alias every field.
    const int factor = k, stampWidth = width, stampHeight = height;
    const float offsetX = work.shadow.baseX, offsetY = work.shadow.baseY;
    const float slopeX = work.shadow.stepX, slopeY = work.shadow.stepY;
    const int firstColumn = work.sources.firstColumn, lastColumn = work.sources.lastColumn;
    const Span made = strip.made;
    const bool owns = owned.first <= owned.last;
    const int aboveY = std::max(itemY - 1, 0);
    const size_t step = item.pixelBytes;
    const uint8_t* itemRow = item.at(0, itemY);
    const uint8_t* itemAbove = item.at(0, aboveY);
    const float* heights = heightMap.getRow(itemY);
    const float* heightsAbove = heightMap.getRow(aboveY);
    // Stamp rows and columns of a throw, both ends moving on with the source position.
    const auto firstOf = [](float p, float far, int size) { return std::clamp(truncateToInt(p - far), 0, size - 1); };
    const auto endOf = [](float p, float near, int size)
    { return static_cast<int>(std::clamp<int64_t>(truncateWide(p - near) + 1, 0, size)); };
    Box stamped;
    for (int itemX = firstColumn / factor; itemX <= lastColumn / factor; ++itemX)
    {
        const uint8_t a = itemRow[static_cast<size_t>(itemX) * step];
        if (a == 0)
            continue;
        const int leftX = std::max(itemX - 1, 0);
        const float h3 = heights[itemX];
        const float h1 = itemAbove[static_cast<size_t>(leftX) * step] != 0 ? heightsAbove[leftX] : h3;
        const float h2 = itemAbove[static_cast<size_t>(itemX) * step] != 0 ? heightsAbove[itemX] : h3;
        // Rounding is monotonic, so the nearest and farthest of the three
        // throws come from the smallest and largest of the three products.
        float nearX, farX, nearY, farY;
        extentOfThree(h1 * slopeX, h2 * slopeX, h3 * slopeX, nearX, farX);
        extentOfThree(h1 * slopeY, h2 * slopeY, h3 * slopeY, nearY, farY);
        // The columns are the same for every source row of the item row.
        const int firstX = std::max(itemX * factor, firstColumn);
        const int columns = std::min(itemX * factor + factor - 1, lastColumn) - firstX + 1;
        int columnStarts[maxSupersampling], columnEnds[maxSupersampling];
        for (int i = 0; i < columns; ++i)
        {
            const float px = static_cast<float>(firstX + i) - offsetX;
            columnStarts[i] = firstOf(px, farX, stampWidth);
            columnEnds[i] = endOf(px, nearX, stampWidth);
        }
        if (owns)
            stamped.add({ columnStarts[0], firstOf(static_cast<float>(owned.first) - offsetY, farY, stampHeight),
                          columnEnds[columns - 1],
                          endOf(static_cast<float>(owned.last) - offsetY, nearY, stampHeight) });
        int rowStarts[maxSupersampling], rowEnds[maxSupersampling], rows = 0;
        for (int y = reaching.first; y <= reaching.last; ++y, ++rows)
        {
            const float py = static_cast<float>(y) - offsetY;
            rowStarts[rows] = std::max(firstOf(py, farY, stampHeight), made.first);
            rowEnds[rows] = std::min(endOf(py, nearY, stampHeight), made.last + 1);
        }
        // The union of the boxes of all source positions is the product of the
        // runs their rows and their columns make.
        const int columnRuns = mergeRuns(columnStarts, columnEnds, columns);
        const int rowRuns = mergeRuns(rowStarts, rowEnds, rows);
        for (int r = 0; r < rowRuns; ++r)
            for (int sy = rowStarts[r]; sy < rowEnds[r]; ++sy)
            {
                uint8_t* row = stripData + static_cast<size_t>(sy - made.first) * static_cast<size_t>(stampWidth);
                for (int c = 0; c < columnRuns; ++c)
                    if (a == 255)
                        std::fill(row + columnStarts[c], row + columnEnds[c], uint8_t { 255 });
                    else
                        for (int sx = columnStarts[c]; sx < columnEnds[c]; ++sx)
                            row[sx] = std::max(row[sx], a);
            }
    }
    box.add(stamped);
}
