/*
 * Pins down when the three grain images of a jigsaw are kept, replaced or forgotten, and that
 * their bytes match what generateGrain makes directly. The set lives in static state behind
 * JigsawGrainCache, so the first two tests start and end with clear() to stay independent of the
 * order they run in. Comparing pointers shows whether an image was reused, comparing bytes whether
 * it came from the expected seed and scale. The last test leaves the cache alone and checks grain
 * made block by block against one whole image.
 */
#include "JigsawGrainCache.h"

#include "GrainTexture.h"
#include "RenderWorkers.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace
{
    // Compares byte for byte with a freshly generated image of the same size. The single memcmp
    // over width times height relies on rows that follow each other without padding.
    bool sameGrain(const SxImageAlphaByte& image, int seed, float scale)
    {
        SxImageAlphaByte expected(image.width, image.height);
        generateGrain(expected, 1.8f, scale, seed);
        return std::memcmp(expected.data, image.data, static_cast<size_t>(image.width) * image.height) == 0;
    }

} // namespace

TEST(JigsawGrainCacheTest, PreviewsReuseTheSetUntilTheSizeChanges)
{
    JigsawGrainCache::clear();
    RenderWorkers::setThreadCount(3);
    const JigsawGrainCache::Grains preview = JigsawGrainCache::forRender(90, 61, 1.0f, 0.5f);
    ASSERT_TRUE(preview.images[0] && preview.images[1] && preview.images[2]);
    // A seed fraction becomes an integer by truncation: 0.5 * 65535 is 32767.5, which gives 32767.
    EXPECT_TRUE(sameGrain(*preview.images[0], 32767, 1.0f));
    EXPECT_TRUE(sameGrain(*preview.images[1], 16384, 1.0f));
    EXPECT_TRUE(sameGrain(*preview.images[2], 7770, 1.0f));

    // A new seed alone keeps the set.
    const JigsawGrainCache::Grains again = JigsawGrainCache::forRender(90, 61, 1.0f, 0.9f);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(again.images[i].get(), preview.images[i].get());

    // A preview of another size makes all three again.
    const JigsawGrainCache::Grains larger = JigsawGrainCache::forRender(120, 80, 1.0f, 0.5f);
    // preview still holds the old images, so a new one cannot turn up at an old address and fail
    // this check by chance.
    for (int i = 0; i < 3; ++i)
        EXPECT_NE(larger.images[i].get(), preview.images[i].get());
    EXPECT_EQ(larger.images[2]->width, 120);
    EXPECT_TRUE(sameGrain(*larger.images[2], 7770, 1.0f));
    RenderWorkers::setThreadCount(0);
    JigsawGrainCache::clear();
}

TEST(JigsawGrainCacheTest, AFullSizeRenderLeavesThePreviewsTheFirstImageOfItsSeed)
{
    const int oldSeeds[3] = { 32767, 16384, 7770 };
    // 0.9 * 65535 truncates to 58981. The second seed is half of the first, rounded up, as 16384
    // is for 32767.
    const int newFirstSeed = static_cast<int>(0.9f * 65535.0f), newSeeds[3] = { newFirstSeed, 29491, 13986 };

    // At another size the set is forgotten: the next preview makes all three from the seed.
    JigsawGrainCache::clear();
    const JigsawGrainCache::Grains before = JigsawGrainCache::forRender(90, 61, 1.0f, 0.5f);
    JigsawGrainCache::fullSizeRenderStarted(180, 122, 2.0f, 0.9f);
    const JigsawGrainCache::Grains after = JigsawGrainCache::forRender(90, 61, 1.0f, 0.9f);
    for (int i = 0; i < 3; ++i)
    {
        ASSERT_TRUE(after.images[i]);
        EXPECT_NE(after.images[i].get(), before.images[i].get()) << i;
        EXPECT_EQ(after.images[i]->width, 90);
        EXPECT_TRUE(sameGrain(*after.images[i], newSeeds[i], 1.0f)) << i;
        EXPECT_TRUE(sameGrain(*before.images[i], oldSeeds[i], 1.0f)) << "a preview's set stays whole " << i;
    }

    // At the set's own size its first image is the full-size render's; the other two stay.
    JigsawGrainCache::fullSizeRenderStarted(90, 61, 1.5f, 0.9f);
    // The 0.5 passed here changes nothing: a set of this size exists, so its first image keeps
    // seed 58981 and scale 1.5 from the full-size render.
    const JigsawGrainCache::Grains same = JigsawGrainCache::forRender(90, 61, 1.0f, 0.5f);
    EXPECT_NE(same.images[0].get(), after.images[0].get());
    EXPECT_TRUE(sameGrain(*same.images[0], newFirstSeed, 1.5f));
    for (int i = 1; i < 3; ++i)
        EXPECT_EQ(same.images[i].get(), after.images[i].get()) << i;

    // With no set there is nothing to keep: the next preview makes all three.
    JigsawGrainCache::clear();
    JigsawGrainCache::fullSizeRenderStarted(90, 61, 1.0f, 0.9f);
    const JigsawGrainCache::Grains fresh = JigsawGrainCache::forRender(90, 61, 1.0f, 0.9f);
    for (int i = 0; i < 3; ++i)
        EXPECT_TRUE(fresh.images[i] && sameGrain(*fresh.images[i], newSeeds[i], 1.0f)) << i;
    JigsawGrainCache::clear();
}

TEST(JigsawGrainCacheTest, AFullSizeRenderMakesAnyBlockOfItsFirstImageAsTheWholeImageHasIt)
{
    SxImageAlphaByte whole(180, 122);
    generateGrain(whole, 1.8f, 2.0f, 32767);
    const JigsawFullSizeGrain grain(2.0f, 0.5f);
    // Both corners are inclusive: the whole image, an inner block, the bottom right corner and a
    // single pixel.
    const PixelRegion blocks[] = { { 0, 0, 179, 121 }, { 37, 11, 120, 60 }, { 150, 100, 179, 121 }, { 5, 90, 5, 90 } };
    for (const PixelRegion& block : blocks)
    {
        // Three spare bytes per row show whether fill writes past the block's columns.
        const int columns = block.columns(), rows = block.lastRow - block.firstRow + 1, stride = columns + 3;
        // Whole rows, and rows whose wanted columns shrink and grow as a piece's do (some none).
        for (const bool wholeRows : { true, false })
        {
            std::vector<GrainTexture::ColumnSpan> spans;
            // With 84 columns, row 1 wants columns 7 to 80, while row 10 gets first 70 and last
            // 53, which means no column at all.
            for (int r = 0; r < rows; ++r)
                spans.push_back(wholeRows
                                    ? GrainTexture::ColumnSpan { 0, columns - 1 }
                                    : GrainTexture::ColumnSpan { r * 7 % columns, columns - 1 - r * 3 % columns });
            std::vector<uint8_t> pixels(static_cast<size_t>(stride) * rows, 0xCD);
            grain.fill(pixels.data(), stride, block, spans.data());
            for (int r = 0; r < rows; ++r)
                for (int x = 0; x < stride; ++x)
                {
                    const bool wanted =
                        x >= spans[static_cast<size_t>(r)].first && x <= spans[static_cast<size_t>(r)].last;
                    ASSERT_EQ(pixels[static_cast<size_t>(r * stride + x)],
                              wanted ? whole.getRow(block.firstRow + r)[block.firstColumn + x] : 0xCD)
                        << "block at " << block.firstColumn << "," << block.firstRow << ", row " << r << ", column "
                        << x << (wholeRows ? ", whole rows" : ", spans");
                }
        }
    }
}
