/*
 * Checks three small services against what they stand on: a processor count that equals the
 * framework's and repeats, a time stamp that lies between two clock readings, and a text argument
 * whose release shows in a reference count.
 */
#include "RegistryRoutines.h"
#include "LastRenderTime.h"

#include <gtest/gtest.h>

#include <chrono>

TEST(RegistryRoutines, ProcessorCountIsTheFrameworksAndStaysTheSame)
{
    const int first = RegistryRoutines::cachedProcessorCount();
    EXPECT_EQ(first, juce::SystemStats::getNumCpus());
    EXPECT_GE(first, 1);
    EXPECT_EQ(RegistryRoutines::cachedProcessorCount(), first);
}

TEST(RegistryRoutines, TimeStampIsTheClockInMilliseconds)
{
    const auto nowMs = []
    {
        return std::chrono::duration_cast<std::chrono::milliseconds>(
                   std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    // Readings on both sides bracket the stamp; the bounds are inclusive because all three can
    // fall in the same millisecond.
    const int64_t before = nowMs();
    LastRenderTime::note();
    const int64_t after = nowMs();
    EXPECT_GE(LastRenderTime::get(), before);
    EXPECT_LE(LastRenderTime::get(), after);
}

TEST(RegistryRoutines, ClockReadReleasesItsTextAndThePredicateIsFalse)
{
    // The text handed over shares its characters with this one: once it is
    // let go, this one is their only holder again.
    const juce::String kept("handed over");
    auto text = std::make_unique<juce::String>(kept);
    ASSERT_EQ(kept.getReferenceCount(), 2);
    RegistryRoutines::readClockAndRelease(std::move(text));
    EXPECT_EQ(kept.getReferenceCount(), 1);
    // A null pointer is accepted too.
    RegistryRoutines::readClockAndRelease(nullptr);
    EXPECT_FALSE(RegistryRoutines::answersFalse());
}
