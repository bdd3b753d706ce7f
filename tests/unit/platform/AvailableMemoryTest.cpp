/*
 * Checks how the available memory is parsed from meminfo text and how an environment variable
 * lowers the result.
 */
#include "AvailableMemory.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

using testing_support::ScopedEnvironment;

TEST(AvailableMemory, ReadsMemAvailableOfMeminfo)
{
    struct Case
    {
        const char* text;
        std::optional<uint64_t> bytes;
    };
    // A value of 0 is a valid answer and differs from no answer. The figure needs its kB unit, and
    // one of twenty nines, beyond 64 bits, is rejected instead of wrapping.
    const Case cases[] = {
        { "MemTotal:       24576000 kB\nMemFree:        20000000 kB\nMemAvailable:   23000000 kB\n",
          uint64_t { 23000000 } * 1024 },
        { "MemAvailable: 0 kB\n", uint64_t { 0 } },
        { "MemTotal: 1000 kB\nMemFree: 900 kB\n", std::nullopt },
        { "MemAvailable: lots kB\n", std::nullopt },
        { "MemAvailable: -5 kB\n", std::nullopt },
        { "MemAvailable: 5000\n", std::nullopt },
        { "MemAvailable: 99999999999999999999 kB\n", std::nullopt },
        { "", std::nullopt },
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::memAvailableInMeminfo(c.text), c.bytes) << c.text;
}

TEST(AvailableMemory, TheVariableLowersTheFigureAndIsIgnoredWhenNotANumber)
{
    {
        const ScopedEnvironment unset("ZP_AVAILABLE_MEMORY_KB", nullptr);
        const std::optional<uint64_t> system = platform::availableMemory();
        ASSERT_TRUE(system.has_value());
        EXPECT_GT(*system, 0u);
        // Set inside the scope of unset and undone before it, so the variables are restored in the
        // right order.
        const ScopedEnvironment garbage("ZP_AVAILABLE_MEMORY_KB", "plenty");
        EXPECT_TRUE(platform::availableMemory().has_value());
    }
    const ScopedEnvironment lowered("ZP_AVAILABLE_MEMORY_KB", "2048");
    // 2048 kB are 2097152 bytes, which win only because the machine has more than that available.
    EXPECT_EQ(platform::availableMemory(), uint64_t { 2048 * 1024 });
}
