#include "RenderWorkers.h"

#include <juce_core/juce_core.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <queue>
#include <system_error>
#include <thread>

namespace
{
    std::atomic<int> chosenCount { 0 };

    // Helper threads that stay between parallel calls. A call offers its work to
    // up to n helpers and runs it on its own thread as well; when its own run
    // returns it withdraws the offer and waits for the helpers that took it. The
    // work hands out its items itself, so a helper that comes late finds nothing
    // left, and a call made from inside work, or while every helper is busy,
    // still finishes on its own thread. The pool grows to the most helpers any
    // call asked for and joins them all when the process ends.
    class WorkerPool
    {
    public:
        WorkerPool() = default;
        WorkerPool(const WorkerPool&) = delete;
        WorkerPool& operator=(const WorkerPool&) = delete;

        ~WorkerPool()
        {
            {
                const std::lock_guard<std::mutex> lock(mutex);
                stopping = true;
            }
            offered.notify_all();
            for (std::thread& helper : helpers)
                helper.join();
        }

        void run(int helpersWanted, const std::function<void()>& work)
        {
            Offer offer { &work, helpersWanted, 0 };
            {
                const std::lock_guard<std::mutex> lock(mutex);
                grow(helpersWanted);
                if (!helpers.empty())
                    offers.push_back(&offer);
            }
            for (int i = 0; i < helpersWanted; ++i)
                offered.notify_one();
            const Withdrawal withdrawal(*this, offer);
            work();
        }

    private:
        struct Offer
        {
            const std::function<void()>* work;
            int open;
            int running;
        };

        // Takes the offer back from the helpers that have not started it and
        // waits for those that have, also when the caller's own run throws.
        class Withdrawal
        {
        public:
            Withdrawal(WorkerPool& workerPool, Offer& pending) : pool(workerPool), offer(pending) {}
            Withdrawal(const Withdrawal&) = delete;
            Withdrawal& operator=(const Withdrawal&) = delete;
            ~Withdrawal()
            {
                std::unique_lock<std::mutex> lock(pool.mutex);
                pool.offers.erase(std::remove(pool.offers.begin(), pool.offers.end(), &offer), pool.offers.end());
                pool.finished.wait(lock, [this] { return offer.running == 0; });
            }

        private:
            WorkerPool& pool;
            Offer& offer;
        };

        // Starts helpers up to the count; one that cannot be started leaves its
        // share to the others. Called with the lock held.
        void grow(int count)
        {
            while (static_cast<int>(helpers.size()) < count)
            {
                try
                {
                    helpers.emplace_back([this] { serve(); });
                }
                catch (const std::system_error&)
                {
                    return;
                }
            }
        }

        void serve()
        {
            std::unique_lock<std::mutex> lock(mutex);
            for (;;)
            {
                offered.wait(lock, [this] { return stopping || !offers.empty(); });
                if (stopping)
                    return;
                Offer& offer = *offers.front();
                if (--offer.open == 0)
                    offers.pop_front();
                ++offer.running;
                lock.unlock();
                (*offer.work)();
                lock.lock();
                if (--offer.running == 0)
                    finished.notify_all();
            }
        }

        std::mutex mutex;
        std::condition_variable offered;
        std::condition_variable finished;
        std::deque<Offer*> offers;
        std::vector<std::thread> helpers;
        bool stopping = false;
    };

    // The first exception thrown by any of the runs of one parallel call.
    class FirstFailure
    {
    public:
        void run(const std::function<void()>& work)
        {
            try
            {
                work();
            }
            catch (...)
            {
                const std::lock_guard<std::mutex> lock(mutex);
                if (!failure)
                    failure = std::current_exception();
            }
        }

        void rethrow() const
        {
            if (failure)
                std::rethrow_exception(failure);
        }

    private:
        std::mutex mutex;
        std::exception_ptr failure;
    };

    // Runs work() on the calling thread and on up to count - 1 helpers, and
    // returns when every run that started has returned; then the first
    // exception any run threw (a helper's too) is thrown on the calling thread.
    void runOnThreads(int count, const std::function<void()>& work)
    {
        if (count <= 1)
        {
            work();
            return;
        }
        static WorkerPool pool;
        FirstFailure failure;
        pool.run(count - 1, [&] { failure.run(work); });
        failure.rethrow();
    }

    bool sharePixel(const PixelRegion& a, const PixelRegion& b)
    {
        return !a.isEmpty() && !b.isEmpty() && a.firstColumn <= b.lastColumn && b.firstColumn <= a.lastColumn &&
               a.firstRow <= b.lastRow && b.firstRow <= a.lastRow;
    }

    // For each region, the later regions that share a pixel with it, and for each, how many earlier
    // ones it shares a pixel with. The regions are swept from the top: each is compared only with
    // those that reach down to its first row.
    struct RegionFollowers
    {
        std::vector<std::vector<int>> followers;
        std::vector<int> waitingFor;

        explicit RegionFollowers(const std::vector<PixelRegion>& regions)
            : followers(regions.size()), waitingFor(regions.size(), 0)
        {
            std::vector<int> byTop;
            for (size_t i = 0; i < regions.size(); ++i)
                if (!regions[i].isEmpty())
                    byTop.push_back(static_cast<int>(i));
            std::stable_sort(
                byTop.begin(), byTop.end(),
                [&](int a, int b)
                { return regions[static_cast<size_t>(a)].firstRow < regions[static_cast<size_t>(b)].firstRow; });
            std::vector<int> open;
            for (const int i : byTop)
            {
                const PixelRegion& region = regions[static_cast<size_t>(i)];
                open.erase(std::remove_if(open.begin(), open.end(),
                                          [&](int j)
                                          { return regions[static_cast<size_t>(j)].lastRow < region.firstRow; }),
                           open.end());
                for (const int j : open)
                    if (sharePixel(regions[static_cast<size_t>(j)], region))
                    {
                        const int earlier = std::min(i, j), later = std::max(i, j);
                        followers[static_cast<size_t>(earlier)].push_back(later);
                        ++waitingFor[static_cast<size_t>(later)];
                    }
                open.push_back(i);
            }
        }
    };

    // The lock and wake-up of workers that share one schedule. A step runs with the
    // lock released; a step that throws stops every worker's next step (abandoned)
    // and its exception goes on.
    class SharedSchedule
    {
    protected:
        template <typename Step> void runOrAbandon(std::unique_lock<std::mutex>& lock, Step&& step)
        {
            lock.unlock();
            try
            {
                step();
            }
            catch (...)
            {
                lock.lock();
                abandoned = true;
                changed.notify_all();
                throw;
            }
            lock.lock();
        }

        bool abandoned = false;
        std::mutex mutex;
        std::condition_variable changed;
    };

    // The tasks that must wait for each task, and how many each still waits for.
    class RegionOrder : private SharedSchedule
    {
    public:
        explicit RegionOrder(const std::vector<PixelRegion>& regions) : order(regions)
        {
            for (size_t i = 0; i < regions.size(); ++i)
                if (order.waitingFor[i] == 0)
                    ready.push(static_cast<int>(i));
            remaining = regions.size();
        }

        // Runs ready tasks until every task has run, or a task has thrown: then
        // no task starts any more and the exception goes on.
        void work(const std::function<void(int)>& task)
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (remaining > 0 && !abandoned)
            {
                if (ready.empty())
                {
                    changed.wait(lock);
                    continue;
                }
                const int next = ready.top();
                ready.pop();
                runOrAbandon(lock, [&] { task(next); });
                --remaining;
                for (const int follower : order.followers[static_cast<size_t>(next)])
                    if (--order.waitingFor[static_cast<size_t>(follower)] == 0)
                        ready.push(follower);
                changed.notify_all();
            }
        }

    private:
        RegionFollowers order;
        // Earliest first, so the work follows the list where it can.
        std::priority_queue<int, std::vector<int>, std::greater<>> ready;
        size_t remaining = 0;
    };

    // forEachPreparedInRegionOrder's schedule. A worker lays a prepared region whose earlier neighbours
    // are laid, else prepares the next region when a slot is free, else waits. The earliest region not
    // yet laid never waits for a slot: every region before it is laid, so it holds one or finds one.
    class PreparedRegionOrder : private SharedSchedule
    {
    public:
        PreparedRegionOrder(const std::vector<PixelRegion>& regions, int slotCount)
            : order(regions), slotOf(regions.size(), -1), prepared(regions.size(), 0), remaining(regions.size())
        {
            for (int slot = slotCount - 1; slot >= 0; --slot)
                freeSlots.push_back(slot);
        }

        void work(const std::function<void(int, int)>& prepare, const std::function<void(int, int)>& lay)
        {
            std::unique_lock<std::mutex> lock(mutex);
            while (remaining > 0 && !abandoned)
            {
                if (!ready.empty())
                {
                    const int next = ready.top();
                    ready.pop();
                    const int slot = slotOf[static_cast<size_t>(next)];
                    runOrAbandon(lock, [&] { lay(next, slot); });
                    --remaining;
                    freeSlots.push_back(slot);
                    for (const int follower : order.followers[static_cast<size_t>(next)])
                        if (--order.waitingFor[static_cast<size_t>(follower)] == 0 &&
                            prepared[static_cast<size_t>(follower)])
                            ready.push(follower);
                    changed.notify_all();
                }
                else if (nextToPrepare < slotOf.size() && !freeSlots.empty())
                {
                    const auto next = static_cast<int>(nextToPrepare++);
                    const int slot = freeSlots.back();
                    freeSlots.pop_back();
                    slotOf[static_cast<size_t>(next)] = slot;
                    runOrAbandon(lock, [&] { prepare(next, slot); });
                    prepared[static_cast<size_t>(next)] = 1;
                    if (order.waitingFor[static_cast<size_t>(next)] == 0)
                        ready.push(next);
                    changed.notify_all();
                }
                else
                {
                    changed.wait(lock);
                }
            }
        }

    private:
        RegionFollowers order;
        std::vector<int> slotOf;
        std::vector<char> prepared;
        std::vector<int> freeSlots;
        size_t nextToPrepare = 0;
        std::priority_queue<int, std::vector<int>, std::greater<>> ready;
        size_t remaining;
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

void RenderWorkers::forEachBand(const PixelRegion& region, const std::function<void(int, int)>& body,
                                int64_t smallRegion)
{
    if (region.isEmpty())
        return;
    const int rows = region.lastRow - region.firstRow + 1;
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

void RenderWorkers::forEachPreparedInRegionOrder(const std::vector<PixelRegion>& regions, int slots,
                                                 const std::function<void(int, int)>& prepare,
                                                 const std::function<void(int, int)>& lay)
{
    if (regions.empty())
        return;
    PreparedRegionOrder order(regions, std::max(slots, 1));
    runOnThreads(std::min(threadCount(), static_cast<int>(regions.size())), [&] { order.work(prepare, lay); });
}
