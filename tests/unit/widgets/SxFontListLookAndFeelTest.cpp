/*
 * Checks how the bubble and combo box looks draw the rows of a popup menu that lists fonts. Each
 * row is painted into an off-screen image over a grey backdrop, and the pixels that changed are
 * measured or compared with text the framework draws by itself. Three of the tests run the same
 * checks on both looks through the table that looks() builds, making a new look for each round so
 * that a colour set in one can't reach the next. The scroll arrow test makes its own two looks,
 * since it expects different results from them.
 */
#include "SxBubbleLookAndFeel.h"
#include "SxComboBoxLookAndFeel.h"
#include "SxInstalledFonts.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace
{
    const juce::Colour backdrop(128, 128, 128);

    // What one of the two looks draws for an item of width x height over a
    // mid-grey backdrop.
    juce::Image drawItem(juce::LookAndFeel& lookAndFeel, const juce::String& text, int width, int height,
                         bool separator = false, bool highlighted = false)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::Graphics g(image);
        g.fillAll(backdrop);
        // The item is active but has no tick, submenu, shortcut, icon or text colour of its own,
        // so the ink measured later comes from the text, the separator or the highlight.
        lookAndFeel.drawPopupMenuItem(g, { 0, 0, width, height }, separator, true, highlighted, false, false, text, {},
                                      nullptr, nullptr);
        return image;
    }

    // The box of the pixels that differ from the backdrop.
    juce::Rectangle<int> inkBounds(const juce::Image& image)
    {
        // Any difference counts, even a faint antialiased edge, so callers allow a pixel or two.
        // Ink in columns 12 to 40 gives a width of 29; an image without ink gives an empty box.
        juce::Rectangle<int> ink;
        bool any = false;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y) != backdrop)
                {
                    ink = any ? ink.getUnion({ x, y, 1, 1 }) : juce::Rectangle<int>(x, y, 1, 1);
                    any = true;
                }
        return ink;
    }

    // The ink width of text drawn by the framework alone in `font`.
    int referenceInkWidth(const juce::Font& font, const juce::String& text)
    {
        // The canvas has room to spare because text cut off at an edge would measure too narrow.
        juce::Image image(juce::Image::ARGB, 600, 40, true);
        juce::Graphics g(image);
        g.fillAll(backdrop);
        g.setColour(juce::Colours::white);
        g.setFont(font);
        g.drawSingleLineText(text, 10, 28);
        return inkBounds(image).getWidth();
    }

    struct Look
    {
        const char* name;
        std::function<std::unique_ptr<juce::LookAndFeel>()> make;
        float faceHeight; // the height a named face is drawn at in a 20-px item
    };

    std::vector<Look> looks()
    {
        return {
            { "bubble", [] { return std::make_unique<SxBubbleLookAndFeel>(); }, juce::Font().getHeight() },
            { "combo box",
              []
              {
                  auto look = std::make_unique<SxComboBoxLookAndFeel>();
                  look->fontPreview = true;
                  return look;
              },
              15.0f },
        };
    }
} // namespace

TEST(FontListLookAndFeels, DrawAnInstalledNameInItsOwnFaceWhateverItsCase)
{
    const auto* mono = sx::findInstalledFont("DejaVu Sans Mono");
    ASSERT_NE(mono, nullptr);
    EXPECT_EQ(sx::findInstalledFont("dejavu sans mono"), mono);
    EXPECT_EQ(sx::findInstalledFont("No Such Face"), nullptr);
    EXPECT_EQ(&sx::installedFonts(), &sx::installedFonts());

    const juce::String lowerName = "dejavu sans mono";
    const juce::String unknown = "no such face at all";
    for (const auto& look : looks())
    {
        SCOPED_TRACE(look.name);
        auto lookAndFeel = look.make();

        const int inFace = inkBounds(drawItem(*lookAndFeel, lowerName, 300, 20)).getWidth();
        EXPECT_NEAR(inFace, referenceInkWidth(mono->withHeight(look.faceHeight), lowerName), 1);
        // Without this check the one above could pass in the default face: the widths must differ
        // by more than 4 pixels for the match to mean anything.
        EXPECT_GT(std::abs(inFace - referenceInkWidth(juce::Font(look.faceHeight), lowerName)), 4);

        // An unknown name falls back to the default font at its default height, in the combo box
        // look too, not at the 15 of its named faces.
        const int inDefault = inkBounds(drawItem(*lookAndFeel, unknown, 300, 20)).getWidth();
        EXPECT_NEAR(inDefault, referenceInkWidth(juce::Font(juce::Font().getHeight()), unknown), 1);
    }
}

TEST(FontListLookAndFeels, KeepTheInkWithinTheItemsHeightOverOnePointThree)
{
    for (const auto& look : looks())
        for (const int height : { 20, 10 })
        {
            SCOPED_TRACE(juce::String(look.name) + " " + juce::String(height));
            auto lookAndFeel = look.make();
            // A 20-pixel item allows 20 / 1.3 + 2 = 17.4, so 17 rows of ink, and a 10-pixel item
            // 9.7, so 9 rows.
            const auto ink = inkBounds(drawItem(*lookAndFeel, "DejaVu Serif Hjgq|", 300, height));
            ASSERT_FALSE(ink.isEmpty());
            // Antialiasing may touch one more row at either end.
            EXPECT_LE((float)ink.getHeight(), (float)height / 1.3f + 2.0f);
        }
}

TEST(FontListLookAndFeels, SeparatorsAndHighlights)
{
    // Black at alpha 0x33, a fifth, takes the grey 128 down to about 102; white at 0x66, two
    // fifths, lifts it to about 179.
    const juce::Colour shadow = backdrop.overlaidWith(juce::Colour(0x33000000));
    const juce::Colour light = backdrop.overlaidWith(juce::Colour(0x66ffffff));
    for (const auto& look : looks())
    {
        SCOPED_TRACE(look.name);
        auto lookAndFeel = look.make();
        lookAndFeel->setColour(juce::PopupMenu::highlightedBackgroundColourId, juce::Colour(10, 200, 30));

        const auto separator = drawItem(*lookAndFeel, {}, 100, 12, true);
        // A darker row at the middle with a lighter one right below it.
        int darkRow = -1, lightRow = -1;
        for (int y = 0; y < 12; ++y)
        {
            const float brightness = separator.getPixelAt(50, y).getBrightness();
            // Keeps the first dark row but the last light one, so a stray light row further down
            // widens the gap and fails the check that allows at most 2.
            if (darkRow < 0 && brightness < backdrop.getBrightness() - 0.05f)
                darkRow = y;
            if (brightness > backdrop.getBrightness() + 0.05f)
                lightRow = y;
        }
        EXPECT_TRUE(darkRow >= 4 && darkRow <= 6) << darkRow;
        EXPECT_TRUE(lightRow > darkRow && lightRow - darkRow <= 2) << darkRow << " " << lightRow;
        EXPECT_EQ(separator.getPixelAt(2, darkRow), backdrop);
        if (juce::String(look.name) == "combo box")
        {
            EXPECT_EQ(separator.getPixelAt(50, 5), shadow);
            EXPECT_EQ(separator.getPixelAt(50, 6), light);
        }

        const auto highlighted = drawItem(*lookAndFeel, "x", 100, 20, false, true);
        // The highlight stops short of the item's edge: (2, 2) and (97, 17) are coloured, the
        // corner (0, 0) isn't.
        EXPECT_EQ(highlighted.getPixelAt(2, 2), juce::Colour(10, 200, 30));
        EXPECT_EQ(highlighted.getPixelAt(97, 17), juce::Colour(10, 200, 30));
        EXPECT_EQ(highlighted.getPixelAt(0, 0), backdrop);
    }
}

TEST(FontListLookAndFeels, ScrollArrows)
{
    SxComboBoxLookAndFeel combo;
    juce::Image bare(juce::Image::ARGB, 60, 20, true);
    {
        juce::Graphics g(bare);
        combo.drawPopupMenuUpDownArrow(g, 60, 20, false);
    }
    EXPECT_EQ(bare.getPixelAt(30, 8), juce::Colour(0xff00ffff));
    EXPECT_EQ(bare.getPixelAt(2, 2).getAlpha(), 0);
    EXPECT_EQ(bare.getPixelAt(2, 17).getAlpha(), 0);

    SxBubbleLookAndFeel bubble;
    bubble.setColour(juce::PopupMenu::backgroundColourId, juce::Colours::navy);
    juce::Image faded(juce::Image::ARGB, 60, 20, true);
    {
        juce::Graphics g(faded);
        bubble.drawPopupMenuUpDownArrow(g, 60, 20, false);
    }
    EXPECT_EQ(faded.getPixelAt(2, 17), juce::Colours::navy);
    // The background is solid near the bottom and fades towards the top, so alpha must rise from
    // row 1 to row 8 and still be below 255 there.
    EXPECT_LT(faded.getPixelAt(2, 1).getAlpha(), faded.getPixelAt(2, 8).getAlpha());
    EXPECT_LT(faded.getPixelAt(2, 8).getAlpha(), 255);
    EXPECT_NE(faded.getPixelAt(30, 8), juce::Colours::navy);
}
