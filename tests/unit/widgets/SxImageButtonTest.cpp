/*
 * Tests three image buttons by painting them off-screen and reading single pixels: one that can
 * draw its picture at half size, one that covers its whole area with it and takes dropped files,
 * and one that keeps it at the left edge. The painting tests set the button's size and picture
 * before the snapshot, because the place of the picture follows from both. The mouse tests ask
 * hitTest directly, and the drop test records what the button passes to its callback.
 */
#include "SxImageButton.h"
#include "GuiHarness.h"
#include "SxCheckboxImageButton.h"
#include "SxScaleToFillImageButton.h"

#include <gtest/gtest.h>

using testing_support::pixelNear;
using testing_support::snapshotOf;

namespace
{
    const juce::Colour bandColours[] = { juce::Colour(200, 30, 30), juce::Colour(30, 200, 30),
                                         juce::Colour(30, 30, 200), juce::Colour(200, 200, 30) };
    const juce::Colour none = juce::Colours::transparentBlack;

    juce::Image solidImage(int width, int height, juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::Graphics(image).fillAll(colour);
        return image;
    }

    // Four 50-pixel bands, side by side when `across`, else stacked.
    juce::Image bandedImage(bool across)
    {
        juce::Image image(juce::Image::ARGB, across ? 200 : 100, across ? 100 : 200, true);
        juce::Graphics g(image);
        for (int band = 0; band < 4; ++band)
        {
            g.setColour(bandColours[band]);
            g.fillRect(across ? juce::Rectangle<int>(band * 50, 0, 50, 100)
                              : juce::Rectangle<int>(0, band * 50, 100, 50));
        }
        return image;
    }

    // The over and down states get empty pictures, and no state gets a tint.
    void setNormalImage(juce::ImageButton& button, const juce::Image& image, float opacity = 1.0f)
    {
        sx::setButtonImages(button, false, false, true, image, opacity, none, {}, 1.0f, none, {}, 1.0f, none);
    }

    class DropRecorder : public SxScaleToFillImageButtonCallback
    {
    public:
        void imageFileDropped(juce::File file) override { files.push_back(file); }
        std::vector<juce::File> files;
    };
} // namespace

TEST(SxScaleToFillImageButton, CoversTheButtonCentredAndCutOnTheLongAxis)
{
    for (const bool landscape : { true, false })
    {
        SCOPED_TRACE(landscape ? "landscape" : "portrait");
        SxScaleToFillImageButton button("fillButton");
        button.setSize(50, 50);
        // Covering the button takes scale 0.5, the larger of 50 / 200 and 50 / 100, so a band is
        // 25 pixels wide and the one border in view lies at 25, between the samples 23 and 27. The
        // samples number the bands from 0, the note below from 1.
        setNormalImage(button, bandedImage(landscape));
        const juce::Image shot = snapshotOf(button);
        // 100 pixels drawn from -25: bands 1 and 4 are cut away, 2 and 3 fill the button.
        const auto at = [landscape](int along)
        { return landscape ? juce::Point<int>(along, 25) : juce::Point<int>(25, along); };
        for (const auto& [along, band] :
             { std::pair<int, int> { 1, 1 }, { 5, 1 }, { 23, 1 }, { 27, 2 }, { 45, 2 }, { 48, 2 } })
        {
            SCOPED_TRACE(along);
            EXPECT_TRUE(pixelNear(shot, at(along).x, at(along).y, bandColours[band]));
        }
    }
}

TEST(SxImageButton, ScaleToFitOffDrawsAtHalfSizeCentredUntilImagesAreSetAgain)
{
    const juce::Colour fill(90, 140, 220);
    SxImageButton button("plainButton");
    button.setSize(100, 100);
    setNormalImage(button, solidImage(102, 60, fill));
    EXPECT_TRUE(pixelNear(snapshotOf(button), 50, 10, none)); // fitted: 100 x 59 from y 20
    EXPECT_TRUE(pixelNear(snapshotOf(button), 2, 50, fill));

    // Half of 102 x 60 covers columns 24 to 74 and rows 35 to 64. The first samples lie one pixel
    // inside that box, apart from the centre, and the second ones two pixels beyond it.
    button.setScaleImageToFit(false);
    juce::Image shot = snapshotOf(button);
    // 51 x 30 at ((100 - 51) / 2, (100 - 30) / 2) = (24, 35).
    for (const auto& [x, y] : { std::pair<int, int> { 25, 36 }, { 73, 36 }, { 25, 63 }, { 73, 63 }, { 50, 50 } })
        EXPECT_TRUE(pixelNear(shot, x, y, fill)) << x << ", " << y;
    for (const auto& [x, y] : { std::pair<int, int> { 22, 50 }, { 76, 50 }, { 50, 33 }, { 50, 66 } })
        EXPECT_TRUE(pixelNear(shot, x, y, none)) << x << ", " << y;

    setNormalImage(button, solidImage(102, 60, fill), 0.5f); // switches scale-to-fit on again
    shot = snapshotOf(button);
    // Both points were empty at half size, so colour here shows that the fit is back. Opacity 0.5
    // is about 128 of 255, with a tolerance of 3 for rounding.
    EXPECT_TRUE(pixelNear(shot, 2, 50, fill.withAlpha(static_cast<juce::uint8>(128)), 3));
    EXPECT_TRUE(pixelNear(shot, 50, 30, fill.withAlpha(static_cast<juce::uint8>(128)), 3));
}

TEST(SxImageButton, DisabledOrTransparentButtonsLetTheMouseThrough)
{
    SxImageButton button("plainButton");
    button.setSize(40, 40);
    setNormalImage(button, solidImage(40, 40, bandColours[0]));
    // hitTest is public in Component, so it is called through the base.
    juce::Component& asComponent = button;
    EXPECT_TRUE(asComponent.hitTest(20, 20));
    button.setEnabled(false);
    EXPECT_FALSE(asComponent.hitTest(20, 20));
    // Enabled again first, so that the next refusal can come from the zero alpha alone.
    button.setEnabled(true);
    button.setAlpha(0.0f);
    EXPECT_FALSE(asComponent.hitTest(20, 20));
}

TEST(SxImageButton, AlphaThresholdTestsThePaintedPicture)
{
    SxImageButton button("roundButton");
    button.setSize(40, 40);
    juce::Image disc(juce::Image::ARGB, 20, 20, true);
    {
        juce::Graphics g(disc);
        g.setColour(juce::Colours::white);
        g.fillEllipse(0.0f, 0.0f, 20.0f, 20.0f);
    }
    sx::setButtonImages(button, false, true, true, disc, 1.0f, none, {}, 1.0f, none, {}, 1.0f, none, 0.5f);
    // The hit test looks at the picture where it was last painted, so the button has to be painted
    // once first. The 20 x 20 disc is drawn at 40 x 40: (20, 20) is opaque, while (1, 1) lies in
    // the clear corner, below the 0.5 threshold.
    snapshotOf(button);
    juce::Component& asComponent = button;
    EXPECT_TRUE(asComponent.hitTest(20, 20));
    EXPECT_FALSE(asComponent.hitTest(1, 1));
}

TEST(SxCheckboxImageButton, FittedPictureSitsAtTheLeftEdge)
{
    const juce::Colour tick(240, 240, 240);
    SxCheckboxImageButton button("checkboxImage");
    button.setSize(100, 20);
    setNormalImage(button, solidImage(40, 40, tick));
    // The 40 x 40 picture shrinks to the button's height of 20 and covers columns 0 to 19. Centred
    // it would cover 40 to 59, which the sample at 45 rules out.
    const juce::Image shot = snapshotOf(button);
    for (const auto& [x, y] : { std::pair<int, int> { 0, 0 }, { 10, 10 }, { 19, 19 } })
        EXPECT_TRUE(pixelNear(shot, x, y, tick)) << x << ", " << y;
    for (const auto& [x, y] : { std::pair<int, int> { 21, 10 }, { 45, 10 }, { 99, 19 } })
        EXPECT_TRUE(pixelNear(shot, x, y, none)) << x << ", " << y;
}

TEST(SxScaleToFillImageButton, TakesImageDropsOnlyWhenAskedTo)
{
    // Declared before the button, which is given its address, so that it is destroyed after it.
    DropRecorder recorder;
    SxScaleToFillImageButton button("dropButton");
    // Upper or lower case doesn't matter, one supported file among several is enough, and the last
    // extension decides, so g.jpeg.txt is refused. These answers hold once drops are on and a
    // callback is set; otherwise the button refuses.
    const struct
    {
        juce::StringArray paths;
        bool interested;
    } cases[] = {
        { { "/photos/a.TiF" }, true },
        { { "/photos/b.gif" }, false },
        { { "/photos/C.JPEG" }, true },
        { { "/photos/d.png", "/photos/e.tiff" }, true },
        { { "/photos/b.gif", "/x/f.jpg" }, true },
        { { "/photos/g.jpeg.txt" }, false },
        { {}, false },
    };
    for (const auto& c : cases)
        EXPECT_FALSE(button.isInterestedInFileDrag(c.paths)) << c.paths.joinIntoString(";"); // drops off

    button.acceptsImageDrops = true;
    EXPECT_FALSE(button.isInterestedInFileDrag({ "/photos/a.png" })); // no one to give the file to
    button.filesDropped({ "/photos/a.png" }, 0, 0);

    button.dropCallback = &recorder;
    for (const auto& c : cases)
        EXPECT_EQ(button.isInterestedInFileDrag(c.paths), c.interested) << c.paths.joinIntoString(";");

    button.filesDropped({ "/photos/b.png", "/photos/c.png" }, 3, 4);
    button.filesDropped({}, 0, 0);
    // Each drop gives one call: the first of the two files, then an empty File for the empty list.
    ASSERT_EQ(recorder.files.size(), 2u);
    EXPECT_EQ(recorder.files[0].getFullPathName(), "/photos/b.png");
    EXPECT_EQ(recorder.files[1], juce::File());
}
