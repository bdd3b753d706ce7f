/*
 * Tests how stickers and bubbles save themselves to a property set and load back, and what a new
 * one starts with. The items aren't handed a host, so a FakeHost is set up first where the working
 * image or detail scale matters. Saving records the size of the working image; loading compares it
 * with the image the host has by then, and scales and shifts the item so that it keeps its place
 * on the picture. The reopening test therefore swaps host.previewImage between saveTo and load.
 */
#include "FakeHost.h"
#include "SeededRandom.h"
#include "SxBubbleItem.h"
#include "SxInstalledFonts.h"
#include "SxPropertySet.h"

#include <gtest/gtest.h>

#include <cmath>

using testing_support::FakeHost;

namespace
{
    // adopt takes over the reference that comes with new, so the returned SxRef owns the picture;
    // the tests hold it in a local while items use it.
    SxRef<SxImageRgbaBytes> workingImage(int width, int height)
    {
        return SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes(width, height));
    }

    bool isFinite(juce::Point<float> p)
    {
        return std::isfinite(p.x) && std::isfinite(p.y);
    }
} // namespace

TEST(SxFunItem, KeepsItsPlaceOnThePictureWhenReopenedAtAnotherSize)
{
    struct Case
    {
        juce::Point<int> savedOver, loadedOver;
        // The smaller of the two size ratios, so that the whole old picture fits; margin is half
        // of what is left over. From 1000 x 800 to 500 x 500 the ratios are 0.5 and 0.625, so
        // scale is 0.5, the picture covers 500 x 400 and the margin is (0, 50). The centre (300,
        // 200) then lands on (150, 150).
        float scale;
        juce::Point<float> margin;
    };
    const Case cases[] = {
        { { 1000, 800 }, { 500, 500 }, 0.5f, { 0.0f, 50.0f } },
        { { 1000, 800 }, { 1000, 800 }, 1.0f, { 0.0f, 0.0f } },
        { { 1000, 800 }, { 2000, 800 }, 1.0f, { 500.0f, 0.0f } },
        { { 400, 400 }, { 200, 800 }, 0.5f, { 0.0f, 300.0f } },
        { { 600, 300 }, { 1800, 1200 }, 3.0f, { 0.0f, 150.0f } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(juce::String(c.savedOver.x) + "x" + juce::String(c.savedOver.y) + " -> " +
                     juce::String(c.loadedOver.x) + "x" + juce::String(c.loadedOver.y));
        FakeHost host;
        auto saved = workingImage(c.savedOver.x, c.savedOver.y);
        host.previewImage = saved.get();

        SxFunItem item;
        item.center = { 300.0f, 200.0f };
        item.size = { 120.0f, 80.0f };
        item.orientation = 0.25;
        item.isCurrentlyLocked = true;
        SxPropertySet set;
        item.saveTo(set);

        auto loaded = workingImage(c.loadedOver.x, c.loadedOver.y);
        // Has to change before load, which fits the item to the picture the host has at that
        // moment.
        host.previewImage = loaded.get();
        SxFunItem reopened;
        reopened.load(set);

        EXPECT_NEAR(reopened.size.x, 120.0f * c.scale, 1e-3f);
        EXPECT_NEAR(reopened.size.y, 80.0f * c.scale, 1e-3f);
        EXPECT_NEAR(reopened.center.x, c.margin.x + 300.0f * c.scale, 1e-3f);
        EXPECT_NEAR(reopened.center.y, c.margin.y + 200.0f * c.scale, 1e-3f);
        EXPECT_NEAR(reopened.orientation, 0.25, 1e-6);
        EXPECT_TRUE(reopened.isCurrentlyLocked);
    }
}

TEST(SxFunItem, WritesTheFileNameOnlyWhenItHasOneAndTheBubbleKeysAfterTheItems)
{
    FakeHost host;
    auto preview = workingImage(1000, 800);
    host.previewImage = preview.get();

    SxPropertySet plain;
    SxFunItem sticker;
    sticker.saveTo(plain);
    EXPECT_FALSE(plain.getAllProperties().containsKey("placementImageFileName"));

    SxBubbleItem bubble;
    bubble.imageFileName = "bubble 3.png";
    SxPropertySet set;
    bubble.saveTo(set);
    // StringArray compares in order, so a key that is added, dropped or moved fails here.
    const juce::StringArray expected { "placementImageFileName",
                                       "imageSize.x",
                                       "imageSize.y",
                                       "scaleX",
                                       "scaleY",
                                       "centerX",
                                       "centerY",
                                       "orientation",
                                       "isCurrentlyLocked",
                                       "isFreeFormAspect",
                                       "currentSelectedFont",
                                       "alignmentMode",
                                       "text",
                                       "textColorRed",
                                       "textColorGreen",
                                       "textColorBlue",
                                       "textColorAlpha" };
    EXPECT_EQ(set.getAllProperties().getAllKeys(), expected);
    EXPECT_EQ(set.getValue("imageSize.x"), "1000");
    EXPECT_EQ(set.getValue("textColorAlpha"), "255");
}

TEST(SxBubbleItem, PropertiesSurviveARoundTrip)
{
    // Saving and loading over the same picture gives scale 1 and no margin, so centre and size can
    // be compared exactly.
    FakeHost host;
    auto preview = workingImage(640, 480);
    host.previewImage = preview.get();

    SxBubbleItem bubble;
    bubble.imageFileName = "cloud.png";
    bubble.center = { 100.0f, 90.0f };
    bubble.size = { 60.0f, 40.0f };
    bubble.isFreeFormAspect = true;
    bubble.currentSelectedFont = sx::installedFonts().size() - 1;
    bubble.alignmentMode = 2;
    // The markup characters have to be escaped in the XML and come back unchanged.
    bubble.text = "Round & <trip> \"quoted\"";
    // The order is alpha, red, green, blue; four different values make swapped channels show.
    bubble.textColor = packColor(200, 10, 20, 30);

    SxPropertySet set;
    bubble.saveTo(set);
    SxPropertySet restored;
    restored.restoreFromXml(*set.createXml());

    SxBubbleItem copy;
    copy.load(restored);
    EXPECT_EQ(copy.imageFileName, "cloud.png");
    EXPECT_EQ(copy.center, bubble.center);
    EXPECT_EQ(copy.size, bubble.size);
    EXPECT_TRUE(copy.isFreeFormAspect);
    EXPECT_EQ(copy.currentSelectedFont, bubble.currentSelectedFont);
    EXPECT_EQ(copy.alignmentMode, 2);
    EXPECT_EQ(copy.text, bubble.text);
    EXPECT_EQ(copy.textColor, bubble.textColor);
}

TEST(SxBubbleItem, HostileStoredValuesGiveFiniteGeometryAndValidIndexes)
{
    struct Case
    {
        const char* name;
        // Changes made to the good values before loading; an empty string removes the key.
        std::vector<std::pair<const char*, juce::String>> pairs;
        juce::Point<int> workingSize;
        // The saved 200 x 100 at (300, 250) over 1000 x 800: over 500 x 500 it
        // becomes 100 x 50 at (150, 175); with nothing to fit by it stays.
        float sizeY, centreY;
    };
    const juce::String megabyte = juce::String::repeatedString("x", 1 << 20);
    // In the first six cases there is no usable size to fit by, so the item keeps its stored 100
    // and 250. 1e39 is beyond the largest float, about 3.4e38, and counts as unusable. In the
    // scale overflow case the picture size is good, so the centre still moves to 50 + 250 * 0.5 =
    // 175 although the item's size is dropped.
    const Case cases[] = {
        { "no image size", { { "imageSize.x", "" }, { "imageSize.y", "" } }, { 500, 500 }, 100.0f, 250.0f },
        { "zero width", { { "imageSize.x", "0" } }, { 500, 500 }, 100.0f, 250.0f },
        { "negative height", { { "imageSize.y", "-3" } }, { 500, 500 }, 100.0f, 250.0f },
        { "nan width", { { "imageSize.x", "nan" } }, { 500, 500 }, 100.0f, 250.0f },
        { "float overflow", { { "imageSize.y", "1e39" }, { "centerX", "nan" } }, { 500, 500 }, 100.0f, 250.0f },
        { "empty working image", {}, { 0, 0 }, 100.0f, 250.0f },
        // An unusable saved size leaves the new item's 1 x 1.
        { "scale overflow", { { "scaleX", "1e39" } }, { 500, 500 }, 1.0f, 175.0f },
        { "negative font, alignment 7",
          { { "currentSelectedFont", "-5" }, { "alignmentMode", "7" } },
          { 500, 500 },
          50.0f,
          175.0f },
        { "font a million, 1 MB text",
          { { "currentSelectedFont", "1000000" }, { "text", megabyte } },
          { 500, 500 },
          50.0f,
          175.0f },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        FakeHost host;
        auto preview = workingImage(c.workingSize.x, c.workingSize.y);
        host.previewImage = preview.get();

        SxPropertySet set;
        set.setFloat("imageSize.x", 1000.0f);
        set.setFloat("imageSize.y", 800.0f);
        set.setFloat("scaleX", 200.0f);
        set.setFloat("scaleY", 100.0f);
        set.setFloat("centerX", 300.0f);
        set.setFloat("centerY", 250.0f);
        for (const auto& [key, value] : c.pairs)
        {
            if (value.isEmpty())
                set.removeValue(key);
            else
                set.setString(key, value);
        }

        SxBubbleItem bubble;
        bubble.load(set);

        EXPECT_TRUE(isFinite(bubble.center));
        EXPECT_TRUE(isFinite(bubble.size));
        EXPECT_GT(bubble.size.x, 0.0f);
        EXPECT_GT(bubble.size.y, 0.0f);
        for (int i = 0; i < 4; ++i)
            EXPECT_TRUE(isFinite(bubble.getCorner(i)));
        // jmax keeps index 0 valid where no fonts are installed and the range would otherwise be
        // empty.
        EXPECT_TRUE(juce::isPositiveAndBelow(bubble.currentSelectedFont, juce::jmax(1, sx::installedFonts().size())));
        EXPECT_TRUE(bubble.alignmentMode >= 0 && bubble.alignmentMode <= 2);
        EXPECT_LE(bubble.text.length(), SxBubbleItem::maximumTextLength);

        // The x values just have to be finite, as checked above; centerX is nan in one of the
        // cases.
        EXPECT_EQ(bubble.size.y, c.sizeY);
        EXPECT_EQ(bubble.center.y, c.centreY);
    }

    // Channels out of range are clamped: 300 gives 255 and -20 gives 0. Blue isn't stored and
    // comes out as 0.
    SxPropertySet colours;
    colours.setString("textColorRed", "300");
    colours.setString("textColorGreen", "-20");
    colours.setString("textColorAlpha", "255");
    SxBubbleItem bubble;
    bubble.load(colours);
    EXPECT_EQ(bubble.textColor, packColor(255, 255, 0, 0));
}

TEST(SxBubbleItem, ANewBubbleGreetsWithOneOfEightTextsInAnInstalledFont)
{
    const juce::StringArray greetings { "Aha!", "Yes!", "Huh?", "Hey", "Hi", "Whats Up?", "Cool Beans", "Sup?" };
    juce::StringArray seen;
    for (int seed = 1; seed <= 40; ++seed)
    {
        // Making a bubble draws from the system random generator, so it is seeded right before
        // each one. The same seed then gives the twin the same text and font, and the 40 seeds
        // give the same greetings on each run.
        seedSystemRandom(seed);
        SxBubbleItem bubble;
        EXPECT_TRUE(greetings.contains(bubble.text)) << bubble.text;
        EXPECT_TRUE(juce::isPositiveAndBelow(bubble.currentSelectedFont, juce::jmax(1, sx::installedFonts().size())));
        EXPECT_EQ(bubble.alignmentMode, 1);
        EXPECT_EQ(bubble.textColor, packColor(255, 0, 0, 0));
        seen.addIfNotAlreadyThere(bubble.text);

        seedSystemRandom(seed);
        SxBubbleItem twin;
        EXPECT_EQ(twin.text, bubble.text);
        EXPECT_EQ(twin.currentSelectedFont, bubble.currentSelectedFont);
    }
    // At least four different greetings must turn up in the 40 tries, so a choice stuck on one or
    // two fails.
    EXPECT_GT(seen.size(), 3);
}

TEST(SxBubbleItem, InitialSizeFollowsTheDetailScaleAndThePicturesAspect)
{
    FakeHost host;
    host.detailScale = 2.0f;

    SxBubbleItem bubble;
    EXPECT_EQ(bubble.getInitialSize(), juce::Point<float>(400.0f, 400.0f));

    // A height of 0 gives no usable aspect ratio, so the size stays at the square used without a
    // picture.
    auto flat = workingImage(300, 0);
    bubble.setImage(flat.get(), true);
    EXPECT_EQ(bubble.getInitialSize(), juce::Point<float>(400.0f, 400.0f));

    SxFunItem sticker;
    // The 3:1 picture has to give a 3:1 item, here 900 x 300.
    auto wide = workingImage(300, 100);
    sticker.setImage(wide.get(), true);
    EXPECT_EQ(sticker.getInitialSize(), juce::Point<float>(900.0f, 300.0f));
}
