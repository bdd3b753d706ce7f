/*
 * Checks by snapshot what three small colour components paint: a fill that starts white, a fill
 * that starts transparent, and a bar that colours a single column.
 */
#include "SxColorComponent.h"
#include "GuiHarness.h"

#include <gtest/gtest.h>

using testing_support::pixelNear;
using testing_support::snapshotOf;

TEST(SxColorComponent, FillsWithItsColourWhiteAtFirst)
{
    SxColorComponent fill;
    fill.setSize(20, 10);
    EXPECT_EQ(fill.getName(), "");
    EXPECT_TRUE(pixelNear(snapshotOf(fill), 10, 5, juce::Colours::white, 0));

    // A packed colour holds blue, green, red and alpha from the highest byte down: FA is 250, CE
    // is 206, 87 is 135 and FF is opaque.
    fill.setColor(0xFACE87FF);
    EXPECT_TRUE(pixelNear(snapshotOf(fill), 0, 0, juce::Colour(135, 206, 250), 0));
    EXPECT_TRUE(pixelNear(snapshotOf(fill), 19, 9, juce::Colour(135, 206, 250), 0));
    // Half-transparent channels are rounded when pixels are stored with alpha applied, so this
    // comparison allows a difference of 1.
    fill.setColor(packColor(128, 10, 20, 30));
    EXPECT_TRUE(
        pixelNear(snapshotOf(fill), 5, 5, juce::Colour(10, 20, 30).withAlpha(static_cast<juce::uint8>(128)), 1));
}

TEST(SxColorComponent, PlainFillIsTransparentUntilGivenAColour)
{
    ColorComponent fill;
    fill.setSize(20, 10);
    EXPECT_TRUE(pixelNear(snapshotOf(fill), 10, 5, juce::Colours::transparentBlack, 0));
    fill.colour = juce::Colour(52, 52, 52);
    EXPECT_TRUE(pixelNear(snapshotOf(fill), 10, 5, juce::Colour(52, 52, 52), 0));
}

TEST(SxColorComponent, VerticalBarPaintsOnlyItsLeftColumn)
{
    ScColorVerticalBar bar("colorBar");
    bar.setSize(6, 10);
    bar.setColor(packColor(255, 230, 31, 16));
    const juce::Image shot = snapshotOf(bar);
    // Top, middle and bottom rows show that column 0 is filled over the full height while the rest
    // of the width stays clear.
    for (int y : { 0, 5, 9 })
    {
        EXPECT_TRUE(pixelNear(shot, 0, y, juce::Colour(230, 31, 16), 0)) << y;
        EXPECT_TRUE(pixelNear(shot, 1, y, juce::Colours::transparentBlack, 0)) << y;
        EXPECT_TRUE(pixelNear(shot, 5, y, juce::Colours::transparentBlack, 0)) << y;
    }
}
