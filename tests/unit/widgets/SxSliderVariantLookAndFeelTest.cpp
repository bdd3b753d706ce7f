/*
 * Paints a slider with different thumb and track variants and compares single pixels of the
 * snapshot with expected colours. VariantScene fixes the geometry, so the tests can name pixels
 * directly: 200 x 20, with the value 0.5 at x 100. The background is black where blended colours
 * are checked and transparent where the thumb's own alpha is read.
 */
#include "SxSliderVariantLookAndFeel.h"

#include "GuiHarness.h"
#include "SxKitImages.h"

#include <gtest/gtest.h>

using testing_support::pixelNear;
using testing_support::snapshotOf;
using Thumb = SxSliderVariantLookAndFeel::Thumb;
using Track = SxSliderVariantLookAndFeel::Track;

namespace
{
    // A 200 x 20 horizontal slider at 0.5 drawn by a variant, on a parent
    // filled with `background`.
    struct VariantScene
    {
        VariantScene(Thumb thumb, Track track, juce::Colour background) : lookAndFeel(thumb, track), parent(background)
        {
            slider.setLookAndFeel(&lookAndFeel);
            slider.setSliderStyle(juce::Slider::LinearHorizontal);
            slider.setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
            slider.setRange(0.0, 1.0);
            slider.setValue(0.5, juce::dontSendNotification);
            slider.setBounds(0, 0, 200, 20);
            parent.setSize(200, 20);
            parent.addAndMakeVisible(slider);
        }
        // The slider only borrows the look-and-feel, so it lets go of it before the members are
        // destroyed.
        ~VariantScene() { slider.setLookAndFeel(nullptr); }

        struct Filled : juce::Component
        {
            explicit Filled(juce::Colour c) : colour(c) {}
            void paint(juce::Graphics& g) override { g.fillAll(colour); }
            juce::Colour colour;
        };

        // Members are destroyed in reverse order: the slider goes first, while its parent and
        // look-and-feel still exist.
        SxSliderVariantLookAndFeel lookAndFeel;
        Filled parent;
        juce::Slider slider;
    };
} // namespace

TEST(SxSliderVariantLookAndFeel, EveryVariantAnswersThumbRadiusTen)
{
    for (const auto thumb : { Thumb::stock, Thumb::trianglePair, Thumb::smallImage, Thumb::largeImage })
    {
        VariantScene scene(thumb, Track::stock, juce::Colours::black);
        // JUCE indents a horizontal slider by this radius at both ends, so the thumb travels from
        // x 10 to 190 and 0.5 lands on 10 + 90 = 100.
        EXPECT_EQ(scene.lookAndFeel.getSliderThumbRadius(scene.slider), 10);
    }
}

TEST(SxSliderVariantLookAndFeel, TheTrianglePairIsThreeQuarterWhiteAtBothEdges)
{
    VariantScene scene(Thumb::trianglePair, Track::stock, juce::Colours::black);
    const auto picture = snapshotOf(scene.parent);
    // The thumb sits at x 100; the triangles point inwards from y 0 and y 20.
    EXPECT_TRUE(pixelNear(picture, 100, 3, juce::Colour(191, 191, 191), 3));
    EXPECT_TRUE(pixelNear(picture, 100, 16, juce::Colour(191, 191, 191), 3));
    EXPECT_TRUE(pixelNear(picture, 80, 3, juce::Colours::black, 0)) << "nothing beside the thumb";
}

TEST(SxSliderVariantLookAndFeel, TheSmallImageThumbIsAThirdOfThePictureAndHalfOpaqueWhenDisabled)
{
    VariantScene scene(Thumb::smallImage, Track::stock, juce::Colours::transparentBlack);
    const juce::Colour grey(142, 144, 143);
    EXPECT_TRUE(pixelNear(snapshotOf(scene.parent), 100, 10, grey, 3));
    const int side = SxKitImages::get().getUIImage("ui_slider_thumb_phone").getWidth() / 3;
    // The thumb reaches only half a side from its centre at x 100, so a whole side away is clear
    // of it.
    EXPECT_TRUE(pixelNear(snapshotOf(scene.parent), 100 + side, 10, juce::Colours::transparentBlack, 0));

    scene.parent.setEnabled(false);
    const auto half = snapshotOf(scene.parent).getPixelAt(100, 10);
    EXPECT_NEAR(half.getAlpha(), 128, 3);
    EXPECT_NEAR(half.getRed(), grey.getRed(), 3);
}

TEST(SxSliderVariantLookAndFeel, TheHueTrackRunsThroughTheHuesAlongTheSlider)
{
    VariantScene scene(Thumb::stock, Track::hue, juce::Colours::black);
    // At 1.0 the thumb moves to the right end and no longer covers x 100, where the track is read.
    scene.slider.setValue(1.0, juce::dontSendNotification);
    const auto picture = snapshotOf(scene.parent);
    EXPECT_TRUE(pixelNear(picture, 100, 3, juce::Colour(0, 255, 255), 3));
    // The hue is x divided by the full width of 200: x 100 gives 0.5, cyan, and x 10 gives 0.05,
    // whose green is 0.05 x 6 x 255, about 77.
    EXPECT_TRUE(pixelNear(picture, 10, 3, juce::Colour(255, 77, 0), 3));
    EXPECT_TRUE(pixelNear(picture, 5, 3, juce::Colours::black, 0)) << "the ends stay free";
}

TEST(SxSliderVariantLookAndFeel, TheGroovedTrackFillsUpToTheThumb)
{
    VariantScene scene(Thumb::trianglePair, Track::grooved, juce::Colours::black);
    const auto picture = snapshotOf(scene.parent);
    // Averages the red of the two rows on either side of the centre line at y 10.
    const auto mid = [&](int x)
    { return (picture.getPixelAt(x, 9).getRed() + picture.getPixelAt(x, 10).getRed()) / 2; };
    EXPECT_NEAR(mid(50), 150, 4) << "filled";
    EXPECT_NEAR(mid(150), 48, 4) << "groove";
    EXPECT_TRUE(pixelNear(picture, 50, 2, juce::Colours::black, 0)) << "above the groove";
}
