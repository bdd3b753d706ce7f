/*
 * Checks how a speech bubble draws its text into a copy of its picture. Rendering tries font
 * heights from 225 downwards and takes the first at which the fitting routine drops no text. The
 * tests measure the result by its ink, the box around the non-white pixels, and compare it with
 * the text box, with text drawn separately, or with a repeat of the size search. DejaVu Sans has
 * to be installed, because expected sizes and ink depend on that face.
 */
#include "FakeHost.h"
#include "SxBubbleItem.h"
#include "SxBubbleText.h"
#include "SxFittedText.h"
#include "SxInstalledFonts.h"
#include "TestImages.h"

#include <gtest/gtest.h>

using testing_support::FakeHost;

namespace
{
    // The bubble's area runs from 50 to 349 and from 50 to 249, which is 300 x 200 with both end
    // pixels counted. Margins of 15 and 10 pixels on each side leave 270 x 180 starting at (65,
    // 60).
    const juce::Rectangle<int> textBox(65, 60, 270, 180);

    SxRef<SxImageRgbaBytes> whitePicture(int width, int height)
    {
        return testing_support::makeImage(width, height, packColor(255, 255, 255, 255));
    }

    int fontIndex(const juce::String& name)
    {
        const auto& fonts = sx::installedFonts();
        for (int i = 0; i < fonts.size(); ++i)
            if (fonts.getReference(i).getTypefaceName() == name)
                return i;
        return -1;
    }

    // The box of the pixels that are not white; empty when all are.
    juce::Rectangle<int> inkBounds(const SxImageRgbaBytes& image)
    {
        juce::Rectangle<int> ink;
        bool any = false;
        for (int y = 0; y < image.height; ++y)
            for (int x = 0; x < image.width; ++x)
                if (image.getPixel(x, y) != packColor(255, 255, 255, 255))
                {
                    const juce::Rectangle<int> pixel(x, y, 1, 1);
                    ink = any ? ink.getUnion(pixel) : pixel;
                    any = true;
                }
        return ink;
    }

    // A white 400 x 300 bubble with the text box (50, 50, 349, 249) in DejaVu Sans.
    struct Bubble
    {
        // Everything the rendering reads is set before renderBubble, so a test that changes a
        // field afterwards has to render again.
        explicit Bubble(const juce::String& text, int alignment = 1)
        {
            bubble.setImage(picture.get(), true);
            bubble.textArea = SxBounds(50.0f, 50.0f, 349.0f, 249.0f);
            bubble.currentSelectedFont = fontIndex("DejaVu Sans");
            bubble.alignmentMode = alignment;
            bubble.text = text;
            bubble.renderBubble();
        }

        // Member order matters: the host is created first and destroyed last, so the bubble has a
        // current application host throughout its life.
        FakeHost host;
        SxRef<SxImageRgbaBytes> picture = whitePicture(400, 300);
        SxBubbleItem bubble;
    };
} // namespace

TEST(SxBubbleItem, AShortTextIsDrawnAtTheLargestSizeInsideTheTextBox)
{
    ASSERT_GE(fontIndex("DejaVu Sans"), 0);

    juce::Rectangle<int> inks[3];
    // The modes are 0 for left, 1 for centred and 2 for right, as the ink positions compared below
    // bear out.
    for (int alignment = 0; alignment < 3; ++alignment)
    {
        SCOPED_TRACE(alignment);
        Bubble b("Hi", alignment);
        ASSERT_NE(b.bubble.getRenderedImage(), nullptr);
        EXPECT_EQ(b.bubble.getImage(), b.bubble.getRenderedImage());
        EXPECT_EQ(b.bubble.getRenderedFontHeight(), 225);
        inks[alignment] = inkBounds(*b.bubble.getRenderedImage());
        EXPECT_TRUE(textBox.contains(inks[alignment])) << inks[alignment].toString();
        EXPECT_FALSE(b.host.renderedRegions.empty());
    }

    // The ink of "Hi" at 225 in the same face, drawn on its own.
    juce::Image reference(juce::Image::ARGB, 400, 300, true);
    {
        juce::Graphics g(reference);
        g.fillAll(juce::Colours::white);
        g.setColour(juce::Colours::black);
        g.setFont(sx::installedFonts()[fontIndex("DejaVu Sans")].withHeight(225.0f));
        // Position is irrelevant, since only the ink's width and height are compared. The
        // tolerance of one pixel covers edges that fall differently on the pixel grid.
        g.drawSingleLineText("Hi", 20, 250);
    }
    const auto referenceInk = inkBounds(SxImageRgbaBytes(reference));
    EXPECT_NEAR(inks[0].getHeight(), referenceInk.getHeight(), 1);
    EXPECT_NEAR(inks[0].getWidth(), referenceInk.getWidth(), 1);

    // Left hugs the box's left edge, right its right edge, centred between.
    EXPECT_EQ(inks[0].getWidth(), inks[2].getWidth());
    // The ink need not touch the edge: glyphs carry some blank space at their sides, which is
    // noticeable at a height of 225.
    EXPECT_LT(inks[0].getX() - textBox.getX(), 30);
    EXPECT_LT(textBox.getRight() - inks[2].getRight(), 30);
    EXPECT_LT(inks[0].getX(), inks[1].getX());
    EXPECT_LT(inks[1].getX(), inks[2].getX());
    EXPECT_NEAR(inks[1].getCentreX(), textBox.getCentreX(), 15);
}

TEST(SxBubbleItem, ALongTextShrinksInFivePercentStepsUntilNothingIsDropped)
{
    // Each height is 0.95 of the previous one, cut to an integer: 225 gives 213.75, so 213, and
    // that gives 202.35, so 202. The list ends at 8, since the next step would be 7.
    EXPECT_EQ(sx::bubbleFontHeights().getFirst(), 225);
    EXPECT_EQ(sx::bubbleFontHeights()[1], 213);
    EXPECT_EQ(sx::bubbleFontHeights()[2], 202);
    EXPECT_EQ(sx::bubbleFontHeights().getLast(), 8);

    const juce::String text = "A speech bubble with rather more words than fit at the largest size";
    Bubble b(text, 0);

    const auto face = sx::installedFonts()[fontIndex("DejaVu Sans")];
    int expected = 0;
    // Repeats the search independently of the bubble. A return of 0 means that no text was left
    // out, and the first such height ends the loop.
    for (int height = 225; height > 7 && expected == 0; height = (int)(height * 0.95f))
    {
        juce::GlyphArrangement glyphs;
        if (sx::addFittedText(glyphs, face.withHeight((float)height), text, 65.0f, 60.0f, 270.0f, 180.0f,
                              juce::Justification::topLeft, 8, 1.0f, 0.85f, false) == 0)
            expected = height;
    }
    // Zero would mean that no height fits, so the comparison that follows would not be about
    // shrinking at all.
    ASSERT_GT(expected, 0);
    EXPECT_LT(expected, 225);
    EXPECT_EQ(b.bubble.getRenderedFontHeight(), expected);
    // Ink may spill one row below the text box, hence the trimmed row.
    EXPECT_TRUE(textBox.contains(inkBounds(*b.bubble.getRenderedImage()).withTrimmedBottom(1)));
}

TEST(SxBubbleItem, NothingIsDrawnWhenTheTextNeverFitsOrThereIsNoBoxOrPicture)
{
    // The 19 characters repeated 400 times make 7600, too many even at the smallest height. The
    // rendered picture still exists but stays blank, and a font height of 0 marks that nothing was
    // drawn.
    Bubble tooLong(juce::String::repeatedString("far too many words ", 400));
    ASSERT_NE(tooLong.bubble.getRenderedImage(), nullptr);
    EXPECT_EQ(tooLong.bubble.getRenderedFontHeight(), 0);
    EXPECT_TRUE(inkBounds(*tooLong.bubble.getRenderedImage()).isEmpty());

    FakeHost host;
    auto picture = whitePicture(400, 300);
    SxBubbleItem noBox;
    noBox.setImage(picture.get(), true);
    noBox.renderBubble();
    ASSERT_NE(noBox.getRenderedImage(), nullptr);
    EXPECT_EQ(noBox.getRenderedFontHeight(), 0);
    EXPECT_TRUE(inkBounds(*noBox.getRenderedImage()).isEmpty());

    // Without a source picture there is nothing to draw on, so both getters return null, unlike
    // the case without a text box.
    SxBubbleItem noPicture;
    noPicture.textArea = SxBounds(50.0f, 50.0f, 349.0f, 249.0f);
    noPicture.renderBubble();
    EXPECT_EQ(noPicture.getRenderedImage(), nullptr);
    EXPECT_EQ(noPicture.getImage(), nullptr);
}

TEST(SxBubbleItem, ACopyTakesTextFontColourAndTheRenderedPicture)
{
    Bubble original("Copy me", 2);
    original.bubble.textColor = packColor(255, 200, 0, 0);
    original.bubble.currentSelectedFont = sx::installedFonts().size() - 1;
    // Colour and font were changed after the constructor's rendering, so the picture has to be
    // drawn anew before it is copied.
    original.bubble.renderBubble();

    SxBubbleItem copy;
    copy.copyFrom(original.bubble);
    EXPECT_EQ(copy.text, "Copy me");
    EXPECT_EQ(copy.currentSelectedFont, original.bubble.currentSelectedFont);
    EXPECT_EQ(copy.textColor, original.bubble.textColor);
    EXPECT_EQ(copy.alignmentMode, 2);
    EXPECT_EQ(copy.textArea, original.bubble.textArea);
    ASSERT_NE(copy.getRenderedImage(), nullptr);
    EXPECT_NE(copy.getRenderedImage(), original.bubble.getRenderedImage());
    // The qualified call reaches the base class's picture, because the bubble's own getImage
    // returns the rendered one. Both pictures in the copy are separate objects.
    EXPECT_NE(copy.SxFunItem::getImage(), original.picture.get());
    EXPECT_TRUE(copy.hasEditor);
}
