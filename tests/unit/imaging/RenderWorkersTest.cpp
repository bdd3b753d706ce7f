/*
 * Checks the parallel loops of RenderWorkers by counting visits in atomics and by comparing cell
 * buffers with those of a single-threaded run. runTasks and runPreparedTasks each fill such a
 * buffer for a list of regions through mixInto, so equal buffers mean that overlapping tasks took
 * effect in list order. The thread count is set by a static call and would outlast a test, so a
 * ThreadCountScope is opened before the first loop and resets the count on leaving. Further tests
 * cover band splitting, nested and concurrent calls, and exceptions thrown by tasks.
 */
#include "RenderWorkers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <new>
#include <random>
#include <thread>
#include <vector>

namespace
{
    // Restores the processor count when a test is done.
    struct ThreadCountScope
    {
        explicit ThreadCountScope(int count) { RenderWorkers::setThreadCount(count); }
        ~ThreadCountScope() { RenderWorkers::setThreadCount(0); }
    };

    constexpr int side = 64;

    // Every task mixes its index into the cells of its region; the mix does not
    // commute, so any change of order between tasks that share a cell shows.
    void mixInto(std::vector<uint32_t>& cells, const PixelRegion& r, int task)
    {
        for (int y = r.firstRow; y <= r.lastRow; ++y)
            for (int x = r.firstColumn; x <= r.lastColumn; ++x)
            {
                uint32_t& cell = cells[static_cast<size_t>(y * side + x)];
                // With M as the multiplier, a cell that starts at 1 ends as M * M + M + 2 after
                // tasks 1 and 2, but as M * M + 2 * M + 1 after 2 and 1. Unsigned arithmetic makes
                // the overflow wrap instead of being undefined.
                cell = cell * 2654435761u + static_cast<uint32_t>(task);
            }
    }

    std::vector<uint32_t> runTasks(const std::vector<PixelRegion>& regions, int threads)
    {
        const ThreadCountScope scope(threads);
        // Cells start at 1 because 0 would hide task 0: 0 * M + 0 is still 0, whereas 1 becomes M.
        std::vector<uint32_t> cells(side * side, 1);
        // The cells are plain integers written from several threads, so this is free of data races
        // only while tasks that share a cell do not overlap in time.
        RenderWorkers::forEachInRegionOrder(regions, [&](int task)
                                            { mixInto(cells, regions[static_cast<size_t>(task)], task); });
        return cells;
    }

    // The same mix laid from slots: each task's preparation writes its index into its slot and its
    // laying mixes what the slot holds, so a slot given to a second task before the first was laid
    // mixes the wrong index; a slot's use count shows the same directly.
    std::vector<uint32_t> runPreparedTasks(const std::vector<PixelRegion>& regions, int threads, int slots)
    {
        const ThreadCountScope scope(threads);
        std::vector<uint32_t> cells(side * side, 1);
        std::vector<int> slotTask(static_cast<size_t>(slots), -1);
        std::vector<std::atomic<int>> slotUsers(static_cast<size_t>(slots));
        std::vector<std::atomic<int>> prepared(regions.size());
        RenderWorkers::forEachPreparedInRegionOrder(
            regions, slots,
            [&](int task, int slot)
            {
                // The count rises at preparation and falls only after laying, so a 2 here means
                // that the slot was handed on while its earlier task was still to be laid.
                EXPECT_EQ(++slotUsers[static_cast<size_t>(slot)], 1) << "slot " << slot << " taken twice";
                ++prepared[static_cast<size_t>(task)];
                slotTask[static_cast<size_t>(slot)] = task;
            },
            [&](int task, int slot)
            {
                EXPECT_EQ(prepared[static_cast<size_t>(task)].load(), 1);
                // Mixes the index found in the slot, not task itself: if task 5 overwrote the slot
                // of task 2 before 2 was laid, region 2 would take 5 and differ from the
                // reference.
                mixInto(cells, regions[static_cast<size_t>(task)], slotTask[static_cast<size_t>(slot)]);
                --slotUsers[static_cast<size_t>(slot)];
            });
        for (const auto& count : prepared)
            EXPECT_EQ(count.load(), 1);
        return cells;
    }
} // namespace

TEST(RenderWorkersTest, TasksOnSharedPixelsKeepListOrderWithAnyThreadCount)
{
    std::mt19937 random(7);
    std::uniform_int_distribution<int> position(0, side - 1);
    // Sides of 1 to 13 pixels average 7, so 300 regions of about 49 cells cover some 14,700 cells
    // of a 4,096-cell grid before clipping, and overlaps are plentiful.
    std::uniform_int_distribution<int> extent(0, 12);
    std::vector<PixelRegion> regions;
    for (int i = 0; i < 300; ++i)
    {
        const int x = position(random), y = position(random);
        regions.push_back({ x, y, std::min(x + extent(random), side - 1), std::min(y + extent(random), side - 1) });
    }
    regions.push_back({ 5, 5, 4, 4 }); // empty: shares nothing

    const std::vector<uint32_t> inOrder = runTasks(regions, 1);
    for (const int threads : { 2, 3, 8 })
        EXPECT_EQ(runTasks(regions, threads), inOrder) << threads << " threads";
    // Prepared into slots, fewer or more than the threads, and laid down in the same order.
    for (const int threads : { 1, 2, 8 })
        for (const int slots : { 1, 3, 16 })
            EXPECT_EQ(runPreparedTasks(regions, threads, slots), inOrder)
                << threads << " threads, " << slots << " slots";
}

TEST(RenderWorkersTest, EveryIndexAndEveryRowIsVisitedOnce)
{
    const ThreadCountScope scope(4);
    std::vector<std::atomic<int>> visits(1000);
    RenderWorkers::forEach(1000, [&](int i) { ++visits[static_cast<size_t>(i)]; });
    for (const auto& v : visits)
        EXPECT_EQ(v.load(), 1);

    std::vector<std::atomic<int>> rows(37);
    RenderWorkers::forEachBand({ 0, 3, 9, 36 },
                               [&](int first, int last)
                               {
                                   for (int y = first; y <= last; ++y)
                                       ++rows[static_cast<size_t>(y)];
                               });
    // Rows 0 to 2 lie above the region and must stay at 0, which also shows that bands carry
    // absolute row numbers, not offsets from the region's first row.
    for (int y = 0; y < 37; ++y)
        EXPECT_EQ(rows[static_cast<size_t>(y)].load(), y >= 3 ? 1 : 0) << y;

    // The last row, 4, comes before the first, 5, so the callback must not run. FAIL returns from
    // the function around it, hence a lambda that returns void.
    RenderWorkers::forEachBand({ 0, 5, 9, 4 }, [&](int, int) { FAIL() << "empty region visited"; });
}

// A region of 3000 pixels stays in one band for plain work and is split for costly work; either way
// every row is visited once.
TEST(RenderWorkersTest, TheBandLimitDecidesWhetherASmallRegionIsSplit)
{
    const ThreadCountScope scope(4);
    struct Case
    {
        int64_t limit;
        bool split;
    };
    // The region spans columns 10 to 59 and rows 0 to 59, 50 * 60 = 3000 pixels. A limit of 3001
    // keeps it whole and one of 3000 splits it, so splitting starts when the pixel count reaches
    // the limit.
    for (const Case c : { Case { RenderWorkers::plainWorkPixels, false },
                          Case { RenderWorkers::costlyWorkPixels, true }, Case { 3001, false }, Case { 3000, true } })
    {
        std::vector<std::atomic<int>> rows(60);
        std::atomic<int> bands { 0 };
        RenderWorkers::forEachBand(
            { 10, 0, 59, 59 },
            [&](int first, int last)
            {
                ++bands;
                for (int y = first; y <= last; ++y)
                    ++rows[static_cast<size_t>(y)];
            },
            c.limit);
        for (const auto& visits : rows)
            EXPECT_EQ(visits.load(), 1) << c.limit;
        EXPECT_EQ(bands.load() > 1, c.split) << c.limit;
    }
}

// The helpers stay between calls, so calls made from inside a task, and calls from several threads
// at once, share them: each must still finish with every index visited once.
TEST(RenderWorkersTest, NestedCallsAndCallsFromSeveralThreadsEachFinish)
{
    const ThreadCountScope scope(4);
    constexpr int outer = 24;
    constexpr int rows = 300;
    // Each outer task has its own block of 300 counters, so task 2 counts row 5 at 2 * 300 + 5 =
    // 605, and a row missed by one inner call cannot be made up by another.
    const auto nestedRun = [&](std::vector<std::atomic<int>>& visits)
    {
        RenderWorkers::forEach(outer,
                               [&](int i)
                               {
                                   RenderWorkers::forEachBand({ 0, 0, 299, rows - 1 },
                                                              [&](int first, int last)
                                                              {
                                                                  for (int y = first; y <= last; ++y)
                                                                      ++visits[static_cast<size_t>(i * rows + y)];
                                                              });
                               });
    };
    std::vector<std::vector<std::atomic<int>>> visits;
    // All three vectors exist before the first thread starts, because growing visits later could
    // move elements that running threads refer to.
    for (int caller = 0; caller < 3; ++caller)
        visits.emplace_back(outer * rows);
    std::vector<std::thread> callers;
    for (int caller = 0; caller < 3; ++caller)
        callers.emplace_back([&, caller] { nestedRun(visits[static_cast<size_t>(caller)]); });
    for (std::thread& caller : callers)
        caller.join();
    for (const auto& callerVisits : visits)
        for (const auto& v : callerVisits)
            ASSERT_EQ(v.load(), 1);
}

TEST(RenderWorkersTest, AThrowOnAnyThreadReachesTheCallerAndTheWorkersStayUsable)
{
    for (int threads : { 1, 2, 3, 8 })
    {
        const ThreadCountScope scope(threads);
        // Item 0 is the first of 64 and 63 the last; modulo 32 the throwers become tasks 0, 17 and
        // 31 of the region lists.
        for (int thrower : { 0, 17, 63 })
        {
            EXPECT_THROW(RenderWorkers::forEach(64,
                                                [&](int i)
                                                {
                                                    if (i == thrower)
                                                        throw std::bad_alloc();
                                                }),
                         std::bad_alloc)
                << threads << " threads, item " << thrower;
            // Overlapping regions make most tasks wait for the one that throws.
            const std::vector<PixelRegion> regions(32, PixelRegion { 0, 0, 7, 7 });
            EXPECT_THROW(RenderWorkers::forEachInRegionOrder(regions,
                                                             [&](int task)
                                                             {
                                                                 if (task == thrower % 32)
                                                                     throw std::bad_alloc();
                                                             }),
                         std::bad_alloc)
                << threads << " threads, task " << thrower % 32;
            // With 3 slots for 32 tasks, a task can also be waiting for a slot when the throw
            // comes, so the call must end even if the failed task does not lay its slot.
            for (const bool inPreparation : { true, false })
                EXPECT_THROW(RenderWorkers::forEachPreparedInRegionOrder(
                                 regions, 3,
                                 [&](int task, int)
                                 {
                                     if (inPreparation && task == thrower % 32)
                                         throw std::bad_alloc();
                                 },
                                 [&](int task, int)
                                 {
                                     if (!inPreparation && task == thrower % 32)
                                         throw std::bad_alloc();
                                 }),
                             std::bad_alloc)
                    << threads << " threads, prepared task " << thrower % 32;
        }
        // Runs under the same thread count after the throws, so a lost helper or a leftover
        // exception would show as a wrong count, an error or a hang.
        std::atomic<int> visited { 0 };
        RenderWorkers::forEach(100, [&](int) { ++visited; });
        EXPECT_EQ(visited.load(), 100) << threads << " threads";
    }
}
