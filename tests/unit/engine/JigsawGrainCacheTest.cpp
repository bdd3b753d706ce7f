#include "JigsawGrainCache.h"

#include "GrainTexture.h"
#include "RenderWorkers.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    bool sameGrain(const SxImageAlphaByte& image, int seed, float scale)
    {
        SxImageAlphaByte expected(image.width, image.height);
        generateGrain(expected, 1.8f, scale, seed);
        return std::memcmp(expected.data, image.data, static_cast<size_t>(image.width) * image.height) == 0;
    }
} // namespace

TEST(JigsawGrainCacheTest, PreviewsReuseTheSetAndAFullSizeRenderGetsAFirstImageOfItsOwn)
{
    JigsawGrainCache::clear();
    RenderWorkers::setThreadCount(3);
    const JigsawGrainCache::Grains preview = JigsawGrainCache::forRender(90, 61, 1.0f, 0.5f, false);
    ASSERT_TRUE(preview.images[0] && preview.images[1] && preview.images[2]);
    EXPECT_TRUE(sameGrain(*preview.images[0], 32767, 1.0f));
    EXPECT_TRUE(sameGrain(*preview.images[1], 16384, 1.0f));
    EXPECT_TRUE(sameGrain(*preview.images[2], 7770, 1.0f));

    // A new seed alone keeps the set.
    const JigsawGrainCache::Grains again = JigsawGrainCache::forRender(90, 61, 1.0f, 0.9f, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again.images[i].get(), preview.images[i].get());

    const JigsawGrainCache::Grains full = JigsawGrainCache::forRender(180, 122, 2.0f, 0.5f, true);
    ASSERT_TRUE(full.images[0]);
    EXPECT_EQ(full.images[0]->width, 180);
    EXPECT_TRUE(sameGrain(*full.images[0], 32767, 2.0f));
    EXPECT_EQ(full.images[1].get(), preview.images[1].get());
    // The preview's own references stay valid and unchanged.
    EXPECT_EQ(preview.images[0]->width, 90);
    EXPECT_TRUE(sameGrain(*preview.images[0], 32767, 1.0f));

    // The full-size image was the render's alone: the next preview finds the set as it was.
    const JigsawGrainCache::Grains next = JigsawGrainCache::forRender(90, 61, 1.0f, 0.5f, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(next.images[i].get(), preview.images[i].get());

    // A preview of another size makes all three again.
    const JigsawGrainCache::Grains larger = JigsawGrainCache::forRender(120, 80, 1.0f, 0.5f, false);
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(larger.images[i].get(), preview.images[i].get());
    EXPECT_EQ(larger.images[2]->width, 120);
    EXPECT_TRUE(sameGrain(*larger.images[2], 7770, 1.0f));
    RenderWorkers::setThreadCount(0);
    JigsawGrainCache::clear();
}
