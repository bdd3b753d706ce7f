/*
 * Sums the time of named stretches into one list shared by all threads. Each Scope reads the
 * atomic flag once, when made, and takes the lock only to add a finished stretch.
 */
#include "RenderPhases.h"

#include <algorithm>
#include <atomic>
#include <mutex>

namespace
{
    std::atomic<bool> recordRuns { false };
    std::mutex totalsLock;
    std::vector<RenderPhases::Total> totals;
} // namespace

void RenderPhases::startRecord()
{
    const std::lock_guard<std::mutex> lock(totalsLock);
    totals.clear();
    recordRuns = true;
}

std::vector<RenderPhases::Total> RenderPhases::finishRecord()
{
    recordRuns = false;
    std::vector<Total> finished;
    const std::lock_guard<std::mutex> lock(totalsLock);
    finished.swap(totals);
    return finished;
}

// The flag is not read again, so a scope made before startRecord adds nothing. Only the pointer to
// the name is kept, so its text must outlive the scope.
RenderPhases::Scope::Scope(const char* phaseName, Kind phaseKind)
    : name(phaseName), kind(phaseKind), recording(recordRuns.load(std::memory_order_relaxed))
{
    if (recording)
        start = std::chrono::steady_clock::now();
}

RenderPhases::Scope::~Scope()
{
    if (recording)
        add(std::chrono::steady_clock::now());
}

void RenderPhases::Scope::next(const char* nextName)
{
    if (recording)
    {
        // One clock reading ends this stretch and starts the next, so no time falls between them.
        const auto now = std::chrono::steady_clock::now();
        add(now);
        start = now;
    }
    name = nextName;
}

void RenderPhases::Scope::add(std::chrono::steady_clock::time_point end) const
{
    const double seconds = std::chrono::duration<double>(end - start).count();
    const std::lock_guard<std::mutex> lock(totalsLock);
    auto total = std::find_if(totals.begin(), totals.end(), [&](const Total& t) { return t.name == name; });
    if (total == totals.end())
        total = totals.insert(totals.end(), Total { name, kind, 0, 0 });
    total->seconds += seconds;
    ++total->count;
}
