#include "SxKitWorker.h"

#include <juce_events/juce_events.h>

namespace
{
    class KitWorkerPool : public juce::ThreadPool, private juce::DeletedAtShutdown
    {
    public:
        KitWorkerPool() : juce::ThreadPool(1) {}
        ~KitWorkerPool() override;
    };

    KitWorkerPool* pool = nullptr;

    KitWorkerPool::~KitWorkerPool()
    {
        removeAllJobs(true, -1);
        pool = nullptr;
    }
} // namespace

juce::ThreadPool& sx::kitWorker()
{
    if (pool == nullptr)
        pool = new KitWorkerPool();
    return *pool;
}
