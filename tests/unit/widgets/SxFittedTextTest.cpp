/*
 * Compares sx::addFittedText with the method of the same name in juce::GlyphArrangement, glyph by
 * glyph. With a line height factor of 1 the two must agree exactly, so the framework's own output
 * serves as the expected value and no font metrics are written down. Further tests cover what
 * differs from the framework: the factor that enlarges the font of split text, its lower limit,
 * and the returned count of glyphs lost to an ellipsis.
 */
#include "SxFittedText.h"

#include <gtest/gtest.h>

namespace
{
    // One row of arguments for both layout calls. The position, the font and the line height
    // factor are supplied by the test loop, so a row holds what varies between cases.
    struct FittedCase
    {
        const char* text;
        float width, height;
        juce::Justification layout;
        int maximumLines;
        float minimumHorizontalScale;
    };

    testing::AssertionResult sameGlyphs(juce::GlyphArrangement& a, juce::GlyphArrangement& b)
    {
        // The counts must match before the loop, which uses one index for both arrangements.
        if (a.getNumGlyphs() != b.getNumGlyphs())
            return testing::AssertionFailure() << a.getNumGlyphs() << " glyphs against " << b.getNumGlyphs();

        for (int i = 0; i < a.getNumGlyphs(); ++i)
        {
            const auto& g = a.getGlyph(i);
            const auto& h = b.getGlyph(i);
            // The comparison is exact, with no tolerance: both sides are expected to do the same
            // arithmetic in the same order. The first glyph that differs ends the check and is
            // reported with both positions.
            if (g.getCharacter() != h.getCharacter() || g.getBounds() != h.getBounds() ||
                g.getBaselineY() != h.getBaselineY())
                return testing::AssertionFailure()
                       << "glyph " << i << " '" << juce::String::charToString(g.getCharacter()) << "' at "
                       << g.getBounds().toString() << " against '" << juce::String::charToString(h.getCharacter())
                       << "' at " << h.getBounds().toString();
        }
        return testing::AssertionSuccess();
    }

    // Long enough that eight lines in a box 435 wide force the font below its 17 pixels, which
    // brings the line height factor into play.
    const juce::String longMessage = "The photo could not be saved because the folder you picked is read-only or "
                                     "the disk is full. Pick another folder, free some space on the disk and try "
                                     "the save again; nothing of your work has been lost and the picture is still "
                                     "open. The puzzle pieces, their shapes and the lighting you chose all stay as "
                                     "they are until you close the program or open another photo in its place, so "
                                     "there is no need to hurry with any of this at all. When you are ready, choose "
                                     "Save again from the top bar, or pick a different name for the file and a "
                                     "folder you are allowed to write to, and the picture will be written there.";
} // namespace

TEST(SxFittedText, AtFactorOneEqualsTheFrameworksLayout)
{
    // The rows cover text that fits, text squeezed down to a minimum scale, a single word too wide
    // for its box, both kinds of line break, a last line that is cut, and empty text, where
    // neither side may add a glyph.
    const FittedCase cases[] = {
        { "Saved", 435, 90, juce::Justification::left, 8, 1.0f },
        { "A short line", 200, 40, juce::Justification::centred, 1, 0.7f },
        { "A sentence that is much too long for the narrow box it is given here", 150, 60, juce::Justification::centred,
          3, 0.8f },
        { "A sentence that is much too long for the narrow box it is given here", 150, 20, juce::Justification::left, 1,
          0.9f },
        { "Supercalifragilisticexpialidociousandthensome", 80, 20, juce::Justification::centredLeft, 1, 1.0f },
        { "First line\nSecond line\r\nThird", 435, 90, juce::Justification::left, 8, 1.0f },
        { "First line\nSecond line", 435, 90, juce::Justification::centred, 8, 1.0f },
        { "Too many words to fit on two lines of such a small box, so the last one is cut", 120, 30,
          juce::Justification::left, 2, 1.0f },
        { "", 100, 20, juce::Justification::left, 3, 1.0f },
    };

    // Two sizes and weights, so that agreement does not hang on the metrics of one font.
    const juce::Font fonts[] = { juce::Font(17.0f), juce::Font(12.0f, juce::Font::bold) };
    for (const auto& font : fonts)
    {
        for (const auto& c : cases)
        {
            juce::GlyphArrangement stock, ours;
            // Both calls start at 5, 7 instead of the origin, so an offset that was left out would
            // show up in the glyph bounds.
            stock.addFittedText(font, c.text, 5.0f, 7.0f, c.width, c.height, c.layout, c.maximumLines,
                                c.minimumHorizontalScale);
            sx::addFittedText(ours, font, c.text, 5.0f, 7.0f, c.width, c.height, c.layout, c.maximumLines,
                              c.minimumHorizontalScale, 1.0f, true);
            EXPECT_TRUE(sameGlyphs(stock, ours)) << c.text << " in " << c.width << " x " << c.height;
        }
    }

    juce::GlyphArrangement stock, ours;
    stock.addFittedText(juce::Font(17.0f), longMessage, 0, 0, 435, 90, juce::Justification::left, 8, 1.0f);
    sx::addFittedText(ours, juce::Font(17.0f), longMessage, 0, 0, 435, 90, juce::Justification::left, 8, 1.0f, 1.0f,
                      true);
    EXPECT_TRUE(sameGlyphs(stock, ours));
}

TEST(SxFittedText, TheLineHeightFactorRaisesTheSplitFontHeight)
{
    juce::GlyphArrangement stock, ours;
    stock.addFittedText(juce::Font(17.0f), longMessage, 0, 0, 435, 90, juce::Justification::left, 8, 1.0f);
    sx::addFittedText(ours, juce::Font(17.0f), longMessage, 0, 0, 435, 90, juce::Justification::left, 8, 1.0f, 0.85f,
                      false);

    // Glyph 0 is read next, so an empty arrangement has to stop the test here.
    ASSERT_GT(ours.getNumGlyphs(), 0);
    // The framework shares the box height out among the lines: 90 / 8 = 11.25 pixels.
    EXPECT_FLOAT_EQ(stock.getGlyph(0).getBounds().getHeight(), 90.0f / 8.0f);
    // Dividing by the factor enlarges that share: 11.25 / 0.85 is about 13.24, still under the 17
    // asked for.
    EXPECT_NEAR(ours.getGlyph(0).getBounds().getHeight(), 90.0f / 8.0f / 0.85f, 1.0e-3f);
    EXPECT_NEAR(ours.getBoundingBox(0, -1, true).getX(), 0.0f, 0.5f);

    // Never below 8 pixels, however many lines.
    juce::GlyphArrangement tiny;
    sx::addFittedText(tiny, juce::Font(17.0f), longMessage, 0, 0, 435, 30, juce::Justification::left, 8, 1.0f, 0.85f,
                      false);
    // Here the share would be 30 / 8 / 0.85, about 4.4 pixels, so the lower limit decides the
    // height.
    EXPECT_FLOAT_EQ(tiny.getGlyph(0).getBounds().getHeight(), 8.0f);
}

TEST(SxFittedText, ReportsTheGlyphsAnEllipsisDropped)
{
    const juce::String word = "Supercalifragilisticexpialidociousandthensome";
    juce::GlyphArrangement net, removed, fits;

    // The last argument selects what is counted: true gives the net loss, with the three added
    // dots set against the dropped letters, and false gives the dropped letters alone.
    const int netCount = sx::addFittedText(net, juce::Font(17.0f), word, 0, 0, 80, 20, juce::Justification::centredLeft,
                                           1, 1.0f, 1.0f, true);
    const int removedCount = sx::addFittedText(removed, juce::Font(17.0f), word, 0, 0, 80, 20,
                                               juce::Justification::centredLeft, 1, 1.0f, 1.0f, false);

    // The word has 45 letters. If 35 were dropped, 45 - 35 + 3 = 13 glyphs would remain, and the
    // net count would be 32.
    EXPECT_EQ(removed.getNumGlyphs(), word.length() - removedCount + 3);
    EXPECT_EQ(netCount, removedCount - 3);
    // The flag changes the returned number, not the drawing: the dots are there in the net variant
    // too.
    EXPECT_EQ(net.getGlyph(net.getNumGlyphs() - 1).getCharacter(), '.');
    // Text that fits loses nothing, so the count is zero and not minus three.
    EXPECT_EQ(sx::addFittedText(fits, juce::Font(17.0f), "Fits", 0, 0, 80, 20, juce::Justification::left, 1, 1.0f, 1.0f,
                                false),
              0);
}
