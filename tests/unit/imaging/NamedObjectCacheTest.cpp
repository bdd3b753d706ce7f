/*
 * Checks that a cache holding a list of names and a parallel list of objects owns those objects.
 * Clearing the cache, letting its timer 0 fire, or destroying it must delete them, and a live
 * counter shared by the objects proves each deletion.
 */
#include "MessagePump.h"
#include "NamedObjectCache.h"

#include <gtest/gtest.h>

namespace
{
    // Counts the live objects, so a test sees which the cache deleted.
    struct CountedObject
    {
        // Holds the counter by reference, so the tests declare the counter before the cache: the
        // cache is then destroyed first and its objects still have a counter to decrement.
        explicit CountedObject(int& liveCount) : live(liveCount) { ++live; }
        ~CountedObject() { --live; }
        int& live;
    };

    void fill(NamedObjectCache<CountedObject>& cache, int& live, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            cache.names.add("item" + juce::String(i));
            cache.objects.add(new CountedObject(live));
        }
    }
} // namespace

TEST(NamedObjectCache, ClearingStopsTimerZeroDeletesEveryObjectAndEmptiesBothLists)
{
    int live = 0;
    NamedObjectCache<CountedObject> cache;
    fill(cache, live, 3);
    // A minute is far longer than the test runs, so neither timer fires by itself and only clear()
    // can stop timer 0.
    cache.startTimer(0, 60000);
    cache.startTimer(1, 60000);
    ASSERT_EQ(live, 3);

    cache.clear();
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(cache.names.isEmpty());
    EXPECT_TRUE(cache.objects.isEmpty());
    EXPECT_FALSE(cache.isTimerRunning(0));
    EXPECT_TRUE(cache.isTimerRunning(1)) << "only timer 0 belongs to the clearing";

    // Clearing an already empty cache must be harmless and must not delete anything twice.
    cache.clear();
    EXPECT_EQ(live, 0);

    fill(cache, live, 2);
    {
        NamedObjectCache<CountedObject> dropped;
        fill(dropped, live, 2);
        ASSERT_EQ(live, 4);
    }
    EXPECT_EQ(live, 2) << "a cache going away deletes its own objects";
    cache.clear();
}

TEST(NamedObjectCache, TimerZeroClearsTheCacheAndOtherTimersDoNot)
{
    int live = 0;
    NamedObjectCache<CountedObject> cache;
    fill(cache, live, 2);
    cache.timerCallback(1);
    EXPECT_EQ(live, 2);
    EXPECT_EQ(cache.names.size(), 2);

    // The callback arrives through the message loop, so the test has to pump messages until the
    // lists empty.
    cache.startTimer(0, 1);
    EXPECT_TRUE(testing_support::dispatchMessagesUntil([&] { return cache.objects.isEmpty(); }));
    EXPECT_EQ(live, 0);
    EXPECT_TRUE(cache.names.isEmpty());
    EXPECT_FALSE(cache.isTimerRunning(0));
}
