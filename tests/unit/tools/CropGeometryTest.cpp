/*
 * Checks two calculations on plain numbers. cropCutOf turns a rectangle in fractions of a photo
 * into a pixel size and a source box, or into nothing, and cropPanelSide gives the side of a
 * square panel from the screen and the room. The tests share no state.
 */
#include "CropGeometry.h"

#include <gtest/gtest.h>

TEST(CropGeometry, TheUnitSquareKeepsTheWholePhoto)
{
    const auto cut = cropCutOf(SxBounds(0.0f, 0.0f, 1.0f, 1.0f), 300, 200);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->width, 300);
    EXPECT_EQ(cut->height, 200);
    EXPECT_EQ(cut->sourceBox, SxBounds(0.0f, 0.0f, 299.0f, 199.0f));
}

TEST(CropGeometry, ARectanglePastThePhotoIsClampedFirst)
{
    const auto cut = cropCutOf(SxBounds(-0.1f, 0.25f, 1.02f, 0.75f), 300, 200);
    ASSERT_TRUE(cut);
    EXPECT_EQ(cut->rectangle, SxBounds(0.0f, 0.25f, 1.0f, 0.75f));
    EXPECT_EQ(cut->width, 300);
    EXPECT_EQ(cut->height, 100);
    // The box names its last pixel too: top 0.25 x 200 = 50 and bottom 50 + 100 - 1 = 149.
    EXPECT_EQ(cut->sourceBox, SxBounds(0.0f, 50.0f, 299.0f, 149.0f));

    const auto inner = cropCutOf(SxBounds(0.5f, 0.5f, 0.8f, 0.9f), 301, 201);
    ASSERT_TRUE(inner);
    EXPECT_EQ(inner->width, 90);  // 0.3 * 301 = 90.3
    EXPECT_EQ(inner->height, 80); // 0.4 * 201 = 80.4
    // The start keeps its fraction, 0.5 x 301 = 150.5, although the size is cut to whole pixels.
    EXPECT_FLOAT_EQ(inner->sourceBox.left, 150.5f);
    EXPECT_FLOAT_EQ(inner->sourceBox.right, 150.5f + 89.0f);
}

TEST(CropGeometry, ARectangleWithoutAPixelCutsNothing)
{
    // In turn: no width, left and right swapped, 0.001 x 200 = 0.2 of a row, a default box, and
    // one that clamping squeezes to nothing at the right edge.
    const SxBounds empty[] = { SxBounds(0.5f, 0.0f, 0.5f, 1.0f), SxBounds(0.8f, 0.0f, 0.2f, 1.0f),
                               SxBounds(0.0f, 0.0f, 1.0f, 0.001f), SxBounds(), SxBounds(2.0f, 0.0f, 3.0f, 1.0f) };
    for (const SxBounds& rectangle : empty)
        EXPECT_FALSE(cropCutOf(rectangle, 300, 200)) << rectangle.left << " " << rectangle.right;
    EXPECT_FALSE(cropCutOf(SxBounds(0.0f, 0.0f, 1.0f, 1.0f), 0, 0));
}

// The panel keeps two thirds of the screen's smaller side while that fits the
// room; otherwise it takes the room's tighter side.
TEST(CropGeometry, ThePanelSideIsTwoThirdsOfTheScreenOrTheLargestSquareTheRoomHolds)
{
    struct Case
    {
        const char* what;
        int screenWidth, screenHeight, roomWidth, roomHeight, side;
    };
    // 1001 x 2 / 3 = 667.3 gives 667, and a negative room gives 0 instead of a negative side.
    const Case cases[] = {
        { "a room larger than the panel", 1920, 1080, 1880, 1000, 720 },
        { "a room exactly the panel's size", 1920, 1080, 720, 720, 720 },
        { "a portrait screen", 1080, 1920, 1000, 1000, 720 },
        { "thirds are truncated", 1001, 2000, 1000, 1000, 667 },
        { "the smallest window below its top bar", 1920, 1080, 984, 563, 563 },
        { "a narrow room", 1920, 1080, 500, 900, 500 },
        { "no room", 1920, 1080, -40, 300, 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(cropPanelSide(c.screenWidth, c.screenHeight, c.roomWidth, c.roomHeight), c.side) << c.what;
}
