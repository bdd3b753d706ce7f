/*
 * Checks how connected regions are found, labelled, filled and copied in byte masks.
 * referenceLabelling, a slow and simple search, supplies the expected result for findBlobs and
 * findRegionRuns on random masks, after hand-drawn shapes have tested both it and findBlobs. Flood
 * fills are checked against drawn masks and then serve as the reference for copying regions from
 * their runs. Labels, boxes and seeds share one order, that of each region's first pixel in a
 * row-major scan, which is why whole vectors can be compared.
 */
#include "RegionRuns.h"
#include "RenderWorkers.h"
#include "SxImageAlphaByte.h"
#include "SxImageShort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
    using Points = std::vector<juce::Point<float>>;

    // The first row sets the width, so there has to be at least one row and the others must not be
    // shorter.
    SxImageAlphaByte maskFromText(const std::vector<std::string>& rows, uint8_t on = 255)
    {
        SxImageAlphaByte mask(int(rows[0].size()), int(rows.size()));
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                mask.getRow(y)[x] = rows[size_t(y)][size_t(x)] == '#' ? on : 0;
        return mask;
    }

    // labels has one value per pixel, row by row, with 0 for no region; region i of boxes and
    // seeds has the label i + 1.
    struct Labelling
    {
        std::vector<int16_t> labels;
        std::vector<SxBounds> boxes;
        Points seeds;
    };

    // Row-major labelling of 4-connected regions with a plain breadth-first search.
    Labelling referenceLabelling(const SxImageAlphaByte& mask, int threshold, size_t maxRegions = 1000)
    {
        const int w = mask.width, h = mask.height;
        Labelling result { std::vector<int16_t>(size_t(w) * h, 0), {}, {} };
        std::vector<int> queue;
        // Once maxRegions regions are found the scan stops, so the pixels of later regions keep
        // label 0.
        for (int start = 0; start < w * h && result.boxes.size() < maxRegions; ++start)
        {
            // A pixel equal to the threshold belongs to a region, so threshold 0 takes the whole
            // mask.
            if (mask.data[start] < threshold || result.labels[size_t(start)] != 0)
                continue;
            const int16_t label = int16_t(result.boxes.size() + 1);
            // The box grows from pixel coordinates and its right and bottom edges are inclusive: a
            // single pixel at (2, 4) gives { 2, 4, 2, 4 }.
            SxBounds box;
            queue.assign(1, start);
            // Pixels are labelled when they are queued, not when they are taken out; otherwise one
            // pixel could be queued by several neighbours.
            result.labels[size_t(start)] = label;
            // The queue grows inside the loop, so it is walked by index; push_back may move the
            // elements and invalidate iterators.
            for (size_t i = 0; i < queue.size(); ++i)
            {
                const int p = queue[i], x = p % w, y = p / w;
                box.addPoint({ float(x), float(y) });
                const int neighbours[4][2] = { { x - 1, y }, { x + 1, y }, { x, y - 1 }, { x, y + 1 } };
                for (const auto& n : neighbours)
                {
                    // Tested on x and y before the index is formed; otherwise x - 1 at the left
                    // edge would lead to the last pixel of the row above.
                    if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h)
                        continue;
                    const int q = n[1] * w + n[0];
                    if (mask.data[q] >= threshold && result.labels[size_t(q)] == 0)
                    {
                        result.labels[size_t(q)] = label;
                        queue.push_back(q);
                    }
                }
            }
            result.boxes.push_back(box);
            // start is the region's first pixel in row-major order, so the seed is the leftmost
            // pixel of its top row: in a mask 7 wide, 30 gives (2, 4).
            result.seeds.push_back({ float(start % w), float(start / w) });
        }
        return result;
    }

    Labelling findBlobs(const SxImageAlphaByte& mask, int threshold, size_t entriesBefore = 0)
    {
        SxImageShort labels(mask.width, mask.height);
        std::fill(labels.data, labels.data + labels.valueCount(), int16_t(-1)); // cleared by findBlobs
        // The vectors start with entriesBefore blank entries, as if earlier calls had filled them;
        // findBlobs appends to them.
        Labelling result { {}, std::vector<SxBounds>(entriesBefore), Points(entriesBefore) };
        mask.findBlobs(&labels, result.boxes, result.seeds, threshold);
        // Removing the blank entries lines the new ones up with the reference. The labels need no
        // shift, since they count from 1 within each call whatever the vectors held before.
        result.boxes.erase(result.boxes.begin(), result.boxes.begin() + long(entriesBefore));
        result.seeds.erase(result.seeds.begin(), result.seeds.begin() + long(entriesBefore));
        result.labels.assign(labels.data, labels.data + labels.valueCount());
        return result;
    }

    void expectSameLabelling(const Labelling& actual, const Labelling& expected, const std::string& what)
    {
        EXPECT_EQ(actual.labels, expected.labels) << what;
        EXPECT_EQ(actual.boxes, expected.boxes) << what;
        EXPECT_EQ(actual.seeds, expected.seeds) << what;
    }

    SxImageAlphaByte randomMask(int width, int height, unsigned seed, int density)
    {
        std::mt19937 random(seed);
        SxImageAlphaByte mask(width, height);
        // About density percent of the pixels get 100 to 255 and the rest 0 to 99, so threshold
        // 100 separates the two groups exactly. The output of std::mt19937 is fixed by the
        // standard, so a seed gives the same mask on all platforms.
        for (size_t i = 0; i < size_t(width) * height; ++i)
            mask.data[i] = int(random() % 100) < density ? uint8_t(100 + random() % 156) : uint8_t(random() % 100);
        return mask;
    }
} // namespace

TEST(Regions, FindBlobsLabelsShapesInRowMajorOrderWithTightBoxes)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> rows;
        std::vector<SxBounds> boxes;
        Points seeds;
    };
    // Squares that meet at (1, 1) and (2, 2) stay apart because diagonals do not connect. In the
    // full-width case (6, 1) is index 13 and (0, 2) index 14: next to each other in memory but not
    // in the image, so they must be two regions.
    const Case cases[] = {
        { "two discs",
          { "..........", "...##.....", "..####....", "..####..#.", "...##..###", ".......###", "........#." },
          { { 2, 1, 5, 4 }, { 7, 3, 9, 6 } },
          { { 3, 1 }, { 8, 3 } } },
        { "squares touching at a corner",
          { "##....", "##....", "..##..", "..##..", "......" },
          { { 0, 0, 1, 1 }, { 2, 2, 3, 3 } },
          { { 0, 0 }, { 2, 2 } } },
        { "a U found at its left arm, labelled once", { "#...#", "#...#", "#####" }, { { 0, 0, 4, 2 } }, { { 0, 0 } } },
        { "a spiral with a speck in it",
          { "#######", "......#", "#######", "#...#.#", "#.#.#.#", "#...#.#", "#####.#", "......#" },
          { { 0, 0, 6, 7 }, { 2, 4, 2, 4 } },
          { { 0, 0 }, { 2, 4 } } },
        { "a full-width row reached from x = 0",
          { "#######", "..#...#", "#.....#" },
          { { 0, 0, 6, 2 }, { 0, 2, 0, 2 } },
          { { 0, 0 }, { 0, 2 } } },
        { "nothing", { "....", "...." }, {}, {} },
    };
    for (const Case& c : cases)
    {
        const SxImageAlphaByte mask = maskFromText(c.rows);
        const Labelling found = findBlobs(mask, 100);
        EXPECT_EQ(found.boxes, c.boxes) << c.name;
        EXPECT_EQ(found.seeds, c.seeds) << c.name;
        // Comparing with the reference on drawn shapes also tests the reference, on which the
        // random masks below depend.
        expectSameLabelling(found, referenceLabelling(mask, 100), c.name);
    }
}

TEST(Regions, FindBlobsMatchesAPlainSearchOnNoisyMasks)
{
    struct Case
    {
        int width, height, density, threshold;
    };
    // The one-pixel-wide and one-pixel-high masks connect along a single axis; threshold 0 makes
    // the whole mask one region, and 255 leaves a few scattered pixels.
    const Case cases[] = {
        { 40, 30, 50, 100 }, { 40, 30, 65, 100 }, { 64, 64, 58, 180 },  { 1, 50, 50, 100 },
        { 50, 1, 50, 100 },  { 9, 9, 80, 0 },     { 120, 90, 45, 100 }, { 33, 17, 70, 255 },
    };
    unsigned seed = 1;
    for (const Case& c : cases)
    {
        const SxImageAlphaByte mask = randomMask(c.width, c.height, seed++, c.density);
        const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " density " +
                                 std::to_string(c.density) + " threshold " + std::to_string(c.threshold);
        expectSameLabelling(findBlobs(mask, c.threshold), referenceLabelling(mask, c.threshold), what);
    }

    // Every 4 x 4 black-and-white mask.
    SxImageAlphaByte small(4, 4);
    // Bit i stands for pixel (i % 4, i / 4): 33 has bits 0 and 5 set, which are (0, 0) and (1, 1),
    // two regions.
    for (int bits = 0; bits < (1 << 16); ++bits)
    {
        for (int i = 0; i < 16; ++i)
            small.data[i] = (bits >> i) & 1 ? 255 : 0;
        const Labelling found = findBlobs(small, 128);
        const Labelling expected = referenceLabelling(small, 128);
        if (found.labels != expected.labels || found.boxes != expected.boxes)
        {
            ADD_FAILURE() << "4 x 4 mask " << bits;
            // One failing mask is enough; going on could report thousands.
            break;
        }
    }
}

TEST(Regions, FindBlobsStopsAtAThousandEntries)
{
    // 1200 single pixels, on every other column of every other row.
    SxImageAlphaByte specks(80, 60);
    for (int y = 0; y < 60; y += 2)
        for (int x = 0; x < 80; x += 2)
            specks.getRow(y)[x] = 255;

    struct Case
    {
        size_t entriesBefore, found;
    };
    // The cap counts the entries already in the vectors: 990 leave room for 10, and a list already
    // past 1000 gets none. The regions left out must not be labelled either, which the reference
    // shows by stopping at c.found.
    const Case cases[] = { { 0, 1000 }, { 990, 10 }, { 1000, 0 }, { 1005, 0 } };
    for (const Case& c : cases)
    {
        const Labelling found = findBlobs(specks, 100, c.entriesBefore);
        expectSameLabelling(found, referenceLabelling(specks, 100, c.found), std::to_string(c.entriesBefore));
        EXPECT_EQ(found.boxes.size(), c.found);
    }

    // Without a label map the regions are still found.
    std::vector<SxBounds> boxes;
    Points seeds;
    specks.findBlobs(nullptr, boxes, seeds, 100);
    EXPECT_EQ(boxes.size(), 1000u);
    EXPECT_EQ(seeds.back(), juce::Point<float>(78, 48)); // 40 a row: the 1000th is the last of row 24 * 2
}

TEST(Regions, FloodFillCopiesOneRegionRescaled)
{
    struct Case
    {
        uint8_t source, written;
    };
    // The written values match (source - 100) * 255 / 155 rounded up, and at least 1: 128 gives
    // 46.06 and so 47, 254 gives 253.35 and so 254. Since even 100 becomes 1, a filled pixel can
    // be told from an unfilled one; below 100 nothing is written.
    const Case cases[] = { { 100, 1 }, { 255, 255 }, { 99, 0 }, { 0, 0 }, { 128, 47 }, { 177, 127 }, { 254, 254 } };
    for (const Case& c : cases)
    {
        SxImageAlphaByte source(3, 3), destination(3, 3);
        source.getRow(1)[1] = c.source;
        const SxBounds box = source.floodFill(destination, 1, 1);
        EXPECT_EQ(destination.getRow(1)[1], c.written) << int(c.source);
        EXPECT_EQ(box, SxBounds(1, 1, 1, 1));
    }

    // One region of the template, its neighbour untouched; pixels already set in the
    // destination are not filled again.
    const SxImageAlphaByte source = maskFromText({ "#####..##", "#...#..##", "#####....", ".........", "#########" });
    SxImageAlphaByte destination(source.width, source.height);
    // A non-zero destination pixel counts as already filled. The region is a ring, so from (4, 1)
    // the fill still gets round the blocked (2, 0) by way of the bottom row, and the box stays
    // complete.
    destination.getRow(0)[2] = 9;
    EXPECT_EQ(source.floodFill(destination, 4, 1), SxBounds(0, 0, 4, 2));
    for (int y = 0; y < source.height; ++y)
        for (int x = 0; x < source.width; ++x)
        {
            // The limits on x and y cut out the block on the right and the bottom row, which are
            // set in the source but not connected to the ring.
            const bool inRegion = x <= 4 && y <= 2 && source.getRow(y)[x] != 0;
            const uint8_t expected = x == 2 && y == 0 ? 9 : inRegion ? 255 : 0;
            EXPECT_EQ(destination.getRow(y)[x], expected) << x << "," << y;
        }

    // A seed outside the region or outside the image fills nothing.
    SxImageAlphaByte untouched(source.width, source.height);
    // When nothing is filled the box is just the seed position, even for one outside the image, so
    // the box alone does not tell an empty fill from a single pixel.
    EXPECT_EQ(source.floodFill(untouched, 6, 2), SxBounds(6, 2, 6, 2));
    EXPECT_EQ(source.floodFill(untouched, -3, 40), SxBounds(-3, 40, -3, 40));
    EXPECT_TRUE(std::all_of(untouched.data, untouched.data + 45, [](uint8_t v) { return v == 0; }));
}

TEST(Regions, FloodFillLabelsOnlyTheSeedRegion)
{
    const SxImageAlphaByte mask = maskFromText({ "##.##", "##.##", ".....", "#####" }, 150);
    SxImageShort labels(mask.width, mask.height);
    // The three calls share one label map and their order matters: this one writes 7 into the
    // right-hand block, which is what stops the third from writing 9 there. The mask holds 150, so
    // threshold 150 still includes it and 151 does not.
    EXPECT_EQ(mask.floodFillLabels(labels, 150, 3, 1, 7), SxBounds(3, 0, 4, 1));
    EXPECT_EQ(mask.floodFillLabels(labels, 151, 0, 3, 8), SxBounds(0, 3, 0, 3)) << "below the threshold";
    EXPECT_EQ(mask.floodFillLabels(labels, 150, 4, 0, 9), SxBounds(4, 0, 4, 0)) << "already labelled";
    const std::vector<int16_t> expected = { 0, 0, 0, 7, 7, 0, 0, 0, 7, 7, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0 };
    EXPECT_EQ(std::vector<int16_t>(labels.data, labels.data + 20), expected);
}

TEST(Regions, LargeWindingRegionIsFilledWithoutRecursion)
{
    // A serpentine path through a 2000 x 2000 mask: one region of about two million pixels
    // whose fill would nest far beyond any call stack if it recursed.
    const int size = 2000;
    SxImageAlphaByte mask(size, size);
    for (int y = 0; y < size; ++y)
    {
        uint8_t* row = mask.getRow(y);
        // Even rows are full and odd rows have one linking pixel, by turns at the right and left
        // end: row 1 at 1999, row 3 at 0. The path therefore runs the full width before each step
        // down.
        if (y % 2 == 0)
            std::fill(row, row + size, 255);
        else
            row[(y / 2) % 2 == 0 ? size - 1 : 0] = 255;
    }
    SxImageAlphaByte destination(size, size);
    EXPECT_EQ(mask.floodFill(destination, 0, 0), SxBounds(0, 0, size - 1, size - 1));
    // 255 is written as 255, so equal counts mean that the whole path was filled.
    EXPECT_EQ(std::count(destination.data, destination.data + size_t(size) * size, 255),
              std::count(mask.data, mask.data + size_t(size) * size, 255));

    const Labelling found = findBlobs(mask, 100);
    EXPECT_EQ(found.boxes, std::vector<SxBounds>({ SxBounds(0, 0, size - 1, size - 1) }));
}

TEST(Regions, BinarizeSplitsAt128)
{
    SxImageAlphaByte image(6, 1);
    const uint8_t values[] = { 0, 127, 128, 129, 200, 255 };
    std::copy(std::begin(values), std::end(values), image.data);
    image.binarize();
    EXPECT_EQ(std::vector<uint8_t>(image.data, image.data + 6), std::vector<uint8_t>({ 0, 0, 255, 255, 255, 255 }));
}

TEST(Regions, RegionCopiesEqualFloodFills)
{
    // Every region of a noisy template, copied from its runs, equals its flood fill.
    const SxImageAlphaByte source = randomMask(60, 45, 7, 62);
    // Uses 100 because floodFill, which takes no threshold, starts at that value; with another one
    // the runs and the fills would cover different pixels.
    const RegionRuns regions = source.findRegionRuns(100, RegionRuns::maxRegions);
    // Makes sure that the loop below has several regions to compare.
    ASSERT_GT(regions.size(), 5u);
    for (size_t i = 0; i < regions.size(); ++i)
    {
        SxImageAlphaByte filled(source.width, source.height);
        const SxBounds box = source.floodFill(filled, int(regions.seeds[i].x), int(regions.seeds[i].y));
        ASSERT_EQ(box, regions.boxes[i]);
        // The box edges are inclusive, so its width is right - left + 1; the other 4 leave two
        // pixels of margin on each side. A one-pixel region gives 5 x 5 with the pixel at (2, 2).
        SxImageAlphaByte fromFill(int(box.right - box.left) + 5, int(box.bottom - box.top) + 5);
        SxImageAlphaByte fromRuns(fromFill.width, fromFill.height);
        SxBounds copied = box;
        fromFill.copyRegionFrom(filled, copied, { 2.0f, 2.0f });
        source.copyRegion(regions, i, fromRuns, { 2, 2 });
        // The whole images are compared, so the margins, and pixels of other regions inside the
        // box, have to stay 0 as well.
        EXPECT_TRUE(std::equal(fromFill.data, fromFill.data + fromFill.width * fromFill.height, fromRuns.data))
            << "region " << i;
    }

    // A destination smaller than the box, placed before it, takes only what fits: the region's
    // pixels one step inside its box's corner (each non-zero once copied).
    const Labelling labelled = referenceLabelling(source, 100);
    SxImageAlphaByte small(2, 2);
    // At offset -1 the box's first row and column fall outside the destination, so its pixel (0,
    // 0) takes the box's pixel (1, 1).
    source.copyRegion(regions, 0, small, { -1, -1 });
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 2; ++x)
        {
            const int sx = int(regions.boxes[0].left) + x + 1, sy = int(regions.boxes[0].top) + y + 1;
            // Region 0 has label 1 in the reference, and 60 is the width of the source. The bounds
            // are tested first so that the index stays inside the labels.
            const bool inRegion = sx < source.width && sy < source.height && labelled.labels[size_t(sy * 60 + sx)] == 1;
            EXPECT_EQ(small.getRow(y)[x] != 0, inRegion) << x << "," << y;
        }

    // A region number past the last copies nothing.
    SxImageAlphaByte untouched(8, 8);
    source.copyRegion(regions, regions.size(), untouched, { 0, 0 });
    EXPECT_TRUE(std::all_of(untouched.data, untouched.data + 64, [](uint8_t v) { return v == 0; }));
}

TEST(Regions, RowBandsOnAnyNumberOfWorkersGiveThePlainSearchsRegions)
{
    // Masks large enough to be scanned in many bands, regions crossing every band edge.
    struct Case
    {
        int width, height, density;
        size_t limit;
    };
    // The limit of 37 is below the number of regions in its mask, so the scan has to drop the same
    // regions as the reference for each worker count. The last two masks are extremely tall and
    // extremely wide.
    const Case cases[] = {
        { 700, 500, 55, 1000 }, { 700, 500, 62, 1000 }, { 300, 900, 70, 1000 }, { 700, 500, 40, 1000 },
        { 700, 500, 40, 37 },   { 3, 30000, 50, 1000 }, { 30000, 3, 50, 1000 },
    };
    struct Workers
    {
        explicit Workers(int count) { RenderWorkers::setThreadCount(count); }
        ~Workers() { RenderWorkers::setThreadCount(0); }
    };
    unsigned seed = 40;
    for (const Case& c : cases)
    {
        const SxImageAlphaByte mask = randomMask(c.width, c.height, seed++, c.density);
        // Worked out once per mask, since the expected result does not depend on the workers.
        const Labelling expected = referenceLabelling(mask, 100, c.limit);
        for (const int threads : { 1, 3, 8 })
        {
            // Lives for one pass of the loop, so the count is back at 0 before the next pass sets
            // its own.
            const Workers workers(threads);
            const std::string what = std::to_string(c.width) + "x" + std::to_string(c.height) + " density " +
                                     std::to_string(c.density) + " limit " + std::to_string(c.limit) + ", " +
                                     std::to_string(threads) + " workers";
            const RegionRuns regions = mask.findRegionRuns(100, c.limit);
            EXPECT_EQ(regions.boxes, expected.boxes) << what;
            EXPECT_EQ(regions.seeds, expected.seeds) << what;

            // The runs cover exactly the region's pixels, row-major within each region.
            std::vector<int16_t> labels(expected.labels.size(), 0);
            bool ordered = true;
            // The runs of region i are those from start[i] up to but not including start[i + 1],
            // so start needs one entry more than there are regions.
            for (size_t i = 0; i < regions.size(); ++i)
                for (size_t r = regions.start[i]; r < regions.start[i + 1]; ++r)
                {
                    const RegionRuns::Run& run = regions.runs[r];
                    const RegionRuns::Run* before = r > regions.start[i] ? &regions.runs[r - 1] : nullptr;
                    // Two runs on one row need a gap between them: 2 to 4 followed by 6 to 7
                    // passes, but 2 to 4 followed by 5 to 7 fails, because those pixels touch and
                    // should be a single run.
                    ordered = ordered && (before == nullptr || before->y < run.y ||
                                          (before->y == run.y && before->lastX + 1 < run.firstX));
                    // lastX is the run's last pixel, not one past it.
                    for (int x = run.firstX; x <= run.lastX; ++x)
                        labels[size_t(run.y) * size_t(c.width) + size_t(x)] = int16_t(i + 1);
                }
            EXPECT_EQ(labels, expected.labels) << what;
            EXPECT_TRUE(ordered) << what;
            if (c.limit < 1000)
            {
                // Shows that the limit really was reached; with fewer regions the case would not
                // test it.
                EXPECT_EQ(regions.size(), c.limit) << what;
            }
        }
    }
    // A mask with more regions than the cap keeps the first thousand.
    SxImageAlphaByte specks(2400, 2);
    // Gives 1200 single pixels on the second row, the n-th at x = 2 * (n - 1), so the thousandth
    // is at 1998.
    for (int x = 0; x < 2400; x += 2)
        specks.getRow(1)[x] = 200;
    for (const int threads : { 1, 8 })
    {
        const Workers workers(threads);
        const RegionRuns regions = specks.findRegionRuns(100, RegionRuns::maxRegions);
        ASSERT_EQ(regions.size(), 1000u);
        EXPECT_EQ(regions.seeds.back(), juce::Point<float>(1998, 1));
        // Each speck is one run, so exactly 1000 runs means that the 200 regions past the cap
        // leave none behind.
        EXPECT_EQ(regions.runs.size(), 1000u);
    }
}
