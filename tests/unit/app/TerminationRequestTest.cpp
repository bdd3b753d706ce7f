#include "TerminationRequest.h"
#include "MessagePump.h"

#include <gtest/gtest.h>

#include <csignal>

using testing_support::dispatchMessagesUntil;
using testing_support::dispatchPendingMessages;

namespace
{
    sighandler_t currentTermAction()
    {
        struct sigaction action = {};
        ::sigaction(SIGTERM, nullptr, &action);
        return action.sa_handler;
    }
} // namespace

// A TERM while it lives reaches the message thread, once for a burst of them, and the process
// goes on; when it goes, the TERM action is the one before again.
TEST(TerminationRequest, ATermReachesTheMessageThreadAndTheActionBeforeComesBackAfter)
{
    const sighandler_t before = currentTermAction();
    {
        int requests = 0;
        const TerminationRequest request([&requests] { ++requests; });
        EXPECT_NE(currentTermAction(), before);

        ASSERT_EQ(::raise(SIGTERM), 0);
        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(dispatchMessagesUntil([&requests] { return requests > 0; }));
        ASSERT_TRUE(dispatchPendingMessages());
        EXPECT_EQ(requests, 1) << "the two TERMs came before the loop looked";

        ASSERT_EQ(::raise(SIGTERM), 0);
        EXPECT_TRUE(dispatchMessagesUntil([&requests] { return requests == 2; }));
    }
    EXPECT_EQ(currentTermAction(), before);
}
