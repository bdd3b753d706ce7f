/*
 * Renders components into images and compares single pixels with expected colours, within a small
 * tolerance where one is needed. The resizer bar takes its gradient and grip from images in a
 * store, so solid colours there make the two parts easy to tell apart. The menu bar background is
 * drawn straight through the look-and-feel, once disabled and once enabled, and the border is
 * checked from its edge inwards.
 */
#include "SxMainLookAndFeel.h"
#include "GuiHarness.h"
#include "SxBorderComponents.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

using testing_support::pixelNear;
using testing_support::snapshotOf;

namespace
{
    class CountingOwner : public juce::Component
    {
    public:
        void resized() override { ++layouts; }
        int layouts = 0;
    };

    juce::Image solid(int width, int height, juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::Graphics(image).fillAll(colour);
        return image;
    }
} // namespace

TEST(GenericAppComponentStretchableLayoutResizerBar, PaintsTheBarWithItsGripAndMovesRelayOutTheOwner)
{
    testing_support::TestImageStore store;
    store.putUIImage("tab_breaker_bar_gradient", solid(4, 20, juce::Colours::darkblue));
    store.putUIImage("tab_breaker_bar_dot", solid(12, 12, juce::Colours::yellow));

    juce::StretchableLayoutManager layout;
    layout.setItemLayout(0, 10, 100, 50);
    // Equal minimum, maximum and preferred sizes keep the bar, item 1, at 10 px.
    layout.setItemLayout(1, 10, 10, 10);
    layout.setItemLayout(2, 10, 100, 50);
    CountingOwner owner;
    juce::Component parent;
    // The owner is not the bar's parent, so the test can tell which of them hasBeenMoved() lays
    // out; JUCE's default would resize the parent.
    GenericAppComponentStretchableLayoutResizerBar bar(&layout, 1, false, &owner);
    parent.addAndMakeVisible(bar);
    bar.setBounds(0, 50, 40, 10);

    const auto image = snapshotOf(bar);
    EXPECT_TRUE(pixelNear(image, 0, 0, juce::Colours::darkblue, 0));
    EXPECT_TRUE(pixelNear(image, 39, 9, juce::Colours::darkblue, 3));
    // Yellow runs from x 17 to 22, so the 12 px dot is drawn 6 px wide and centred: 17 + 6 + 17 =
    // 40.
    EXPECT_TRUE(pixelNear(image, 17, 1, juce::Colours::yellow, 0));
    EXPECT_TRUE(pixelNear(image, 22, 6, juce::Colours::yellow, 0));
    EXPECT_TRUE(pixelNear(image, 16, 3, juce::Colours::darkblue, 0));
    EXPECT_TRUE(pixelNear(image, 23, 3, juce::Colours::darkblue, 0));

    const int before = owner.layouts;
    bar.hasBeenMoved();
    EXPECT_EQ(owner.layouts, before + 1);
}

TEST(SxMainLookAndFeel, MenuBarIsFlatWhenDisabledAndAWiderGradientWhenEnabled)
{
    SxMainLookAndFeel lookAndFeel;
    juce::MenuBarComponent menuBar;
    menuBar.setColour(juce::PopupMenu::backgroundColourId, juce::Colour(200, 120, 40));
    const auto base = juce::Colour(200, 120, 40).withMultipliedSaturation(0.9f);

    // The menu bar is captured by reference, so its enabled state at the time of the call decides
    // the drawing.
    const auto draw = [&]
    {
        juce::Image image(juce::Image::ARGB, 100, 24, true);
        juce::Graphics g(image);
        lookAndFeel.drawMenuBarBackground(g, 100, 24, false, menuBar);
        return image;
    };

    menuBar.setEnabled(false);
    const auto flat = draw();
    for (const auto& p : { juce::Point<int>(0, 0), juce::Point<int>(50, 12), juce::Point<int>(99, 23) })
        EXPECT_TRUE(pixelNear(flat, p.x, p.y, base, 1)) << p.toString();

    menuBar.setEnabled(true);
    const auto shiny = draw();
    // The gradient rectangle starts 4 px left of the bar, so no outline shows
    // at its left or right edge; it lightens just above the middle.
    EXPECT_TRUE(pixelNear(shiny, 0, 6, shiny.getPixelAt(50, 6), 3));
    EXPECT_TRUE(pixelNear(shiny, 99, 6, shiny.getPixelAt(50, 6), 3));
    // Rows 11 and 13 lie either side of the middle, 12, where the gradient turns darker.
    EXPECT_GT(shiny.getPixelAt(50, 11).getBrightness(), shiny.getPixelAt(50, 13).getBrightness());
    EXPECT_LT(shiny.getPixelAt(50, 23).getBrightness(), base.getBrightness());
}

TEST(SxBorderComponent, DrawsItsColourOutsideABlackRing)
{
    SxBorderComponent border("border");
    border.borderColour = juce::Colours::red;
    border.setSize(6, 6);
    const auto image = snapshotOf(border);
    EXPECT_TRUE(pixelNear(image, 0, 3, juce::Colours::red, 0));
    EXPECT_TRUE(pixelNear(image, 1, 3, juce::Colours::black, 0));
    // Inside the red pixel at x 0 and the black one at x 1, the centre stays transparent.
    EXPECT_EQ(image.getPixelAt(3, 3).getAlpha(), 0);
}
