/*
 * Checks CropArea, which keeps a crop rectangle over a photo fitted into a view, through the calls
 * a pointer makes on it. layOut fixes the image area once, press picks a corner, the whole
 * rectangle or nothing, and drag then changes the rectangle by that choice. setAspectMode resets
 * the rectangle to a ratio that later handle drags keep, while mode 0 leaves it free. Rectangles
 * are read in view pixels or as fractions of the image area. Many tests start from laidOut, whose
 * area, 20 to 379 across and 64.5 to 333.5 down, recurs in the expectations.
 */
#include "CropArea.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // A 400 x 300 photo in a 400 x 400 crop area: margins 10 and 7.5.
    CropArea laidOut()
    {
        CropArea area;
        area.layOut(400, 300, 400, 400);
        return area;
    }

    bool isFinite(const SxBounds& box)
    {
        return std::isfinite(box.left) && std::isfinite(box.top) && std::isfinite(box.right) &&
               std::isfinite(box.bottom);
    }

    void expectBounds(const SxBounds& found, const SxBounds& expected, float tolerance = 1e-4f)
    {
        EXPECT_NEAR(found.left, expected.left, tolerance);
        EXPECT_NEAR(found.top, expected.top, tolerance);
        EXPECT_NEAR(found.right, expected.right, tolerance);
        EXPECT_NEAR(found.bottom, expected.bottom, tolerance);
    }
} // namespace

TEST(CropArea, LaysThePhotoOutOnceWithMarginsOrTheFallbackAndSelectsAllOfIt)
{
    CropArea area = laidOut();
    // Edges name the first and last pixel, so the area is 379 - 20 + 1 = 360 by 333.5 - 64.5 + 1 =
    // 270 pixels: the photo at nine tenths.
    expectBounds(area.getImageArea(), { 20.0f, 64.5f, 379.0f, 333.5f });
    expectBounds(area.getCropRect(), area.getImageArea());
    expectBounds(area.getNormalisedCropRect(), { 0.0f, 0.0f, 1.0f, 1.0f });
    // A second layout with other sizes must change nothing.
    area.layOut(100, 100, 50, 50);
    expectBounds(area.getImageArea(), { 20.0f, 64.5f, 379.0f, 333.5f });

    // A crop area too small for the margins: the fitted photo at 0.85, centred.
    CropArea small;
    small.layOut(400, 300, 30, 30);
    const SxBounds& fallback = small.getImageArea();
    const int width = static_cast<int>(fallback.right - fallback.left + 1.0f);
    const int height = static_cast<int>(fallback.bottom - fallback.top + 1.0f);
    // The photo fits as 30 x 22, since 22.5 is cut to 22; 25.5 and 18.7 then become 25 x 18,
    // placed at 2 and 6 by whole-number halving.
    EXPECT_EQ(width, static_cast<int>(30 * 0.85f));
    EXPECT_EQ(height, static_cast<int>(22 * 0.85f));
    EXPECT_EQ(fallback.left, static_cast<float>((30 - width) / 2));
    EXPECT_EQ(fallback.top, static_cast<float>((30 - height) / 2));

    // An untouched area reads as the whole photo even before it is laid out.
    expectBounds(CropArea().getNormalisedCropRect(), { 0.0f, 0.0f, 1.0f, 1.0f });
}

TEST(CropArea, OnePixelWidePhotosNeverGiveUndefinedValues)
{
    for (const auto& [width, height] : { std::pair { 1, 500 }, { 500, 1 }, { 1, 1 } })
    {
        CropArea area;
        area.layOut(width, height, 400, 400);
        // A zero extent would turn a position's share of the area into a division by zero.
        EXPECT_GE(area.getImageArea().right - area.getImageArea().left, 1.0f) << width << " x " << height;
        EXPECT_GE(area.getImageArea().bottom - area.getImageArea().top, 1.0f) << width << " x " << height;
        EXPECT_TRUE(isFinite(area.getNormalisedCropRect())) << width << " x " << height;
        area.setAspectMode(1);
        // The press lies on the rectangle's own corner, so the drag resizes instead of being
        // ignored.
        area.press({ area.getCropRect().left, area.getCropRect().top });
        area.drag({ 300.0f, 300.0f });
        EXPECT_TRUE(isFinite(area.getCropRect())) << width << " x " << height;
        EXPECT_TRUE(isFinite(area.getNormalisedCropRect())) << width << " x " << height;
    }
}

TEST(CropArea, PressesGrabCornersWithinTwentyPixelsInOrderElseTheRectangle)
{
    struct Case
    {
        const char* name;
        juce::Point<float> offset; // from the top-left corner (20, 64.5)
        CropArea::DragMode mode;
    };
    // The reach is a true distance, 20 included: (-12, -16) is exactly 20 away and (-12, -16.01)
    // just over. Beyond it a press inside or on an edge moves the rectangle, while 11 pixels below
    // the bottom edge it grabs nothing.
    const Case cases[] = {
        { "20 px outside the top left", { -12.0f, -16.0f }, CropArea::topLeft },
        { "20.01 px outside the top left", { -12.0f, -16.01f }, CropArea::none },
        { "20.01 px inside the top left", { 12.0f, 16.01f }, CropArea::move },
        { "on the top right", { 359.0f, 0.0f }, CropArea::topRight },
        { "near the bottom left", { 5.0f, 265.0f }, CropArea::bottomLeft },
        { "near the bottom right", { 355.0f, 268.0f }, CropArea::bottomRight },
        { "inside", { 100.0f, 100.0f }, CropArea::move },
        { "on the bottom edge", { 100.0f, 269.0f }, CropArea::move },
        { "outside", { 100.0f, 280.0f }, CropArea::none },
    };
    for (const Case& c : cases)
    {
        CropArea area = laidOut();
        EXPECT_EQ(area.press(juce::Point<float>(20.0f, 64.5f) + c.offset), c.mode) << c.name;
        // A press that grabbed nothing leaves drags without effect.
        const SxBounds before = area.getCropRect();
        area.drag({ 200.0f, 200.0f });
        if (c.mode == CropArea::none)
            expectBounds(area.getCropRect(), before);
    }

    // Within 20 pixels of two corners of a narrow rectangle the first in order wins.
    CropArea narrow = laidOut();
    narrow.setNormalisedCropRect({ 0.5f, 0.5f, 0.58f, 0.6f });
    const SxBounds& crop = narrow.getCropRect();
    // The rectangle is about 28.7 x 26.9, so this point is 15.3 from the top-left corner and only
    // 14.0 from the top-right one: order decides, not nearness.
    EXPECT_EQ(narrow.press({ crop.left + 15.0f, crop.top + 3.0f }), CropArea::topLeft);
    EXPECT_EQ(narrow.press({ crop.left + 15.0f, crop.bottom - 3.0f }), CropArea::bottomLeft);
}

TEST(CropArea, CornerDragsKeepTwentyPixelsAndStayInsideTheImage)
{
    CropArea area = laidOut();
    const SxBounds whole = area.getImageArea();
    area.press({ whole.left, whole.top });
    area.drag({ 1000.0f, 1000.0f });
    // The corner stops 20 pixels short of the opposite one on each axis, at (359, 313.5).
    expectBounds(area.getCropRect(), { whole.right - 20.0f, whole.bottom - 20.0f, whole.right, whole.bottom });

    // On a 20 x 20 rectangle the top-right corner is exactly 20 pixels from
    // the bottom-right one and comes first.
    EXPECT_EQ(area.press({ whole.right, whole.bottom }), CropArea::topRight);

    CropArea other = laidOut();
    other.press({ whole.right, whole.bottom });
    // Here the top-left corner stays and the dragged one stops at (40, 84.5).
    other.drag({ -500.0f, -500.0f });
    const SxBounds& crop = other.getCropRect();
    EXPECT_EQ(crop.left, whole.left);
    EXPECT_EQ(crop.top, whole.top);
    EXPECT_EQ(crop.right, crop.left + 20.0f);
    EXPECT_EQ(crop.bottom, crop.top + 20.0f);

    // Dragged past the image the corner stops at its edge.
    CropArea fresh = laidOut();
    // This first press lies inside, 64 pixels from the corner; the second, with no release
    // between, grabs the corner.
    fresh.press({ whole.left + 50.0f, whole.top + 40.0f });
    fresh.press({ whole.left, whole.top });
    fresh.drag({ -300.0f, -300.0f });
    expectBounds(fresh.getCropRect(), whole);
}

TEST(CropArea, SquareResetsToEightyPercentOfTheShorterSideAndKeepsHandleDragsSquare)
{
    CropArea area = laidOut();
    area.setAspectMode(1);
    const SxBounds& square = area.getCropRect();
    // The shorter side is the height, 333.5 - 64.5 = 269, which gives 215.2.
    const float side = 0.8f * (269.0f);
    EXPECT_NEAR(square.bottom - square.top, side, 0.01f);
    // The ratio is worked out on 360 x 270 pixels but laid on 359 x 269, so the width is 0.6 x 359
    // = 215.4 and not 215.2.
    EXPECT_NEAR(square.right - square.left, side, 1.0f);
    EXPECT_NEAR((square.left + square.right) * 0.5f, (20.0f + 379.0f) * 0.5f, 0.5f);
    EXPECT_NEAR((square.top + square.bottom) * 0.5f, (64.5f + 333.5f) * 0.5f, 0.5f);

    // The bottom-right handle keeps the top-left corner and makes both sides the smaller one.
    const SxBounds before = square;
    area.press({ before.right, before.bottom });
    // The pointer leaves about 175.4 in width and 205.2 in height; the smaller, 175.4, becomes
    // both sides.
    area.drag({ before.right - 40.0f, before.bottom - 10.0f });
    const SxBounds& after = area.getCropRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_NEAR(after.right - after.left, after.bottom - after.top, 1e-3f);
    EXPECT_NEAR(after.right - after.left, before.right - 40.0f - before.left, 1e-3f);

    // Back to Custom the rectangle stays as it is.
    const SxBounds custom = area.getCropRect();
    area.setAspectMode(0);
    expectBounds(area.getCropRect(), custom);
}

TEST(CropArea, MovesStopAtTheImageEdgesAxisByAxis)
{
    CropArea area = laidOut();
    area.setNormalisedCropRect({ 0.25f, 0.25f, 0.75f, 0.75f });
    const SxBounds before = area.getCropRect();
    const juce::Point<float> grip((before.left + before.right) * 0.5f, (before.top + before.bottom) * 0.5f);
    ASSERT_EQ(area.press(grip), CropArea::move);
    // The x step runs far past the left edge and is cut there, while the 5 pixels down still apply
    // in full.
    area.drag(grip + juce::Point<float>(-1000.0f, 5.0f));
    const SxBounds& moved = area.getCropRect();
    EXPECT_EQ(moved.left, area.getImageArea().left);
    EXPECT_NEAR(moved.right - moved.left, before.right - before.left, 1e-3f);
    EXPECT_NEAR(moved.top, before.top + 5.0f, 1e-3f);

    // The pointer was clamped: coming back right moves from the image's left edge on.
    area.drag({ area.getImageArea().left + 10.0f, grip.y + 5.0f });
    // From the clamped 20 to 30 is a step of 10, which takes the left edge from 20 to 30. Counted
    // from the unclamped -800.5 it would be 830.5 and push the rectangle to the other side.
    EXPECT_NEAR(area.getCropRect().left, area.getImageArea().left + 10.0f, 1e-3f);
}

// A rectangle over the whole photo has nowhere to move, also where the photo's box on the screen
// ends part-way into a pixel: dragging it any way leaves it where it is.
TEST(CropArea, TheWholePhotoSelectedStaysPutWhenMoved)
{
    const struct
    {
        int photoWidth, photoHeight;
    } photos[] = { { 400, 300 }, { 300, 400 }, { 333, 500 }, { 1000, 999 }, { 640, 427 } };
    for (const auto& photo : photos)
        for (const juce::Point<float> by : { juce::Point<float>(40.0f, 30.0f), juce::Point<float>(-40.0f, -30.0f) })
        {
            SCOPED_TRACE(std::to_string(photo.photoWidth) + " x " + std::to_string(photo.photoHeight));
            CropArea area;
            area.layOut(photo.photoWidth, photo.photoHeight, 400, 400);
            const SxBounds before = area.getCropRect();
            // The middle is far from the corners, so the press moves the rectangle instead of
            // resizing it.
            const juce::Point<float> grip((before.left + before.right) * 0.5f, (before.top + before.bottom) * 0.5f);
            ASSERT_EQ(area.press(grip), CropArea::move);
            area.drag(grip + by);
            expectBounds(area.getCropRect(), before);
        }
}

TEST(CropArea, ConstrainedPointsFollowTheAspectOnTheImageAreasProportions)
{
    CropArea area = laidOut();
    const SxBounds& image = area.getImageArea();
    const float proportions = static_cast<float>(static_cast<int>(image.right - image.left + 1.0f)) /
                              static_cast<float>(static_cast<int>(image.bottom - image.top + 1.0f));
    EXPECT_EQ(area.constrainPoint({ 37.0f, 11.0f }), juce::Point<float>(37.0f, 11.0f)) << "Custom: unchanged";
    const std::pair<int, float> ratios[] = { { 1, 1.0f }, { 2, 2.0f / 3.0f }, { 6, 16.0f / 9.0f }, { 9, 1.0f } };
    for (const auto& [mode, ratio] : ratios)
    {
        area.setAspectMode(mode);
        const juce::Point<float> constrained = area.constrainPoint({ 37.0f, 11.0f });
        EXPECT_EQ(constrained.x, 37.0f) << mode;
        // The x stays and the y is replaced, whatever it was. For ratio 1 it is 37 x 1.333 =
        // 49.33, for 2 : 3 it is 74 and for 16 : 9 it is 27.75.
        EXPECT_NEAR(constrained.y, 37.0f / (ratio / proportions), 1e-4f) << mode;
    }
}

TEST(CropArea, EachFixedAspectResetsToACentredRectangleOfItsRatioOverEightyPercent)
{
    // The image area is 360 x 270 pixels (4 : 3).
    struct Case
    {
        int mode;
        float ratio;
        bool spansTheWidth;
    };
    // The width is the limit when the ratio is above the area's own 1.333, as 1.5 and 1.778 are;
    // at 1.25 and below the height is.
    const Case cases[] = { { 2, 2.0f / 3.0f, false }, { 3, 1.5f, true },       { 4, 0.75f, false },
                           { 5, 1.25f, false },       { 6, 16.0f / 9.0f, true }, { 9, 1.0f, false } };
    for (const Case& c : cases)
    {
        CropArea area = laidOut();
        area.setAspectMode(c.mode);
        EXPECT_EQ(area.getAspectMode(), c.mode);
        EXPECT_FLOAT_EQ(area.getAspectRatio(), c.ratio) << c.mode;
        const SxBounds& image = area.getImageArea();
        const SxBounds& crop = area.getCropRect();
        const float width = crop.right - crop.left, height = crop.bottom - crop.top;
        // The unit square maps to the image area's pixel sizes less one, so the ratio is off by 359/269 * 270/360.
        EXPECT_NEAR(width / height, c.ratio, c.ratio * 0.002f) << c.mode;
        if (c.spansTheWidth)
            EXPECT_NEAR(width, 0.8f * (image.right - image.left), 1e-3f) << c.mode;
        else
            EXPECT_NEAR(height, 0.8f * (image.bottom - image.top), 1e-3f) << c.mode;
        // Sums of opposite edges are twice the centre, 399 across and 398 down.
        EXPECT_NEAR(crop.left + crop.right, image.left + image.right, 1e-3f) << c.mode;
        EXPECT_NEAR(crop.top + crop.bottom, image.top + image.bottom, 1e-3f) << c.mode;
    }

    // A handle drag that leaves the rectangle wider than high keeps the ratio: width = height x ratio.
    CropArea area = laidOut();
    area.setAspectMode(3);
    const SxBounds before = area.getCropRect();
    area.press({ before.right, before.bottom });
    // Starting at about 287.2 x 191.3, the pointer leaves 257.2 x 151.3; the height leads, so the
    // width becomes 226.9 and not 257.2.
    area.drag({ before.right - 30.0f, before.bottom - 40.0f });
    const SxBounds& after = area.getCropRect();
    EXPECT_EQ(after.left, before.left);
    EXPECT_EQ(after.top, before.top);
    EXPECT_NEAR(after.bottom - after.top, before.bottom - before.top - 40.0f, 1e-3f);
    EXPECT_NEAR(after.right - after.left, (after.bottom - after.top) * 1.5f, 1e-3f);
}
