/*
 * Checks the drawn paper graphics by measuring their pixels instead of comparing them with stored
 * pictures. The relief test passes one image to neighbourDifferences once per direction and
 * compares the step across the wrap with the steps inside. The paper test samples a grid of pixels
 * for brightness and tint.
 */
#include "PaperTextures.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace
{
    // Mean absolute difference between each pixel and its neighbour one step along (dx, dy),
    // over the pixels whose neighbour lies across the wrap (edge) or inside the image (interior).
    struct Differences
    {
        double edge = 0.0;
        double interior = 0.0;
    };

    // Needs a size of at least 2 and a step of 1 along dx or dy; otherwise no neighbour wraps and
    // the edge mean is 0 / 0. With size 4 and dx 1, x = 3 has its neighbour at 0, so 4 differences
    // are edge and 12 interior.
    Differences neighbourDifferences(const std::vector<uint8_t>& grey, int size, int dx, int dy)
    {
        double edgeSum = 0.0;
        double interiorSum = 0.0;
        long edgeCount = 0;
        long interiorCount = 0;
        for (int y = 0; y < size; ++y)
            for (int x = 0; x < size; ++x)
            {
                const int nx = (x + dx) % size;
                const int ny = (y + dy) % size;
                const int d = std::abs(grey[static_cast<size_t>(y * size + x)] - grey[static_cast<size_t>(ny * size + nx)]);
                const bool wraps = nx < x || ny < y;
                (wraps ? edgeSum : interiorSum) += d;
                ++(wraps ? edgeCount : interiorCount);
            }
        return { edgeSum / static_cast<double>(edgeCount), interiorSum / static_cast<double>(interiorCount) };
    }
} // namespace

TEST(PaperTextures, ReliefWrapsSeamlesslyInBothDirections)
{
    const int size = PaperTextures::textureSize;
    const std::vector<uint8_t> relief = PaperTextures::drawRelief(size);
    ASSERT_EQ(relief.size(), static_cast<size_t>(size * size));

    for (const auto& [dx, dy] : { std::pair { 1, 0 }, std::pair { 0, 1 } })
    {
        SCOPED_TRACE(dx);
        const Differences d = neighbourDifferences(relief, size, dx, dy);
        EXPECT_GT(d.interior, 0.5); // it has relief at all
        // The seam may be a little rougher than the inside: an interior mean of 2 allows an edge
        // mean below 3.5.
        EXPECT_LT(d.edge, d.interior * 1.5 + 0.5);
    }
    EXPECT_EQ(PaperTextures::drawRelief(size), relief);
}

TEST(PaperTextures, PapersAreLightNeutralAndListedWithThumbnails)
{
    ASSERT_FALSE(PaperTextures::getPapers().empty());
    EXPECT_STREQ(PaperTextures::getPapers().front().name, "PaperTexture_01");
    const juce::Image paper = PaperTextures::drawPaper(0);
    ASSERT_EQ(paper.getWidth(), PaperTextures::paperSize);
    double sum = 0.0;
    int maxSpread = 0;
    for (int y = 0; y < paper.getHeight(); y += 7)
        for (int x = 0; x < paper.getWidth(); x += 7)
        {
            const juce::Colour c = paper.getPixelAt(x, y);
            sum += c.getBrightness();
            // Brightness is the largest channel alone, so a strong tint would pass that check; the
            // spread catches it.
            maxSpread = std::max(maxSpread, std::max({ c.getRed(), c.getGreen(), c.getBlue() })
                                                - std::min({ c.getRed(), c.getGreen(), c.getBlue() }));
        }
    // The loops start at 0, so the count rounds up: a width of 15 gives x = 0, 7 and 14, and 15 /
    // 7.0 rounds up to 3.
    const double samples = std::ceil(paper.getWidth() / 7.0) * std::ceil(paper.getHeight() / 7.0);
    EXPECT_GT(sum / samples, 0.8);
    EXPECT_LT(maxSpread, 24);
    EXPECT_EQ(PaperTextures::drawThumbnail(0).getWidth(), PaperTextures::thumbnailSize);
}
