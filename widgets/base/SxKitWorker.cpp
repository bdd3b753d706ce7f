#include "SxKitWorker.h"

#include <juce_events/juce_events.h>

namespace
{
    // Runs once on the pool's thread to say which thread that is.
    class ThreadOfThePool : public juce::ThreadPoolJob
    {
    public:
        ThreadOfThePool() : juce::ThreadPoolJob("thread of the pool") {}

        JobStatus runJob() override
        {
            thread = juce::Thread::getCurrentThread();
            return jobHasFinished;
        }

        juce::Thread* thread = nullptr;
    };

    class KitWorkerPool : public juce::ThreadPool, private juce::DeletedAtShutdown
    {
    public:
        KitWorkerPool() : juce::ThreadPool(1) {}
        ~KitWorkerPool() override;
    };

    KitWorkerPool* pool = nullptr;

    // The framework's pool gives its thread half a second to end and then kills
    // it, which aborts the process; on a busy machine the thread may not run
    // that soon. It is asked to end here and waited for, however long it takes.
    KitWorkerPool::~KitWorkerPool()
    {
        removeAllJobs(true, -1);
        ThreadOfThePool probe;
        addJob(&probe, false);
        waitForJobToFinish(&probe, -1);
        if (probe.thread != nullptr)
        {
            probe.thread->signalThreadShouldExit();
            probe.thread->notify();
            probe.thread->waitForThreadToExit(-1);
        }
        pool = nullptr;
    }
} // namespace

juce::ThreadPool& sx::kitWorker()
{
    if (pool == nullptr)
        pool = new KitWorkerPool();
    return *pool;
}
