/*
 * Fills the process-wide image cache with two images and two entries it must refuse, then gives up
 * references step by step to show that an entry survives releaseUnused() as long as someone
 * outside the cache holds its image.
 */
#include "SxNamedImageCache.h"

#include <gtest/gtest.h>

namespace
{
    juce::Image solid(juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, 4, 4, true);
        image.clear(image.getBounds(), colour);
        return image;
    }
} // namespace

TEST(SxNamedImageCache, ServesByKeyAndDropsOnlyWhatNobodyElseHolds)
{
    auto& cache = SxNamedImageCache::getInstance();
    // The singleton may hold images from other tests, so sizes are compared with a count taken
    // after this call.
    cache.releaseUnused();
    const int before = cache.size();

    juce::Image held = solid(juce::Colours::red);
    cache.add(held, "groupA/1");
    // A temporary leaves the cache as its sole holder, so the first releaseUnused() drops it.
    cache.add(solid(juce::Colours::blue), "groupB/1");
    cache.add(juce::Image(), "groupC/1");
    cache.add(solid(juce::Colours::green), "");

    EXPECT_EQ(cache.get("groupA/1"), held);
    EXPECT_EQ(cache.get("groupB/1").getPixelAt(0, 0), juce::Colours::blue);
    EXPECT_FALSE(cache.get("groupC/1").isValid());
    EXPECT_FALSE(cache.get("").isValid());
    EXPECT_FALSE(cache.get("groupA/2").isValid());
    EXPECT_EQ(cache.size(), before + 2);

    cache.releaseUnused();
    EXPECT_EQ(cache.get("groupA/1"), held);
    EXPECT_FALSE(cache.get("groupB/1").isValid());

    held = {};
    cache.releaseUnused();
    EXPECT_FALSE(cache.get("groupA/1").isValid());
    EXPECT_EQ(cache.size(), before);
}
