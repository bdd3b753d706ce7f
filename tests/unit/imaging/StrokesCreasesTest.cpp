/*
 * Checks how strokes and creases are stored and restored, how creases are drawn, and how brush
 * dabs change pixels. Stroke tests save into a property set and load back, or hand raw text
 * straight to decodeLine. Crease tests go from save and load through prepare, then call
 * renderCreases on float maps indexed as y * width + x. Dab tests stamp a 3 by 3 mask into small
 * byte and RGBA images and look at pixels both under the stamp and beside it.
 */
#include "BrushDabs.h"
#include "SxBounds.h"
#include "SxCreaseData.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"
#include "SxSegment.h"
#include "SxStroke.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <utility>

namespace
{
    // The coordinates are all exact in binary (halves, quarters, eighths or whole numbers), so the
    // tests may compare points with == after a round trip or a rescale by one half.
    SxStroke sampleStroke()
    {
        SxStroke stroke;
        stroke.points = { { 10.5f, 20.25f }, { -3.0f, 400.125f }, { 999.0f, 0.0f } };
        stroke.mColor = packColor(200, 1, 2, 3);
        stroke.mOpacity = 0.75f;
        stroke.mDiameter = 12.5f;
        stroke.mSoftness = 0.25f;
        stroke.strokeStyle = 3;
        return stroke;
    }

    // A saved stroke is XML nested under the "stroke" key, so its encoded points are reached by
    // unpacking that element into a second set. The parent must already hold a saved stroke,
    // because the XML is dereferenced without a check.
    juce::String lineValue(const SxPropertySet& parent)
    {
        SxPropertySet set;
        set.restoreFromXml(*parent.getXmlValue("stroke"));
        return set.getValue("mLine");
    }

    // Adds magnitudes, since raised and lowered areas of a map would otherwise cancel and a drawn
    // map could sum to zero.
    float sumOf(const SxImageAlphaFloat& map)
    {
        float sum = 0;
        for (int i = 0; i < map.width * map.height; ++i)
            sum += std::fabs(map.data[i]);
        return sum;
    }
} // namespace

TEST(SxStroke, RoundTripsAndReferenceSizeRule)
{
    for (juce::Point<float> reference : { juce::Point<float>(), juce::Point<float>(800.0f, 600.0f) })
    {
        SxStroke stroke = sampleStroke();
        stroke.referenceSize = reference;
        SxPropertySet parent;
        stroke.save(parent, "stroke");

        juce::MemoryBlock bytes;
        ASSERT_TRUE(bytes.fromBase64Encoding(lineValue(parent)));
        // The bytes are a 4-byte count, then 8 bytes for each of the three points, 28 in all. A
        // reference size that is set adds two more floats, giving 36.
        EXPECT_EQ(bytes.getSize(), reference.x != 0 ? 4u + 24u + 8u : 4u + 24u);

        SxStroke fresh;
        fresh.load(parent, "stroke");
        EXPECT_EQ(fresh.points, stroke.points);
        EXPECT_EQ(fresh.referenceSize, juce::Point<float>()); // a fresh stroke never reads the pair
        EXPECT_EQ(fresh.mColor, stroke.mColor);
        EXPECT_FLOAT_EQ(fresh.mOpacity, 0.75f);
        EXPECT_FLOAT_EQ(fresh.mDiameter, 12.5f);
        EXPECT_FLOAT_EQ(fresh.mSoftness, 0.25f);
        EXPECT_EQ(fresh.strokeStyle, 3);

        // The pair is read only into a stroke whose own reference size is already set. This one
        // starts at (1, 1), so it takes (800, 600) when the pair was saved and keeps (1, 1) when
        // the bytes end after the points.
        SxStroke withSize;
        withSize.referenceSize = { 1.0f, 1.0f };
        withSize.load(parent, "stroke");
        EXPECT_EQ(withSize.referenceSize, reference.x != 0 ? reference : juce::Point<float>(1.0f, 1.0f));
    }
}

TEST(SxStroke, LoadDefaultsOlderFormAndDamage)
{
    SxPropertySet parent;
    // Text that is not XML makes load return with the stroke untouched, whereas the empty property
    // set below is valid XML and resets every field to its default, dropping the old points.
    parent.setValue("notXml", "plain text");
    SxStroke unchanged = sampleStroke();
    unchanged.load(parent, "notXml");
    EXPECT_EQ(unchanged.points.size(), 3u);

    SxPropertySet empty;
    parent.setValue("empty", empty.createXml().get());
    SxStroke defaults = sampleStroke();
    defaults.load(parent, "empty");
    EXPECT_TRUE(defaults.points.empty());
    EXPECT_EQ(defaults.mColor, packColor(255, 255, 255, 255));
    EXPECT_FLOAT_EQ(defaults.mOpacity, 1.0f);
    EXPECT_FLOAT_EQ(defaults.mDiameter, 50.0f);
    EXPECT_FLOAT_EQ(defaults.mSoftness, 1.0f);
    EXPECT_EQ(defaults.strokeStyle, 0);

    // decodeLine also accepts XML text with a count and one key per coordinate. The second item
    // has no ValueY, so its y is read as 0.
    SxPropertySet older;
    older.setValue("Count", 2);
    older.setValue("Item=0ValueX", 1.5);
    older.setValue("Item=0ValueY", 2.5);
    older.setValue("Item=1ValueX", 7.0);
    SxStroke fromOlder;
    fromOlder.decodeLine(older.createXml()->toString(juce::XmlElement::TextFormat().singleLine()));
    EXPECT_EQ(fromOlder.points, (PointList { { 1.5f, 2.5f }, { 7.0f, 0.0f } }));

    // A count far beyond the bytes or the listed items reads exactly what is there; a byte count
    // that the text cannot carry is refused before anything is allocated.
    const auto encoded = [](int32_t count, std::initializer_list<float> values)
    {
        juce::MemoryOutputStream o;
        o.writeInt(count);
        for (float v : values)
            o.writeFloat(v);
        return o.getMemoryBlock().toBase64Encoding();
    };
    // As with the binary helper, Count is independent of the items given, and gaps in the
    // numbering are possible.
    const auto itemList = [](int count, std::initializer_list<std::pair<const char*, double>> items)
    {
        SxPropertySet s;
        s.setValue("Count", count);
        for (const auto& [key, value] : items)
            s.setValue(key, value);
        return s.createXml()->toString(juce::XmlElement::TextFormat().singleLine());
    };
    // Base64 characters carry six bits each, so "AAAA" holds 3 bytes and eight characters hold 6,
    // both short of the sizes claimed before the dot. In the item lists a single missing
    // coordinate becomes 0, but an item with neither ends the reading: with items 0, 1 and 3
    // present, item 3 is never reached although Count is 5.
    const struct
    {
        juce::String text;
        PointList points;
    } damaged[] = {
        { encoded(1000000000, { 1, 2 }), { { 1, 2 } } },
        { encoded(2, { 1, 2, 3 }), { { 1, 2 } } }, // half a point is not a point
        { encoded(-5, { 1, 2 }), {} },
        { encoded(0, {}), {} },
        { "2.", {} },            // no bytes at all: fewer than the count's four
        { "2000000000.AAAA", {} }, // a byte count four characters cannot carry
        { "-8.AAAAAAAAAAAA", {} },
        { "12.AAAAAAAA", {} },   // eight characters carry six bytes, not twelve
        { "not base64 !!", {} },
        { itemList(2000000000, {}), {} },
        { itemList(2000000000, { { "Item=0ValueX", 3.0 }, { "Item=1ValueY", 4.0 } }), { { 3, 0 }, { 0, 4 } } },
        { itemList(5, { { "Item=0ValueX", 3.0 }, { "Item=1ValueX", 4.0 }, { "Item=3ValueX", 6.0 } }),
          { { 3, 0 }, { 4, 0 } } }, // the list ends at the first item with neither value
        { itemList(-1, { { "Item=0ValueX", 3.0 } }), {} },
    };
    for (const auto& d : damaged)
    {
        // Starting from three points shows that refused text also clears what the stroke held
        // before, rather than leaving it in place.
        SxStroke stroke = sampleStroke();
        stroke.decodeLine(d.text);
        EXPECT_EQ(stroke.points, d.points) << d.text;
    }
}

TEST(SxStroke, RescaleStretchesEachAxisAndTheDiameterByWidth)
{
    SxStroke stroke = sampleStroke();
    // The new size comes first and the old one second. Width goes from 1000 to 500, so x and the
    // diameter are halved (10.5 to 5.25, 12.5 to 6.25), while the equal heights leave y alone. The
    // new size is then kept as the reference size.
    stroke.rescale({ 500.0f, 500.0f }, { 1000.0f, 500.0f });
    EXPECT_EQ(stroke.points, (PointList { { 5.25f, 20.25f }, { -1.5f, 400.125f }, { 499.5f, 0.0f } }));
    EXPECT_FLOAT_EQ(stroke.mDiameter, 6.25f);
    EXPECT_EQ(stroke.referenceSize, juce::Point<float>(500.0f, 500.0f));
}

TEST(SxCreaseData, PersistsAndPrepares)
{
    SxCreaseData crease;
    crease.mCreaseType = 9;
    crease.mDepth = 0.5f;
    crease.mWidth = 4.25f;
    crease.mWayup = 1;
    crease.mFrequency = 50.0f;
    crease.mSeed = 7;
    crease.mUneven = 0.125f;
    crease.mBumps = 2.0f;
    SxPropertySet parent;
    crease.save(parent, "crease");
    SxCreaseData loaded;
    loaded.load(parent, "crease");
    EXPECT_EQ(loaded.mCreaseType, 9);
    EXPECT_EQ(loaded.mWayup, 1);
    EXPECT_EQ(loaded.mSeed, 7);
    EXPECT_FLOAT_EQ(loaded.mDepth, 0.5f);
    EXPECT_FLOAT_EQ(loaded.mWidth, 4.25f);
    EXPECT_FLOAT_EQ(loaded.mFrequency, 50.0f);
    EXPECT_FLOAT_EQ(loaded.mUneven, 0.125f);
    EXPECT_FLOAT_EQ(loaded.mBumps, 2.0f);

    // The segment is a 3-4-5 triangle, so the length is 5 and its inverse 0.2. The unit normal is
    // (-dy, dx) / length = (-4/5, 3/5), which fixes the side that counts as positive distance.
    loaded.prepare(SxSegment({ 0.0f, 0.0f }, { 3.0f, 4.0f }), loaded.mSeed);
    EXPECT_FLOAT_EQ(loaded.length, 5.0f);
    EXPECT_FLOAT_EQ(loaded.inverseLength, 0.2f);
    EXPECT_FLOAT_EQ(loaded.sign, 1.0f);
    EXPECT_FLOAT_EQ(loaded.normalX, -0.8f);
    EXPECT_FLOAT_EQ(loaded.normalY, 0.6f);
    EXPECT_FLOAT_EQ(loaded.noise.seed, 34.0f * 7.0f);
    EXPECT_FLOAT_EQ(loaded.noise.divisor, 1.0f);
    EXPECT_EQ(loaded.noise.octaveCount, 7);
}

TEST(RenderCreases, ShapesByType)
{
    // Far larger than the 64 by 64 maps, so in the cases that use it the region never limits the
    // drawing.
    const SxBounds everywhere(0.0f, 0.0f, 1000.0f, 1000.0f);
    const SxSegment horizontal({ 10.0f, 32.0f }, { 50.0f, 32.0f });

    // Other types draw nothing.
    {
        SxImageAlphaFloat map(64, 64);
        SxCreaseData crease;
        crease.mCreaseType = 5;
        crease.mDepth = 1.0f;
        crease.mWidth = 3.0f;
        renderCreases(map, nullptr, { horizontal }, { crease }, nullptr, everywhere);
        EXPECT_EQ(sumOf(map), 0.0f);
    }
    // Fold line: the full amount wherever the distance from the line reaches the width.
    for (int wayUp : { 0, 1 })
    {
        SxImageAlphaFloat map(64, 64), second(64, 64);
        SxCreaseData crease;
        crease.mCreaseType = 9;
        crease.mDepth = 0.5f;
        crease.mWidth = 4.0f;
        crease.mWayup = wayUp;
        renderCreases(map, &second, { horizontal }, { crease }, nullptr, everywhere);
        // For depth 0.5 this is 5.075, negative when mWayup is 0. The second map receives the same
        // shape with the opposite sign at a quarter of the size, about 1.269.
        const float full = 1.45f * 7.0f * 0.5f * (wayUp ? 1.0f : -1.0f);
        // The segment is widened to end at y 32.01 (box x 6..54, y 28..36); along row 28 from
        // x 10 on the distance from the line is at least the width.
        for (int x = 10; x <= 54; ++x)
        {
            EXPECT_NEAR(map.data[28 * 64 + x], full, 1e-4f) << x;
            EXPECT_NEAR(second.data[28 * 64 + x], -0.25f * full, 1e-4f) << x;
        }
        // Row 36 is only about 3.99 from the slightly tilted line, just short of the width, so the
        // value may fall a little below the full amount. The two zero checks after it lie outside
        // the box, at y 27 and x 5.
        EXPECT_GT(std::fabs(map.data[36 * 64 + 30]), 0.99f * std::fabs(full));
        EXPECT_EQ(map.data[27 * 64 + 20], 0.0f);
        EXPECT_EQ(map.data[32 * 64 + 5], 0.0f);
        EXPECT_NEAR(map.data[32 * 64 + 20], 0.0f, 1e-3f);
    }
    // One-sided fold: only the side with negative distance (above a left-to-right line) rises.
    {
        SxImageAlphaFloat map(64, 64);
        SxCreaseData crease;
        crease.mCreaseType = 2;
        crease.mDepth = 1.0f;
        crease.mWidth = 4.0f;
        crease.mWayup = 1;
        renderCreases(map, nullptr, { horizontal }, { crease }, nullptr, everywhere);
        // Row 28 is 4 above the line and gets 7 * depth, without the 1.45 factor of the fold line.
        // Row 34 lies below the line and must stay exactly zero.
        EXPECT_NEAR(map.data[28 * 64 + 20], 7.0f, 1e-4f);
        EXPECT_EQ(map.data[34 * 64 + 20], 0.0f);
    }
    // Groove and ridge: deepest on the line, nothing at the radius, only inside the region.
    for (int type : { 0, 1 })
    {
        SxImageAlphaFloat map(64, 64);
        SxCreaseData crease;
        crease.mCreaseType = type;
        crease.mDepth = 0.5f;
        crease.mWidth = 0.2f;
        // The region ends at x 40 although the segment runs on to x 50, so the pixel at x 45 on
        // the line itself has to stay zero.
        renderCreases(map, nullptr, { horizontal }, { crease }, nullptr, SxBounds(0.0f, 0.0f, 40.0f, 63.0f));
        EXPECT_LT(map.data[32 * 64 + 30], map.data[36 * 64 + 30]) << type;
        EXPECT_LT(map.data[32 * 64 + 30], 0.0f) << type;
        EXPECT_EQ(map.data[32 * 64 + 45], 0.0f) << type;
        EXPECT_EQ(map.data[0], 0.0f) << type;
    }
    // A region reaching outside the map and segments beyond it stay inside the map.
    {
        SxImageAlphaFloat map(16, 16);
        SxCreaseData crease;
        crease.mCreaseType = 9;
        crease.mDepth = 1.0f;
        crease.mWidth = 40.0f;
        // At x 0 the line passes at y -15, above the map, but the width of 40 still reaches the
        // pixels, so something has to be drawn even though both end points are far outside.
        renderCreases(map, nullptr, { SxSegment({ -100.0f, -50.0f }, { 300.0f, 90.0f }) }, { crease }, nullptr,
                      SxBounds(-500.0f, -500.0f, 500.0f, 500.0f));
        EXPECT_GT(sumOf(map), 0.0f);
    }
}

TEST(BrushDabs, CoverageAndColourChanges)
{
    // A full-strength stamp with one empty corner. The corner shows that zero coverage leaves a
    // pixel alone and also fixes which way round the mask is laid.
    SxImageAlphaByte dab(3, 3);
    std::memset(dab.data, 255, 9);
    dab.data[0] = 0;

    // Erasing subtracts: half of 255 taken from 200 leaves 72, where scaling by one half would
    // leave 100. Painting moves a pixel towards 255 by a share of what remains: from 100 at level
    // 128 it adds 128 * 155 / 255 = 77 in whole numbers, giving 177.
    const struct
    {
        uint8_t start;
        int operation; // 0 erase 0.5, 1 paint level 255, 2 paint level 128
        uint8_t expected;
    } cases[] = { { 200, 0, 72 }, { 0, 1, 255 }, { 100, 1, 255 }, { 100, 2, 100 + 128 * 155 / 255 } };
    for (const auto& c : cases)
    {
        SxImageAlphaByte image(5, 5);
        std::memset(image.data, c.start, 25);
        if (c.operation == 0)
            eraseBrushDab(image, { 2.9f, 2.9f }, dab, 0.5f);
        else
            paintBrushDab(image, { 2.9f, 2.9f }, c.operation == 1 ? 255 : 128, dab);
        // Top-left corner at trunc(2.9 - 1.5) = 1: pixels 1..3; the dab's zero corner keeps (1, 1).
        EXPECT_EQ(image.data[2 * 5 + 2], c.expected);
        EXPECT_EQ(image.data[3 * 5 + 3], c.expected);
        EXPECT_EQ(image.data[1 * 5 + 1], c.start);
        EXPECT_EQ(image.data[4 * 5 + 4], c.start);
    }

    // Clipped at the edges.
    SxImageAlphaByte corner(4, 4);
    // The corner lands at trunc(-1.5) = -1, so the stamp covers columns -1 to 1. Columns 0 and 1
    // are painted, column 2 is not; rounding down to -2 would have missed column 1.
    paintBrushDab(corner, { 0.0f, 0.0f }, 255, dab);
    EXPECT_EQ(corner.data[0], 255);
    EXPECT_EQ(corner.data[1], 255);
    EXPECT_EQ(corner.data[2], 0);

    SxImageRgbaBytes rgba(5, 5);
    rgba.fill(packColor(100, 10, 20, 30));
    // packColor takes alpha first. Erasing lowers only the alpha and leaves the colour bytes as
    // they were, even at alpha 0.
    eraseBrushDab(rgba, { 2.5f, 2.5f }, dab);
    EXPECT_EQ(rgba.getPixel(2, 2), packColor(0, 10, 20, 30));
    EXPECT_EQ(rgba.getPixel(0, 0), packColor(100, 10, 20, 30));

    // Here the colour's own alpha acts as the paint strength: 255 replaces the pixel and also
    // lifts its alpha from 100 to 255, and 0 changes nothing at all.
    const struct
    {
        PackedColor colour, start, expected;
    } paints[] = {
        { packColor(255, 200, 0, 0), packColor(100, 10, 20, 30), packColor(255, 200, 0, 0) },
        { packColor(0, 200, 0, 0), packColor(100, 10, 20, 30), packColor(100, 10, 20, 30) },
        // b = 128, c = (127 * 255) / 255 = 127: alpha 255, red (127 * 0 + 128 * 255) / 255 = 128.
        { packColor(128, 255, 255, 255), packColor(255, 0, 0, 0), packColor(255, 128, 128, 128) },
    };
    for (const auto& p : paints)
    {
        SxImageRgbaBytes image(5, 5);
        image.fill(p.start);
        paintBrushDab(image, { 2.5f, 2.5f }, p.colour, dab);
        EXPECT_EQ(image.getPixel(2, 2), p.expected);
        EXPECT_EQ(image.getPixel(4, 4), p.start);
    }
}
