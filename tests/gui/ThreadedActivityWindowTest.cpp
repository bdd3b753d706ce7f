/*
 * Runs a job window whose worker stops at an event until the test releases it, so the state in
 * mid-run can be checked without guessing at times. The first test follows one job from its modal
 * box to its end callback; the second destroys a job with its callback still due.
 */
#include "ThreadedActivityWindow.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

using testing_support::dispatchMessagesUntil;

namespace
{
    // A job that waits until the test lets it go, changing its text on the way.
    class WaitingJob : public ThreadedActivityWindow
    {
    public:
        explicit WaitingJob(juce::Component& parent) : ThreadedActivityWindow("Rendering...", parent) {}
        // Waits without limit for run() to end. It stands in this class because the events below,
        // which run() uses, are gone once this destructor is done.
        ~WaitingJob() override { stopThread(-1); }

        void run() override
        {
            setStatusFromJob("Almost done");
            // Signalled after the text is set, so whoever sees the event knows the new text is
            // already there.
            started.signal();
            release.wait(-1);
        }

        juce::WaitableEvent started, release;
    };
} // namespace

TEST(ThreadedActivityWindow, RunsItsJobBehindAModalBoxAndReportsTheEndWithoutWaiting)
{
    juce::Component canvas;
    canvas.setSize(600, 400);
    auto job = std::make_unique<WaitingJob>(canvas);
    SxActivityContainer& box = job->getPanel();
    EXPECT_EQ(box.getParentComponent(), &canvas);
    // The middle of the 600 by 400 canvas.
    EXPECT_EQ(box.getBounds().getCentre(), juce::Point<int>(300, 200));
    EXPECT_TRUE(box.isCurrentlyModal(false));
    job->setStatusMessage("Saving...");
    EXPECT_EQ(box.getTitleLabel().getText(), "Saving...");

    bool finished = false;
    job->start([&] { finished = true; });
    // The worker may have set its text by now, but the box still shows the old one as no messages
    // have been dispatched.
    EXPECT_EQ(box.getTitleLabel().getText(), "Saving...");
    ASSERT_TRUE(job->started.wait(30000));
    // The box picks up the job's own text at its next check.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return box.getTitleLabel().getText() == "Almost done"; }));
    EXPECT_FALSE(finished);
    EXPECT_TRUE(box.isCurrentlyModal(false));

    job->release.signal();
    // The end arrives through the message loop, so it has to be pumped here.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return finished; }));
    EXPECT_TRUE(job->isFinished());
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);

    job.reset();
    EXPECT_EQ(canvas.getNumChildComponents(), 0);
}

TEST(ThreadedActivityWindow, AJobDestroyedWhileRunningWaitsForItsWorkerAndTellsNobody)
{
    juce::Component canvas;
    canvas.setSize(600, 400);
    bool finished = false;
    {
        WaitingJob job(canvas);
        job.start([&] { finished = true; });
        ASSERT_TRUE(job.started.wait(30000));
        // Must come before the closing brace: the destructor waits without limit, and run() would
        // not return otherwise.
        job.release.signal();
    }
    // Gives a callback still in the queue its chance to run, so the check below means something.
    EXPECT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_FALSE(finished);
    EXPECT_EQ(canvas.getNumChildComponents(), 0);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
