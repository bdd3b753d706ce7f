#include "BatchAllocations.h"

#include <gtest/gtest.h>

#include <cstdint>

TEST(BatchAllocations, FullSizeMapsAreMappedOnTheirOwnAndAPiecesWorkingMapsAreNot)
{
    constexpr size_t megabyte = size_t { 1 } << 20;
    struct Case
    {
        int width, height;
        size_t expected;
    };
    const Case cases[] = {
        { 0, 0, megabyte },                           // before the photo is known
        { -5, 4000, megabyte },                       // no picture
        { 1000, 800, megabyte },                      // a small photo: never below 1 MB
        { 6000, 4000, 6000 * 1000 },                  // 24 megapixels
        { 12000, 8000, 12000 * 2000 },                // 96 megapixels
        { 32767, 7629, size_t { 32767 } * 7629 / 4 }, // the largest photo
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height);
        const size_t bytes = separatelyMappedBytesFor(c.width, c.height);
        EXPECT_EQ(bytes, c.expected);
        if (c.width >= 4000)
        {
            // A full-size byte map is mapped on its own; a piece's bevel map, about a
            // thirtieth of it with the product's pieces, stays clear of the size even
            // for a piece twice as large.
            const uint64_t pixels = static_cast<uint64_t>(c.width) * static_cast<uint64_t>(c.height);
            EXPECT_LE(bytes, pixels);
            EXPECT_GT(bytes, pixels / 30 * 2);
        }
    }
}
