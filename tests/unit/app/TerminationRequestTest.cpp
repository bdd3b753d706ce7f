#include "TerminationRequest.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstring>

using testing_support::dispatchMessagesUntil;
using testing_support::dispatchPendingMessages;

namespace
{
    sighandler_t currentAction(int signal)
    {
        struct sigaction action = {};
        ::sigaction(signal, nullptr, &action);
        return action.sa_handler;
    }
} // namespace

// A TERM, INT or HUP while it lives reaches the message thread, once for a burst of them, and the
// process goes on; when it goes, the signal's action is the one before again.
TEST(TerminationRequest, ATermIntOrHupReachesTheMessageThreadAndTheActionBeforeComesBackAfter)
{
    for (const int signal : { SIGTERM, SIGINT, SIGHUP })
    {
        SCOPED_TRACE(strsignal(signal));
        // A signal this runner inherited ignored (a shell's background job, nohup) would stay
        // ignored: the default action is the one before here.
        const sighandler_t inherited = std::signal(signal, SIG_DFL);
        const sighandler_t before = currentAction(signal);
        {
            int requests = 0;
            const TerminationRequest request([&requests] { ++requests; });
            EXPECT_NE(currentAction(signal), before);

            ASSERT_EQ(::raise(signal), 0);
            ASSERT_EQ(::raise(signal), 0);
            EXPECT_TRUE(dispatchMessagesUntil([&requests] { return requests > 0; }));
            ASSERT_TRUE(dispatchPendingMessages());
            EXPECT_EQ(requests, 1) << "the two signals came before the loop looked";

            ASSERT_EQ(::raise(signal), 0);
            EXPECT_TRUE(dispatchMessagesUntil([&requests] { return requests == 2; }));
        }
        EXPECT_EQ(currentAction(signal), before);
        std::signal(signal, inherited);
    }
}

// A HUP ignored from the start (`nohup`) stays ignored: the program outlives the terminal.
TEST(TerminationRequest, ASignalIgnoredFromTheStartStaysIgnored)
{
    const sighandler_t before = std::signal(SIGHUP, SIG_IGN);
    {
        int requests = 0;
        const TerminationRequest request([&requests] { ++requests; });
        EXPECT_EQ(currentAction(SIGHUP), SIG_IGN);
        ASSERT_EQ(::raise(SIGHUP), 0);
        ASSERT_TRUE(dispatchPendingMessages());
        EXPECT_EQ(requests, 0);
    }
    EXPECT_EQ(currentAction(SIGHUP), SIG_IGN);
    std::signal(SIGHUP, before);
}
