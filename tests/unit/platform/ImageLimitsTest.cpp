/*
 * Checks which image sizes are accepted and that a refusal is recorded for sizes that are too
 * large, not for empty or negative ones.
 */
#include "ImageLimits.h"

#include <gtest/gtest.h>

TEST(ImageLimits, AcceptsOnlySizesWithinTheCaps)
{
    struct Case
    {
        int64_t width, height;
        bool accepted;
    };
    // 20000 x 12500 is 250,000,000 pixels and passes, while one more row fails.
    const Case cases[] = {
        {1, 1, true},         {32767, 7000, true},   {32768, 1, false},      {1, 32768, false},
        {0, 10, false},       {10, -1, false},       {20000, 12500, true},   {20000, 12501, false},
        {70000, 70000, false}, {INT64_MAX, INT64_MAX, false},
    };
    for (const Case& c : cases)
    {
        // Made anew for each case, so an earlier refusal cannot count for this one.
        const ImageLimits::SizeRefusalWatch watch;
        EXPECT_EQ(ImageLimits::isAcceptableSize(c.width, c.height), c.accepted) << c.width << "x" << c.height;
        // Only sizes that are too large count as refused for their size.
        EXPECT_EQ(watch.sawRefusal(), !c.accepted && c.width > 0 && c.height > 0) << c.width << "x" << c.height;
    }
}
