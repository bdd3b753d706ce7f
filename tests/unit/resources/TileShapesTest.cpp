/*
 * Checks the drawn tile shapes and thumbnails pixel by pixel, the pack manifest that lists them,
 * and a PhotoJoiner that lays tiles on one of them. The images are read through at, and
 * isUniformAlong tells stripes from the full and checkered shapes. Index order ties the tests
 * together: names, drawShape and both manifest groups count the shapes alike, so index 2 is
 * Vertical_Stripes in each. In the joiner test the drawn stripes go in through the pack image
 * loader, and the tile centres that come out are looked up in the same stripes.
 */
#include "TileShapes.h"
#include "LayerCallback.h"
#include "PhotoJoiner.h"

#include "PackManifestItems.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace
{
    // Rows lie one after another with no padding, and x and y are not checked: with a width of 64,
    // (3, 2) reads element 131.
    uint8_t at(const ShapeSheets::GreyImage& image, int x, int y)
    {
        return image.pixels[static_cast<size_t>(y) * static_cast<size_t>(image.width) + static_cast<size_t>(x)];
    }

    // Every row (byRows) or every column of the image holds one value.
    bool isUniformAlong(const ShapeSheets::GreyImage& image, bool byRows)
    {
        // Each pixel is compared with the first of its own row or column, so rows or columns may
        // differ among themselves. A full shape passes both ways and a checkered one neither.
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (at(image, x, y) != (byRows ? at(image, 0, y) : at(image, x, 0)))
                    return false;
        return true;
    }
} // namespace

TEST(TileShapes, HardEdgedShapesWhoseBrightPartsReachEveryBorder)
{
    const auto& names = TileShapes::getNames();
    ASSERT_EQ(names.size(), 4u);
    EXPECT_STREQ(names[0], "00_shape");
    EXPECT_STREQ(names[1], "Checkered");
    EXPECT_STREQ(names[2], "Vertical_Stripes");
    EXPECT_STREQ(names[3], "Horizontal_Stripes");

    for (int size : { TileShapes::shapeSize, TileShapes::thumbnailSize })
        for (size_t index = 0; index < names.size(); ++index)
        {
            SCOPED_TRACE(testing::Message() << names[index] << " at " << size);
            const ShapeSheets::GreyImage shape = TileShapes::drawShape(index, size);
            ASSERT_EQ(shape.width, size);
            ASSERT_EQ(shape.height, size);
            EXPECT_TRUE(
                std::all_of(shape.pixels.begin(), shape.pixels.end(), [](uint8_t v) { return v == 0 || v == 255; }));
            const auto bright = std::count(shape.pixels.begin(), shape.pixels.end(), 255);
            // Only the first shape is bright all over; the others must have a dark part.
            EXPECT_EQ(bright == static_cast<long>(shape.pixels.size()), index == 0);
            // Bright pixels on each of the four borders.
            bool top = false, bottom = false, left = false, right = false;
            for (int i = 0; i < size; ++i)
            {
                top |= at(shape, i, 0) == 255;
                bottom |= at(shape, i, size - 1) == 255;
                left |= at(shape, 0, i) == 255;
                right |= at(shape, size - 1, i) == 255;
            }
            EXPECT_TRUE(top && bottom && left && right);
            EXPECT_EQ(isUniformAlong(shape, false), index == 0 || index == 2); // vertical stripes
            EXPECT_EQ(isUniformAlong(shape, true), index == 0 || index == 3);  // horizontal stripes
        }

    // Checkered: the two cells beside a bright one are dark.
    const ShapeSheets::GreyImage checkered = TileShapes::drawShape(1, TileShapes::shapeSize);
    const int cell = TileShapes::shapeSize / TileShapes::bands;
    // cell / 2 is the middle of the first band and cell + cell / 2 that of the second, so the
    // samples stay clear of the band edges.
    EXPECT_EQ(at(checkered, cell / 2, cell / 2), 255);
    EXPECT_EQ(at(checkered, cell + cell / 2, cell / 2), 0);
    EXPECT_EQ(at(checkered, cell / 2, cell + cell / 2), 0);
    EXPECT_EQ(at(checkered, cell + cell / 2, cell + cell / 2), 255);
}

TEST(TileShapes, ThePackListsShapesAndThumbnailsInTheSameOrder)
{
    juce::StringArray expected;
    for (const char* name : TileShapes::getNames())
        expected.add(juce::String(name) + ".png");
    EXPECT_EQ(testing_support::packManifestItems("Shapes"), expected);
    EXPECT_EQ(testing_support::packManifestItems("Thumbnail_Shapes"), expected);
}

TEST(TileShapes, StripesKeepTheTilesOnTheirBrightBands)
{
    const ShapeSheets::GreyImage stripes = TileShapes::drawShape(2, TileShapes::shapeSize);
    auto image = testing_support::makeImage(stripes.width, stripes.height, 0);
    for (int y = 0; y < stripes.height; ++y)
        for (int x = 0; x < stripes.width; ++x)
        {
            const uint8_t v = at(stripes, x, y);
            image->setPixel(packColor(255, v, v, v), x, y);
        }

    struct Owner : LayerCallback
    {
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview = testing_support::makeImage(1024, 768, 0);
    } owner;
    PhotoJoiner layer;
    layer.setCallback(&owner);
    // Answers for this one item and gives an empty reference for anything else. The image is
    // captured by reference, and as it is declared before the layer it outlives it.
    layer.setPackImageLoader(
        [&image](const juce::String& group, const juce::String& item)
        { return group == "Shapes" && item == "Vertical_Stripes" ? image : SxRef<SxImageRgbaBytes>(); });
    PhotoJoinerAutoTileData& block = *layer.autoTileData;
    block.tileRatio = 0;
    block.tileSize = 0.0f;
    block.extraTiles = 0.0f;
    block.photoShift = 0.0f;
    block.tileShape = "Vertical_Stripes";
    layer.generateTiles();

    ASSERT_FALSE(layer.tiles.empty());
    EXPECT_LT(layer.tiles.size(), 22u * 17u);
    for (const auto& tile : layer.tiles)
    {
        // The shape is stretched over the picture with nearest sampling.
        const int column = static_cast<int>(tile->center.x * 511.0f / 1023.0f);
        EXPECT_EQ(at(stripes, column, 0), 255) << tile->center.x;
    }
}

TEST(TileShapes, FivePhotoAspectThumbnailsOneForEachTileRatio)
{
    EXPECT_EQ(testing_support::packManifestItems("Thumbnail_Aspect_Shapes").size(), TileShapes::aspectCount);
    std::vector<std::vector<uint8_t>> seen;
    for (int ratio = 0; ratio < TileShapes::aspectCount; ++ratio)
    {
        const ShapeSheets::GreyImage thumbnail = TileShapes::drawAspectThumbnail(ratio);
        EXPECT_EQ(thumbnail.width, TileShapes::thumbnailSize);
        EXPECT_EQ(thumbnail.height, TileShapes::thumbnailSize);
        // Compares with the thumbnails before it, so after the last round every pair has been
        // compared.
        EXPECT_EQ(std::count(seen.begin(), seen.end(), thumbnail.pixels), 0) << ratio << " looks like another";
        seen.push_back(thumbnail.pixels);
    }
}

TEST(TileShapes, ThreeStripLayoutThumbnailsForRowsColumnsAndRays)
{
    EXPECT_EQ(testing_support::packManifestItems("Thumbnail_Aspect_Shapes_Strips").size(),
              static_cast<size_t>(TileShapes::stripLayoutCount));
    const ShapeSheets::GreyImage rows = TileShapes::drawStripLayoutThumbnail(0);
    const ShapeSheets::GreyImage columns = TileShapes::drawStripLayoutThumbnail(1);
    const ShapeSheets::GreyImage rays = TileShapes::drawStripLayoutThumbnail(2);
    const int size = TileShapes::thumbnailSize;
    for (const ShapeSheets::GreyImage* image : { &rows, &columns, &rays })
    {
        EXPECT_EQ(image->width, size);
        EXPECT_EQ(image->height, size);
        EXPECT_GT(std::count(image->pixels.begin(), image->pixels.end(), uint8_t { 220 }), 100);
    }
    int rowBright = 0;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x)
        {
            // A mirror image about the diagonal: (5, 20) of the rows must equal (20, 5) of the
            // columns.
            EXPECT_EQ(at(rows, x, y), at(columns, y, x)) << "the columns are the rows turned";
            // The pixel (x, y) goes to (size - 1 - y, x); as this holds for each pixel, half and
            // three-quarter turns match too.
            EXPECT_EQ(at(rays, x, y), at(rays, size - 1 - y, x)) << "the rays repeat every quarter turn";
            // Counts bright pixels in rows whose pixel at column 32 is not bright; a bright band
            // that stopped short of the middle would show up here.
            rowBright += at(rows, x, y) == 220 && at(rows, 32, y) != 220;
        }
    EXPECT_EQ(rowBright, 0) << "a row of the rows picture is bright only where its middle is";
    EXPECT_EQ(at(rays, 32 + 15, 32 + 15), 220) << "a ray runs corner to corner";
    EXPECT_EQ(at(rays, 32 + 15, 32 + 7), 40);
}
