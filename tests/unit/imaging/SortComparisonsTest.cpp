#include "SortComparisons.h"

#include <gtest/gtest.h>

#include <cmath>

TEST(SortComparisons, CompareByValueOrdersAscending)
{
    const double nan = std::nan("");
    const struct
    {
        double a, b;
        int expected;
    } cases[] = { { 1.0, 2.0, -1 }, { 2.0, 1.0, 1 },    { 0.5, 0.5, 0 },
                  { -0.0, 0.0, 0 }, { -3.0, -2.0, -1 }, { 1.0 + 1e-15, 1.0, 1 },
                  { nan, 1.0, 0 },  { 1.0, nan, 0 },    { -HUGE_VAL, HUGE_VAL, -1 } };
    for (const auto& c : cases)
        EXPECT_EQ(compareByValue(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}
