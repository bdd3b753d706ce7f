/*
 * Checks the drawn border shapes as grey images in which a pixel says how much of the tile is
 * kept, with row 0 on the tile's edge and the last row deepest inside. Each shape is tested for
 * its depth profile, its seam and its thumbnail, and the pack's lists must name the shapes in the
 * order of getNames.
 */
#include "BorderShapes.h"

#include "PackManifestItems.h"

#include <gtest/gtest.h>

namespace
{
    // Pixels lie row by row without padding; x and y are not checked against the size.
    uint8_t at(const ShapeSheets::GreyImage& image, int x, int y)
    {
        return image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
    }
} // namespace

TEST(BorderShapes, EveryShapeKeepsItsDeepestRowAndRepeatsAlongTheEdge)
{
    const auto& names = BorderShapes::getNames();
    ASSERT_GE(names.size(), 4u);
    EXPECT_STREQ(names.front(), "0_Square");
    for (size_t index = 0; index < names.size(); ++index)
    {
        SCOPED_TRACE(names[index]);
        const ShapeSheets::GreyImage shape = BorderShapes::drawShape(index);
        ASSERT_EQ(shape.height, BorderShapes::shapeHeight);
        ASSERT_GT(shape.width, 0);
        int cutOnTheEdge = 0;
        for (int x = 0; x < shape.width; ++x)
        {
            EXPECT_EQ(at(shape, x, shape.height - 1), 255) << x;
            // Counts the columns whose outermost pixel is less than half kept.
            cutOnTheEdge += at(shape, x, 0) < 128;
            // Keep factors never fall going into the tile.
            for (int y = 1; y < shape.height; ++y)
                ASSERT_GE(at(shape, x, y), at(shape, x, y - 1)) << x << ", " << y;
        }
        if (index == 0)
            EXPECT_EQ(cutOnTheEdge, 0) << "the square edge is straight";
        else
            EXPECT_GT(cutOnTheEdge, shape.width / 8) << "a shaped edge cuts into the tile";

        // The last column continues into the first: the step across the seam is no larger than inside.
        int largestStep = 0;
        // The largest step between neighbouring columns inside the shape is the measure for the
        // seam, where 8 grey levels more are allowed.
        for (int x = 1; x < shape.width; ++x)
            for (int y = 0; y < shape.height; ++y)
                largestStep = std::max(largestStep, std::abs(at(shape, x, y) - at(shape, x - 1, y)));
        for (int y = 0; y < shape.height; ++y)
            EXPECT_LE(std::abs(at(shape, 0, y) - at(shape, shape.width - 1, y)), largestStep + 8) << y;

        const ShapeSheets::GreyImage thumbnail = BorderShapes::drawThumbnail(index);
        EXPECT_EQ(thumbnail.width, BorderShapes::thumbnailSize);
        // The thumbnail shows a bright middle and a dark corner.
        EXPECT_GT(at(thumbnail, thumbnail.width / 2, thumbnail.height / 2), 200);
        EXPECT_LT(at(thumbnail, 0, 0), 100);
    }
    // Drawing the same shape twice must give the same bytes.
    EXPECT_EQ(BorderShapes::drawShape(3).pixels, BorderShapes::drawShape(3).pixels);
}

TEST(BorderShapes, ThePackListsShapesAndThumbnailsInTheSameOrder)
{
    // The comparison includes the order, so an index means the same shape in the code and in both
    // lists.
    juce::StringArray expected;
    for (const char* name : BorderShapes::getNames())
        expected.add(juce::String(name) + ".png");
    EXPECT_EQ(testing_support::packManifestItems("Borders"), expected);
    EXPECT_EQ(testing_support::packManifestItems("Thumbnail_Borders"), expected);
}
