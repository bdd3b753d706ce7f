/*
 * Renders the painted panel and border components into images and probes single pixels against
 * colours worked out from their geometry. The rounded panel gets its size first, because its body
 * path depends on it: the inset is 30 px with a shadow and 2 px without one. Path bounds and point
 * tests check the shape, while red and alpha of a pixel tell fill, outline and shadow apart. The
 * border tests walk from the edge inwards through rings of fixed width.
 */
#include "GuiHarness.h"
#include "SxBorderComponents.h"
#include "SxRoundedComponent.h"

#include <gtest/gtest.h>

using testing_support::pixelNear;
using testing_support::snapshotOf;

TEST(SxRoundedComponent, AboutBoxPanelIsARoundedGreyBodyWithAnOutlineOverItsShadow)
{
    SxRoundedComponent panel("aboutBoxRounded", 4.5f);
    panel.setSize(400, 266);
    const auto image = snapshotOf(panel);

    // The shadow takes 30 px on each side: 400 - 60 = 340 and 266 - 60 = 206.
    EXPECT_EQ(panel.getBodyPath().getBounds(), juce::Rectangle<float>(30.0f, 30.0f, 340.0f, 206.0f));
    EXPECT_TRUE(pixelNear(image, 200, 133, juce::Colour(53, 53, 53)));
    // The outline: 3 px white at alpha 0.8, centred on the body's edge.
    EXPECT_TRUE(pixelNear(image, 30, 133, juce::Colour(215, 215, 215), 3));
    // Inside the body the white mixes with the fill: 0.8 * 255 + 0.2 * 53 is about 215. The body
    // ends at y = 30 + 206 = 236, so row 235 is its last one.
    EXPECT_TRUE(pixelNear(image, 200, 235, juce::Colour(215, 215, 215), 3));

    // Around the body, and beyond its radius-10 corner, only the black shadow.
    for (const auto& p : { juce::Point<int>(20, 133), juce::Point<int>(200, 20), juce::Point<int>(380, 133),
                           juce::Point<int>(200, 246), juce::Point<int>(30, 30) })
    {
        // Some alpha with almost no red means shadow: an untouched pixel would have alpha 0, the
        // fill a red of 53 and the outline far more.
        const auto c = image.getPixelAt(p.x, p.y);
        EXPECT_GT(c.getAlpha(), 4) << p.toString();
        EXPECT_LT(c.getRed(), 12) << p.toString();
    }
    // (31, 31) lies inside the body's rectangle but beyond its rounded corner
    // (only the outline's soft edge reaches it).
    EXPECT_LT(image.getPixelAt(31, 31).getRed(), 53);
    EXPECT_GT(image.getPixelAt(31, 31).getAlpha(), 4);
    // The shadow fades out towards the component's edge.
    EXPECT_LT(image.getPixelAt(1, 133).getAlpha(), image.getPixelAt(25, 133).getAlpha());
    EXPECT_GT(image.getPixelAt(29, 133).getAlpha(), 40);
}

TEST(SxRoundedComponent, BelowSixtyPixelsTheBodyIsEmptyAndOnlyTheShadowShows)
{
    // Two insets of 30 px use up 60 px, so one side below that is enough to leave no body: a
    // height of 59 gives 59 - 60 = -1.
    for (const auto size : { juce::Point<int>(50, 200), juce::Point<int>(200, 59), juce::Point<int>(20, 20) })
    {
        SxRoundedComponent panel("small", 4.5f);
        panel.setSize(size.x, size.y);
        EXPECT_TRUE(panel.getBodyPath().getBounds().isEmpty()) << size.toString();

        const auto image = snapshotOf(panel);
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_LT(image.getPixelAt(x, y).getRed(), 12) << size.toString() << " at " << x << ", " << y;
    }
}

TEST(SxRoundedComponent, EitherBubbleBuilderGivesTheSameRoundedBodyWithoutAnArrow)
{
    for (const bool alternate : { false, true })
    {
        SCOPED_TRACE(alternate);
        SxRoundedComponent panel("aboutBoxRounded", 4.5f);
        panel.usesAlternateBubble = alternate;
        panel.setSize(400, 266);
        const auto& body = panel.getBodyPath();
        EXPECT_EQ(body.getBounds(), juce::Rectangle<float>(30.0f, 30.0f, 340.0f, 206.0f));
        // The corner circles have radius 10, the first centred on (40, 40). The point (31, 31) is
        // 9 px away on both axes, about 12.7 px in all, and so outside, while (33, 40) lies 3 px
        // inside the straight left edge.
        for (const auto& inside : { juce::Point<float>(200, 133), juce::Point<float>(33, 40),
                                    juce::Point<float>(40, 233), juce::Point<float>(367, 40) })
            EXPECT_TRUE(body.contains(inside)) << inside.toString();
        // Beyond each radius-10 corner, and on the way to the tip at (0, 0).
        for (const auto& outside : { juce::Point<float>(31, 31), juce::Point<float>(369, 31),
                                     juce::Point<float>(31, 235), juce::Point<float>(369, 235),
                                     juce::Point<float>(15, 15) })
            EXPECT_FALSE(body.contains(outside)) << outside.toString();
    }
}

TEST(SxRoundedComponent, WithoutShadowTheBodyIsInsetTwoPixels)
{
    SxRoundedComponent panel("plain", 4.5f);
    panel.hasShadow = false;
    panel.setSize(100, 80);
    EXPECT_EQ(panel.getBodyPath().getBounds(), juce::Rectangle<float>(2.0f, 2.0f, 96.0f, 76.0f));
    const auto image = snapshotOf(panel);
    EXPECT_TRUE(pixelNear(image, 50, 40, juce::Colour(53, 53, 53)));
}

TEST(WhiteTurquoiseBorders, RingsLieInsideTheBoundsAndLeaveTheMiddleClear)
{
    const juce::Colour turquoise(78, 191, 208);

    WhiteTurquoiseThickBorderComponent thick("borderImageComp");
    thick.setSize(10, 10);
    const auto image = snapshotOf(thick);
    for (int y = 0; y < 10; ++y)
    {
        for (int x = 0; x < 10; ++x)
        {
            // The distance to the nearest edge numbers the rings from 0: pixel (1, 5) is in ring 1
            // and white, (3, 5) in ring 3 and turquoise, (4, 4) in ring 4 and clear.
            const int ring = juce::jmin(juce::jmin(x, 9 - x), juce::jmin(y, 9 - y));
            const auto expected = ring < 2   ? juce::Colours::white
                                  : ring < 4 ? turquoise
                                             : juce::Colours::transparentBlack;
            EXPECT_TRUE(pixelNear(image, x, y, expected, 0)) << x << ", " << y;
        }
    }

    WhiteTurquoiseBorderComponent thin("frame");
    thin.setSize(6, 6);
    const auto thinImage = snapshotOf(thin);
    // The thin border has one pixel of each colour, so column 2 is already clear.
    EXPECT_TRUE(pixelNear(thinImage, 0, 3, juce::Colours::white, 0));
    EXPECT_TRUE(pixelNear(thinImage, 1, 3, turquoise, 0));
    EXPECT_TRUE(pixelNear(thinImage, 2, 3, juce::Colours::transparentBlack, 0));
}
