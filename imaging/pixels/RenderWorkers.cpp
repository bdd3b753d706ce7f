#include "RenderWorkers.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <queue>
#include <system_error>
#include <thread>

namespace
{
    std::atomic<int> chosenCount { 0 };

    // Starts count - 1 helpers running work() beside the calling thread and
    // joins them. A helper that cannot be started leaves its share to the others.
    void runOnThreads(int count, const std::function<void()>& work)
    {
        std::vector<std::thread> helpers;
        for (int i = 1; i < count; ++i)
        {
            try
            {
                helpers.emplace_back(work);
            }
            catch (const std::system_error&)
            {
                break;
            }
        }
        work();
        for (std::thread& helper : helpers)
            helper.join();
    }

    bool sharePixel(const PixelRegion& a, const PixelRegion& b)
    {
        return !a.isEmpty() && !b.isEmpty() && a.firstColumn <= b.lastColumn && b.firstColumn <= a.lastColumn &&
               a.firstRow <= b.lastRow && b.firstRow <= a.lastRow;
    }

    // The tasks that must wait for each task, and how many each still waits for.
    class RegionOrder
    {
    public:
        explicit RegionOrder(const std::vector<PixelRegion>& regions)
            : followers(regions.size()), waitingFor(regions.size(), 0)
        {
            for (size_t i = 0; i < regions.size(); ++i)
                for (size_t j = 0; j < i; ++j)
                    if (sharePixel(regions[j], regions[i]))
                    {
                        followers[j].push_back(static_cast<int>(i));
                        ++waitingFor[i];
                    }
            for (size_t i = 0; i < regions.size(); ++i)
                if (waitingFor[i] == 0)
                    ready.push(static_cast<int>(i));
            remaining = regions.size();
        }

        // Runs ready tasks until every task has run.
        void work(const std::function<void(int)>& task)
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (remaining > 0)
            {
                if (ready.empty())
                {
                    changed.wait(lock);
                    continue;
                }
                const int next = ready.top();
                ready.pop();
                lock.unlock();
                task(next);
                lock.lock();
                --remaining;
                for (const int follower : followers[static_cast<size_t>(next)])
                    if (--waitingFor[static_cast<size_t>(follower)] == 0)
                        ready.push(follower);
                changed.notify_all();
            }
        }

    private:
        std::vector<std::vector<int>> followers;
        std::vector<int> waitingFor;
        // Earliest first, so the work follows the list where it can.
        std::priority_queue<int, std::vector<int>, std::greater<>> ready;
        size_t remaining = 0;
        std::mutex mutex;
        std::condition_variable changed;
    };
} // namespace

int RenderWorkers::threadCount()
{
    const int chosen = chosenCount.load();
    if (chosen > 0)
        return chosen;
    static const int processors = std::max(juce::SystemStats::getNumCpus(), 1);
    return processors;
}

void RenderWorkers::setThreadCount(int count)
{
    chosenCount.store(std::max(count, 0));
}

void RenderWorkers::forEach(int count, const std::function<void(int)>& body)
{
    if (count <= 0)
        return;
    std::atomic<int> next { 0 };
    runOnThreads(std::min(threadCount(), count),
                 [&]
                 {
                     for (int i = next++; i < count; i = next++)
                         body(i);
                 });
}

void RenderWorkers::forEachBand(const PixelRegion& region, const std::function<void(int, int)>& body)
{
    if (region.isEmpty())
        return;
    const int rows = region.lastRow - region.firstRow + 1;
    // Starting threads costs more than a small region takes.
    constexpr int64_t smallRegion = 1 << 16;
    if (static_cast<int64_t>(rows) * region.columns() < smallRegion)
    {
        body(region.firstRow, region.lastRow);
        return;
    }
    // A few bands per thread even out bands of unequal cost.
    const int bands = std::min(rows, threadCount() * 4);
    forEach(bands,
            [&](int band)
            {
                const int first = region.firstRow + static_cast<int>(static_cast<int64_t>(rows) * band / bands);
                const int last =
                    region.firstRow + static_cast<int>(static_cast<int64_t>(rows) * (band + 1) / bands) - 1;
                body(first, last);
            });
}

void RenderWorkers::forEachInRegionOrder(const std::vector<PixelRegion>& regions, const std::function<void(int)>& task)
{
    if (regions.empty())
        return;
    RegionOrder order(regions);
    runOnThreads(std::min(threadCount(), static_cast<int>(regions.size())), [&] { order.work(task); });
}
