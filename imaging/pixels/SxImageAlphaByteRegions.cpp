/*
 * Finds 4-connected areas of values at or above a threshold, in two ways. From a given seed, one
 * scanline fill serves both floodFillLabels and floodFill, which differ in the small area type
 * that tests and marks a pixel. For a whole image, findRegionRuns cuts the rows into runs, joins
 * touching runs and groups them by region; findBlobs turns that result into boxes, seeds and
 * labels, and copyRegion writes one region's pixels into another map. floodFill and copyRegion
 * take their output values from the same table.
 */
#include "SxImageAlphaByte.h"
#include "SxImageShort.h"

#include "FloatToInt.h"
#include "RegionRuns.h"
#include "RenderWorkers.h"

#include <algorithm>
#include <array>
#include <memory>
#include <vector>

namespace
{
    constexpr int floodFillThreshold = 100;

    SxBounds seedBox(int seedX, int seedY)
    {
        return SxBounds(float(seedX), float(seedY), float(seedX), float(seedY));
    }

    struct FillPoint
    {
        int x, y;
    };

    // Scanline fill of the 4-connected area around a seed. `area.fillable(i)` says whether the
    // pixel at index i belongs to the area and is not filled yet, `area.fill(i)` fills it. The
    // stack holds the first pixel of every run met in the rows above and below a filled run.
    template <typename Area> SxBounds scanlineFill(int width, int height, int seedX, int seedY, Area& area)
    {
        // A seed outside the image gives a box of just that point, and nothing is filled.
        if (seedX < 0 || seedY < 0 || seedX >= width || seedY >= height)
            return seedBox(seedX, seedY);
        int left = seedX, right = seedX, top = seedY, bottom = seedY;
        std::vector<FillPoint> stack { { seedX, seedY } };
        const int64_t maxTaken = int64_t(width) * height;
        for (int64_t taken = 0; !stack.empty() && taken < maxTaken; ++taken)
        {
            const FillPoint p = stack.back();
            // A run can be stacked more than once. When a stacked point comes up after its run was
            // filled, both loops below end at once, because filled pixels no longer count as
            // fillable.
            stack.pop_back();
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);

            const size_t row = size_t(p.y) * size_t(width);
            const bool hasAbove = p.y > 0;
            const bool hasBelow = p.y < height - 1;
            // These tell whether the pixel visited last had a fillable neighbour above or below.
            // Only the change from no to yes stacks a point, so a long neighbouring run costs one
            // entry and not one per pixel.
            bool inRunAbove = false, inRunBelow = false;
            const auto visitNeighbours = [&](int x)
            {
                if (hasAbove)
                {
                    const bool fillable = area.fillable(row - size_t(width) + size_t(x));
                    if (fillable && !inRunAbove)
                        stack.push_back({ x, p.y - 1 });
                    inRunAbove = fillable;
                }
                if (hasBelow)
                {
                    const bool fillable = area.fillable(row + size_t(width) + size_t(x));
                    if (fillable && !inRunBelow)
                        stack.push_back({ x, p.y + 1 });
                    inRunBelow = fillable;
                }
            };

            for (int x = p.x; x < width && area.fillable(row + size_t(x)); ++x)
            {
                area.fill(row + size_t(x));
                right = std::max(right, x);
                visitNeighbours(x);
            }
            // The leftward walk starts beside p.x, while the flags still describe the right end of
            // the run. Kept, they could hide a neighbouring run that lies only to the left. The
            // reset may stack the run at p.x a second time, which costs one short pass.
            inRunAbove = inRunBelow = false;
            for (int x = p.x - 1; x >= 0 && area.fillable(row + size_t(x)); --x)
            {
                area.fill(row + size_t(x));
                left = std::min(left, x);
                visitNeighbours(x);
            }
        }
        return SxBounds(float(left), float(top), float(right), float(bottom));
    }

    struct LabelArea
    {
        const uint8_t* source;
        int16_t* labels;
        int threshold;
        int16_t label;

        // Any label already present, also one from an earlier fill, closes the pixel, so existing
        // regions act as walls.
        bool fillable(size_t i) const { return source[i] >= threshold && labels[i] == 0; }
        void fill(size_t i) const { labels[i] = label; }
    };

    // Source values 100..255 rescaled to 1..255, so that every filled pixel is non-zero.
    std::array<uint8_t, 256> makeFillValues()
    {
        std::array<uint8_t, 256> values {};
        for (int s = floodFillThreshold; s < 256; ++s)
        {
            // Examples: 100 gives 0 and is stored as 1, 178 gives 128 and is stored as 129, and
            // 255 gives 255 and stays. Entries below 100 keep the value 0.
            const int v = int(float(s - floodFillThreshold) / 155.0f * 255.0f);
            values[size_t(s)] = uint8_t(v == 255 ? 255 : v + 1);
        }
        return values;
    }

    const std::array<uint8_t, 256> fillValues = makeFillValues();

    struct MaskArea
    {
        const uint8_t* source;
        uint8_t* destination;

        // A zero in the destination means not filled yet. This works because the table has no zero
        // from 100 on; pixels that were non-zero before the fill are kept and block it.
        bool fillable(size_t i) const { return source[i] >= floodFillThreshold && destination[i] == 0; }
        void fill(size_t i) const { destination[i] = fillValues[source[i]]; }
    };

    bool sameSize(const SxImageAlphaByte& image, int width, int height)
    {
        return image.width == width && image.height == height;
    }
} // namespace

SxBounds SxImageAlphaByte::floodFillLabels(SxImageShort& labels, int threshold, int seedX, int seedY,
                                           int16_t label) const
{
    // One index addresses both arrays, so the sizes must match. A label of 0 is refused because it
    // would leave filled pixels looking unfilled. The box returned then is the same as for a
    // region of one pixel, so callers cannot tell the two apart.
    if (labels.width != width || labels.height != height || label == 0)
        return seedBox(seedX, seedY);
    LabelArea area { data, labels.data, threshold, label };
    return scanlineFill(width, height, seedX, seedY, area);
}

SxBounds SxImageAlphaByte::floodFill(SxImageAlphaByte& destination, int seedX, int seedY) const
{
    if (!sameSize(destination, width, height))
        return seedBox(seedX, seedY);
    MaskArea area { data, destination.data };
    return scanlineFill(width, height, seedX, seedY, area);
}

void SxImageAlphaByte::findBlobs(SxImageShort* labels, std::vector<SxBounds>& regionBoxes,
                                 std::vector<juce::Point<float>>& regionSeeds, int threshold) const
{
    if (width <= 0 || height <= 0)
        return;
    if (labels != nullptr && (labels->width != width || labels->height != height))
        return;
    // The inner min keeps the unsigned subtraction from wrapping when the list is already full.
    // With 990 boxes held, 10 more regions are allowed; at the limit none are, yet the label map
    // is still cleared.
    const RegionRuns regions = findRegionRuns(threshold, RegionRuns::maxRegions - std::min(RegionRuns::maxRegions, regionBoxes.size()));
    regionBoxes.insert(regionBoxes.end(), regions.boxes.begin(), regions.boxes.end());
    regionSeeds.insert(regionSeeds.end(), regions.seeds.begin(), regions.seeds.end());
    if (labels == nullptr)
        return;
    std::fill(labels->data, labels->data + size_t(width) * size_t(height), int16_t(0));
    for (size_t i = 0; i < regions.size(); ++i)
        for (size_t r = regions.start[i]; r < regions.start[i + 1]; ++r)
        {
            const RegionRuns::Run& run = regions.runs[r];
            int16_t* row = labels->getRow(run.y);
            // Labels count this call's regions from 1, whatever the lists held before. The box of
            // label n is therefore at the old list size plus n - 1.
            std::fill(row + run.firstX, row + run.lastX + 1, int16_t(i + 1));
        }
}

RegionRuns SxImageAlphaByte::findRegionRuns(int threshold, size_t maxRegions) const
{
    RegionRuns regions;
    // Region i owns the runs from start[i] up to, not including, start[i + 1]. The leading 0 makes
    // this hold for an empty result too.
    regions.start.push_back(0);
    if (width <= 0 || height <= 0 || maxRegions == 0)
        return regions;

    // Every row's runs, the rows scanned in bands.
    std::vector<std::vector<RegionRuns::Run>> rowRuns(static_cast<size_t>(height));
    // Each band appends only to the lists of its own rows, and the outer vector already has its
    // final size, so the threads share no list.
    RenderWorkers::forEachBand(PixelRegion::whole(width, height),
                               [&](int firstRow, int lastRow)
                               {
                                   for (int y = firstRow; y <= lastRow; ++y)
                                   {
                                       const uint8_t* row = getRow(y);
                                       auto& runs = rowRuns[size_t(y)];
                                       for (int x = 0; x < width;)
                                       {
                                           if (row[x] < threshold)
                                           {
                                               ++x;
                                               continue;
                                           }
                                           const int first = x;
                                           while (x < width && row[x] >= threshold)
                                               ++x;
                                           // Runs of a row are maximal: at least one pixel below
                                           // the threshold lies between two of them, and they are
                                           // stored from left to right. The joining below depends
                                           // on that order.
                                           runs.push_back({ y, first, x - 1 });
                                       }
                                   }
                               });
    // Running totals that give each row's place in the flat list. Rows with 2, 0 and 3 runs give
    // 0, 2, 2, 5, so row y has the runs from rowStart[y] up to rowStart[y + 1].
    std::vector<size_t> rowStart(size_t(height) + 1, 0);
    for (size_t y = 0; y < size_t(height); ++y)
        rowStart[y + 1] = rowStart[y] + rowRuns[y].size();
    std::vector<RegionRuns::Run> runs;
    runs.reserve(rowStart.back());
    for (auto& row : rowRuns)
    {
        runs.insert(runs.end(), row.begin(), row.end());
        // Swapping with an empty vector gives the row's memory back at once; clear would keep it.
        std::vector<RegionRuns::Run>().swap(row);
    }

    // Runs of neighbouring rows that share a column are joined; every set's root is its first
    // run in row-major order, which holds the region's first pixel.
    std::vector<size_t> parent(runs.size());
    for (size_t i = 0; i < parent.size(); ++i)
        parent[i] = i;
    // Follows the parents up to the root and shortens the path on the way by pointing each visited
    // run at its grandparent.
    const auto rootOf = [&](size_t i)
    {
        while (parent[i] != i)
            i = parent[i] = parent[parent[i]];
        return i;
    };
    for (size_t y = 1; y < size_t(height); ++y)
    {
        size_t above = rowStart[y - 1], here = rowStart[y];
        while (above < rowStart[y] && here < rowStart[y + 1])
        {
            const RegionRuns::Run& a = runs[above];
            const RegionRuns::Run& b = runs[here];
            // Only a shared column joins two runs. Columns 2..4 above 5..7 touch at a corner and
            // stay apart, which makes the areas 4-connected.
            if (a.firstX <= b.lastX && b.firstX <= a.lastX)
            {
                const size_t ra = rootOf(above), rb = rootOf(here);
                // The larger root always goes under the smaller, so a parent never has a higher
                // index than its child. The numbering below needs this.
                parent[std::max(ra, rb)] = std::min(ra, rb);
            }
            // The run that ends first cannot meet any later run of the other row, so it is the one
            // to leave behind. One pass over both rows finds every contact.
            if (a.lastX < b.lastX)
                ++above;
            else
                ++here;
        }
    }

    // Regions numbered in the order of their roots, those past the limit left out.
    constexpr size_t leftOut = ~size_t(0);
    std::vector<size_t> regionOf(runs.size(), leftOut);
    std::vector<size_t> runCount;
    for (size_t i = 0; i < runs.size(); ++i)
    {
        // A root comes no later than its members, so its region number is settled before they ask
        // for it. A root past the limit keeps leftOut and passes it on to its whole set.
        const size_t root = rootOf(i);
        if (root == i && regions.boxes.size() < maxRegions)
        {
            const RegionRuns::Run& first = runs[i];
            regionOf[i] = regions.boxes.size();
            regions.boxes.push_back(SxBounds(float(first.firstX), float(first.y), float(first.lastX), float(first.y)));
            regions.seeds.push_back({ float(first.firstX), float(first.y) });
            runCount.push_back(0);
        }
        const size_t region = regionOf[root];
        regionOf[i] = region;
        if (region == leftOut)
            continue;
        SxBounds& box = regions.boxes[region];
        box.left = std::min(box.left, float(runs[i].firstX));
        box.right = std::max(box.right, float(runs[i].lastX));
        // Runs come in row order, so the latest one is always the lowest; the top was fixed by the
        // first run.
        box.bottom = float(runs[i].y);
        ++runCount[region];
    }

    // The runs grouped by region, each region's kept in row-major order.
    regions.start.resize(regions.size() + 1);
    for (size_t i = 0; i < regions.size(); ++i)
        regions.start[i + 1] = regions.start[i] + runCount[i];
    regions.runs.resize(regions.start.back());
    // The next free place of each region. With 3 and 2 runs, start is 0, 3, 5 and the places begin
    // at 0 and 3. Filling in list order keeps each region's runs sorted.
    std::vector<size_t> next(regions.start.begin(), regions.start.end() - 1);
    for (size_t i = 0; i < runs.size(); ++i)
        if (regionOf[i] != leftOut)
            regions.runs[next[regionOf[i]]++] = runs[i];
    return regions;
}

void SxImageAlphaByte::copyRegion(const RegionRuns& regions, size_t region, SxImageAlphaByte& destination,
                                  juce::Point<int> at) const
{
    if (region >= regions.size())
        return;
    const SxBounds& box = regions.boxes[region];
    // Added to an image position, these give the destination position: a box starting at column 10
    // and placed at 3 has shiftX = -7.
    const int shiftX = at.x - truncateToInt(box.left), shiftY = at.y - truncateToInt(box.top);
    for (size_t r = regions.start[region]; r < regions.start[region + 1]; ++r)
    {
        const RegionRuns::Run& run = regions.runs[r];
        const int y = run.y + shiftY;
        if (run.y < 0 || run.y >= height || y < 0 || y >= destination.height)
            continue;
        // Clips the run to both maps in image columns. With shiftX = -7, columns below 7 would
        // land left of the destination and are cut. A run wholly outside ends with firstX above
        // lastX and copies nothing.
        const int firstX = std::max({ run.firstX, 0, -shiftX });
        const int lastX = std::min({ run.lastX, width - 1, destination.width - 1 - shiftX });
        const uint8_t* source = getRow(run.y);
        uint8_t* target = destination.getRow(y) + shiftX;
        // Unlike floodFill, this overwrites whatever the destination holds. Values below 100,
        // possible when the regions were found with a lower threshold, are written as 0.
        for (int x = firstX; x <= lastX; ++x)
            target[x] = fillValues[source[x]];
    }
}

void SxImageAlphaByte::binarize()
{
    uint8_t* p = data;
    // Rows follow one another without padding, so a single loop covers the map; an empty map has a
    // count of 0 and its null array is not touched.
    const size_t count = size_t(width) * size_t(height);
    for (size_t i = 0; i < count; ++i)
        p[i] = p[i] >= 128 ? 255 : 0;
}
