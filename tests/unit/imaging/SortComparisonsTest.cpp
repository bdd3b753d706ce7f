/*
 * Checks three comparison functions that return -1, 0 or 1, using tables of pairs with the exact
 * result expected, so a value of merely the right sign would fail. A NaN operand gives 0 in these
 * tables, the same answer as for equal values. The record comparison is also run through
 * std::sort, where a negative result becomes the less-than that the algorithm needs.
 */
#include "SortComparisons.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

TEST(SortComparisons, CompareByValueOrdersAscending)
{
    const double nan = std::nan("");
    // The row with 1e-15 rules out any tolerance: the two doubles differ by a few units in the
    // last place and must still be told apart.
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

TEST(SortComparisons, RecordsByTheirSecondValueLargerFirst)
{
    const struct
    {
        FloatRecord a, b;
        int expected;
    } cases[] = { { { 0.0f, 2.0f }, { 9.0f, 1.0f }, -1 }, // the larger second goes first
                  { { 9.0f, 1.0f }, { 0.0f, 2.0f }, 1 },
                  { { 1.0f, 3.0f }, { 2.0f, 3.0f }, 0 }, // the first value is not compared
                  { { 0.0f, -1.0f }, { 0.0f, -4.0f }, -1 },
                  { { 0.0f, std::nanf("") }, { 0.0f, 1.0f }, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(compareBySecondFloatDescending(c.a, c.b), c.expected) << c.a.second << " vs " << c.b.second;

    // Seconds of 0.5, 4, -1 and 2 sort to 4, 2, 0.5 and -1, so the first values, used here as
    // labels, come out as 1, 3, 0, 2. Keep NaN out of this list: it would tie with every number,
    // and std::sort needs a consistent order.
    std::vector<FloatRecord> records = { { 0.0f, 0.5f }, { 1.0f, 4.0f }, { 2.0f, -1.0f }, { 3.0f, 2.0f } };
    std::sort(records.begin(), records.end(),
              [](const FloatRecord& a, const FloatRecord& b) { return compareBySecondFloatDescending(a, b) < 0; });
    std::vector<float> order;
    for (const FloatRecord& record : records)
        order.push_back(record.first);
    EXPECT_EQ(order, (std::vector<float> { 1.0f, 3.0f, 0.0f, 2.0f }));
}

TEST(SortComparisons, FloatsAscending)
{
    const struct
    {
        float a, b;
        int expected;
    } cases[] = { { 1.0f, 2.0f, -1 }, { 2.0f, 1.0f, 1 },           { 0.25f, 0.25f, 0 },
                  { -0.0f, 0.0f, 0 }, { 1.0f + 1.2e-7f, 1.0f, 1 }, { std::nanf(""), 0.0f, 0 } };
    for (const auto& c : cases)
        EXPECT_EQ(compareFloatsAscending(c.a, c.b), c.expected) << c.a << " vs " << c.b;
}
