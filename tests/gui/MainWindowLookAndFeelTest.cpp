/*
 * Draws single pieces of SxMainWindowLookAndFeel into off-screen images and checks chosen pixels,
 * so no window has to be shown. Each image starts in a known fill: where red or black survives,
 * the look drew nothing, and where the fill is the menu grey, a change shows as lighter or darker.
 * Sample points sit near edges and corners to stay clear of centred or left-aligned text.
 */
#include "GuiHarness.h"
#include "SxMainWindowLookAndFeel.h"

#include <gtest/gtest.h>

using testing_support::pixelNear;

namespace
{
    const juce::Colour menuColour(64, 64, 64);

    juce::Image canvas(int width, int height, juce::Colour fill)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        // The temporary Graphics ends with this statement, so the fill is finished before the
        // image is returned.
        juce::Graphics(image).fillAll(fill);
        return image;
    }

    // BubbleComponent is abstract, so drawBubble needs a concrete subclass to be passed. The
    // content size has no bearing on the result, because the test hands drawBubble the body
    // rectangle itself.
    class TestBubble : public juce::BubbleComponent
    {
        void getContentSize(int& width, int& height) override { width = height = 10; }
        void paintContent(juce::Graphics&, int, int) override {}
    };
} // namespace

TEST(MainWindowLookAndFeel, MenuBarAndItsItems)
{
    SxMainWindowLookAndFeel lookAndFeel;
    juce::MenuBarComponent bar;
    bar.setSize(300, 24);

    juce::Image background = canvas(300, 24, juce::Colours::red);
    juce::Graphics barGraphics(background);
    lookAndFeel.drawMenuBarBackground(barGraphics, 300, 24, false, bar);
    EXPECT_TRUE(pixelNear(background, 0, 0, juce::Colour(40, 40, 40), 0));
    EXPECT_TRUE(pixelNear(background, 299, 23, juce::Colour(40, 40, 40), 0));

    struct Case
    {
        bool mouseOver, open;
        juce::Colour corner;
    };
    // An open or hovered item is filled with the menu grey; an idle one must leave the bar behind
    // it untouched, so its corners stay red.
    const Case cases[] = { { false, true, menuColour },
                           { true, false, menuColour },
                           { false, false, juce::Colours::red } };
    for (const Case& c : cases)
    {
        juce::Image item = canvas(80, 24, juce::Colours::red);
        juce::Graphics g(item);
        lookAndFeel.drawMenuBarItem(g, 80, 24, 0, "File", c.mouseOver, c.open, true, bar);
        EXPECT_TRUE(pixelNear(item, 1, 1, c.corner, 0)) << c.mouseOver << c.open;
        EXPECT_TRUE(pixelNear(item, 78, 22, c.corner, 0)) << c.mouseOver << c.open;
    }
}

TEST(MainWindowLookAndFeel, PopUpMenuBackgroundItemsAndSeparators)
{
    SxMainWindowLookAndFeel lookAndFeel;

    juce::Image menu = canvas(120, 60, juce::Colours::red);
    juce::Graphics menuGraphics(menu);
    lookAndFeel.drawPopupMenuBackground(menuGraphics, 120, 60);
    for (const juce::Point<int> p : { juce::Point<int>(0, 0), { 60, 30 }, { 119, 59 } })
        EXPECT_TRUE(pixelNear(menu, p.x, p.y, menuColour, 0)) << p.toString();

    for (const bool highlighted : { true, false })
    {
        juce::Image item = canvas(200, 24, menuColour);
        juce::Graphics g(item);
        lookAndFeel.drawPopupMenuItem(g, { 0, 0, 200, 24 }, false, true, highlighted, false, false, "Open", "", nullptr,
                                      nullptr);
        const juce::Colour expected = highlighted ? juce::Colour(94, 94, 94) : menuColour;
        EXPECT_TRUE(pixelNear(item, 0, 0, expected, 0)) << highlighted;
        EXPECT_TRUE(pixelNear(item, 199, 12, expected, 0)) << highlighted;
        EXPECT_TRUE(pixelNear(item, 100, 23, expected, 0)) << highlighted;
    }

    juce::Image separator = canvas(200, 10, menuColour);
    juce::Graphics g(separator);
    lookAndFeel.drawPopupMenuItem(g, { 0, 0, 200, 10 }, true, true, false, false, false, "", "", nullptr, nullptr);
    // The separator is an engraved pair of lines: in a 10-pixel row, y = 5 is darker than the menu
    // grey and y = 6 lighter. Rows 4 and 7 keep the background, as do x = 2 and x = 197, so the
    // lines stop short of both sides.
    EXPECT_LT(separator.getPixelAt(100, 5).getRed(), 64);
    EXPECT_GT(separator.getPixelAt(100, 6).getRed(), 64);
    for (const juce::Point<int> p : { juce::Point<int>(100, 4), { 100, 7 }, { 2, 5 }, { 197, 6 } })
        EXPECT_TRUE(pixelNear(separator, p.x, p.y, menuColour, 0)) << p.toString();
}

TEST(MainWindowLookAndFeel, BubbleIsDarkGreyWithANearWhiteOutline)
{
    SxMainWindowLookAndFeel lookAndFeel;
    TestBubble bubble;
    juce::Image image = canvas(200, 100, juce::Colours::black);
    juce::Graphics g(image);
    // The body spans x 20 to 180 and y 20 to 80, with the tip below it at y = 95. So (100, 50) is
    // its centre, x = 20 its left edge and x = 10 outside.
    lookAndFeel.drawBubble(g, bubble, { 100.0f, 95.0f }, { 20.0f, 20.0f, 160.0f, 60.0f });

    EXPECT_TRUE(pixelNear(image, 100, 50, juce::Colour(58, 58, 58), 1));
    const juce::Colour outline = image.getPixelAt(20, 50);
    // Only a lower bound is checked, since blending at the edge can shift the exact shade; the
    // equal channels below prove it is a neutral grey.
    EXPECT_GE(outline.getRed(), 200) << outline.toString();
    EXPECT_EQ(outline.getRed(), outline.getGreen());
    EXPECT_EQ(outline.getRed(), outline.getBlue());
    EXPECT_TRUE(pixelNear(image, 10, 50, juce::Colours::black, 0));
}
