/*
 * Exercises a transform with a selection flag: building and copying it, carrying it from one frame
 * to another, and storing it in a property set. save writes all values as one nested set under a
 * single key, together with the image size they belong to; load reads them back and rescales them
 * to the image size it is given. The mode picks the units, with 0 for pixels and 1 for a space of
 * 1000 x 1000. Bad stored numbers must not get into a placement, because corners and bounds follow
 * from its values.
 */
#include "SxPlacement.h"
#include "SxPropertySet.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // Allows for the float rounding of the conversions between frames and units.
    void expectNear(juce::Point<float> actual, juce::Point<float> expected, float tolerance = 1e-3f)
    {
        EXPECT_NEAR(actual.x, expected.x, tolerance);
        EXPECT_NEAR(actual.y, expected.y, tolerance);
    }

    // Parses the text that save left under the key into a set of its own, which stays empty if
    // there is no XML. Changes to the result do not reach the outer set until they are stored
    // there again.
    SxPropertySet nestedUnder(const SxPropertySet& set, const juce::String& key)
    {
        SxPropertySet nested;
        if (const std::unique_ptr<juce::XmlElement> xml = set.getXmlValue(key))
            nested.restoreFromXml(*xml);
        return nested;
    }

    // Looks at the corners as well as at the plain values, since a bad size or angle spreads to
    // them.
    bool isFinite(const SxTransform& t)
    {
        for (int i = 0; i < 4; ++i)
            if (!std::isfinite(t.getCorner(i).x) || !std::isfinite(t.getCorner(i).y))
                return false;
        return std::isfinite(t.center.x) && std::isfinite(t.center.y) && std::isfinite(t.orientation) &&
               std::isfinite(t.size.x) && std::isfinite(t.size.y);
    }
} // namespace

TEST(SxPlacement, ConstructionAndCopiesKeepEveryValue)
{
    SxPlacement p({ 50.0f, 50.0f }, { 100.0f, 100.0f }, 0.0);
    EXPECT_FALSE(p.isSelected);
    // The constructor takes centre and size: 50 + 100 / 2 puts corner 3 at 100 on both axes.
    EXPECT_EQ(p.getCorner(3), juce::Point<float>(100.0f, 100.0f));

    p.isSelected = true;
    // The selection flag has to travel with the geometry, in the copy constructor as well as in
    // the assignment.
    const SxPlacement copy(p);
    EXPECT_TRUE(copy.isSelected);
    EXPECT_EQ(copy.getCorner(3), p.getCorner(3));
    EXPECT_EQ(copy.invHeightScale, p.invHeightScale);

    SxPlacement assigned;
    assigned = p;
    EXPECT_TRUE(assigned.isSelected);
    EXPECT_EQ(assigned.origin, p.origin);
}

TEST(SxPlacement, RemapCarriesTheItemIntoAnotherFrame)
{
    const SxPlacement from({ 50.0f, 50.0f }, { 100.0f, 100.0f }, 0.0);
    const SxPlacement to({ 200.0f, 100.0f }, { 200.0f, 50.0f }, 0.5);
    SxPlacement item({ 75.0f, 25.0f }, { 10.0f, 20.0f }, 0.1);
    item.remapPlacement(to, from);

    // The size scales per axis, by 200 / 100 and by 50 / 100, so 10 x 20 becomes 20 x 10. The
    // angle gains the difference between the frames: 0.1 + 0.5 = 0.6.
    expectNear(item.size, { 20.0f, 10.0f });
    EXPECT_NEAR(item.orientation, 0.6, 1e-9);
    // The source frame runs from 0 to 100, so (75, 25) lies at (0.75, 0.25) in it, and the item
    // has to lie there in the new frame too. unitToPoint works in place: unit position in, point
    // out.
    float u = 0.75f;
    float v = 0.25f;
    to.unitToPoint(u, v);
    expectNear(item.center, { u, v });
    // A placement built afresh from the same values shows whether the corners were brought up to
    // date by the remap.
    EXPECT_EQ(item.getCorner(0), SxPlacement(item.center, item.size, item.orientation).getCorner(0));

    // A collapsed source frame cannot place anything: the item keeps its values.
    const SxPlacement collapsed({ 50.0f, 50.0f }, { 0.0f, 0.0f }, 0.0);
    SxPlacement kept({ 75.0f, 25.0f }, { 10.0f, 20.0f }, 0.1);
    // Finding a position within a frame of size 0 means dividing by zero, which would give
    // infinities or NaN; hence the check for finite values.
    kept.remapPlacement(to, collapsed);
    EXPECT_TRUE(isFinite(kept));
    EXPECT_EQ(kept.size, juce::Point<float>(10.0f, 20.0f));
    EXPECT_EQ(kept.center, juce::Point<float>(75.0f, 25.0f));
}

TEST(SxPlacement, SaveWritesOneNestedSetWithTheKnownKeys)
{
    SxPlacement p({ 512.0f, 384.0f }, { 256.0f, 192.0f }, 0.25);
    p.isSelected = true;
    SxPropertySet set;
    p.save(set, "piece", { 1024.0f, 768.0f }, 1);

    EXPECT_FALSE(set.getValue("piece").containsChar('\n'));
    SxPropertySet nested = nestedUnder(set, "piece");
    const juce::StringArray keys = nested.getAllProperties().getAllKeys();
    // Loading goes by these names, so a changed spelling would lose the value in sets already
    // stored.
    for (const char* key : { "origImageSize.x", "origImageSize.y", "transform.center.x", "transform.center.y",
                             "transform.scale.x", "transform.scale.y", "transform.orientation", "isSelected" })
        EXPECT_TRUE(keys.contains(key)) << key;
    // In mode 1 each axis counts as 1000: 512 of 1024 and 384 of 768 both become 500, while 256 of
    // 1024 and 192 of 768 become 250. The image size itself stays in pixels.
    EXPECT_EQ(nested.getDoubleValue("transform.center.x"), 500.0);
    EXPECT_EQ(nested.getDoubleValue("transform.center.y"), 500.0);
    EXPECT_EQ(nested.getDoubleValue("transform.scale.x"), 250.0);
    EXPECT_EQ(nested.getDoubleValue("transform.scale.y"), 250.0);
    EXPECT_EQ(nested.getDoubleValue("origImageSize.x"), 1024.0);
    EXPECT_EQ(nested.getDoubleValue("origImageSize.y"), 768.0);
    EXPECT_EQ(nested.getDoubleValue("transform.orientation"), 0.25);
    EXPECT_EQ(nested.getValue("isSelected"), "1");

    // In pixels the values are written as they are; the orientation goes
    // through float precision.
    SxPlacement turned({ 10.5f, 20.25f }, { 3.0f, 4.0f }, 0.1);
    SxPropertySet pixels;
    turned.save(pixels, "item", { 640.0f, 480.0f }, 0);
    const SxPropertySet stored = nestedUnder(pixels, "item");
    EXPECT_EQ(stored.getDoubleValue("transform.center.x"), 10.5);
    // What is stored is 0.1f, about 0.1000000015 as a double, and not the double 0.1 that was
    // passed in. The tolerance of 1e-15 also shows that more than six digits are written.
    EXPECT_EQ(static_cast<float>(stored.getDoubleValue("transform.orientation")), 0.1f);
    EXPECT_NEAR(stored.getDoubleValue("transform.orientation"), static_cast<double>(0.1f), 1e-15);
    EXPECT_EQ(stored.getValue("isSelected"), "0");
}

TEST(SxPlacement, RoundTripsKeepEveryValue)
{
    const juce::Point<float> imageSize { 1024.0f, 768.0f };
    for (const int mode : { 0, 1, 2, 3, 4 })
    {
        SxPlacement original({ 123.456f, 456.789f }, { 77.7f, 33.3f }, 0.1);
        original.isSelected = true;
        SxPropertySet set;
        original.save(set, "p", imageSize, mode);

        SxPlacement loaded;
        loaded.load(set, "p", imageSize, mode);
        EXPECT_TRUE(loaded.isSelected) << mode;
        if (mode == 1)
        {
            // Through the 1000 x 1000 space: float rounding on the way.
            expectNear(loaded.center, original.center, 1e-3f);
            expectNear(loaded.size, original.size, 1e-3f);
        }
        else
        {
            EXPECT_EQ(loaded.center, original.center) << mode;
            EXPECT_EQ(loaded.size, original.size) << mode;
        }
        // Only float precision is stored, so both sides are cut to float first.
        EXPECT_EQ(static_cast<float>(loaded.orientation), static_cast<float>(original.orientation)) << mode;
        // The angle comes back as a float, so the corners can be slightly off even in the modes
        // where centre and size are equal to the last bit.
        for (int i = 0; i < 4; ++i)
            expectNear(loaded.getCorner(i), original.getCorner(i), 1e-3f);
    }
}

TEST(SxPlacement, LoadingOverAnotherImageSizeRescales)
{
    struct Case
    {
        const char* name;
        juce::Point<float> savedOn, loadedOn;
        int mode;
        juce::Point<float> center, size;
    };
    // In the first case the common factor is the smaller of 2000 / 1000 and 2000 / 500, so 2. The
    // image then fills 1000 of 2000 rows, which adds 500 above: y = 100 * 2 + 500 = 700. In the
    // last case each axis goes its own way: 100 * 500 / 1000 = 50 and 100 * 1000 / 500 = 200.
    const Case cases[] = {
        // Pixels: fitted by the common factor 2, centred (the extra height split evenly).
        { "pixels, fitted", { 1000.0f, 500.0f }, { 2000.0f, 2000.0f }, 0, { 200.0f, 700.0f }, { 40.0f, 60.0f } },
        { "pixels, same size", { 1000.0f, 500.0f }, { 1000.0f, 500.0f }, 3, { 100.0f, 100.0f }, { 20.0f, 30.0f } },
        // Normalised: stretched per axis.
        { "normalised", { 1000.0f, 500.0f }, { 500.0f, 1000.0f }, 1, { 50.0f, 200.0f }, { 10.0f, 60.0f } },
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        SxPlacement({ 100.0f, 100.0f }, { 20.0f, 30.0f }, 0.0).save(set, "p", c.savedOn, c.mode);
        SxPlacement loaded;
        loaded.load(set, "p", c.loadedOn, c.mode);
        expectNear(loaded.center, c.center);
        expectNear(loaded.size, c.size);
    }

    // No stored image size: the values are read as 1000 x 1000 units in the given mode.
    SxPropertySet nested;
    nested.setValue("transform.center.x", 500.0);
    nested.setValue("transform.center.y", 250.0);
    nested.setValue("transform.scale.x", 100.0);
    nested.setValue("transform.scale.y", 100.0);
    SxPropertySet set;
    set.setValue("p", nested.createXml().get());
    SxPlacement loaded;
    loaded.load(set, "p", { 2000.0f, 1000.0f }, 4);
    // The common factor is the smaller of 2000 / 1000 and 1000 / 1000, so 1. The 1000 columns left
    // over are split, giving x = 500 + 500 = 1000, and y stays at 250.
    expectNear(loaded.center, { 1000.0f, 250.0f });
    expectNear(loaded.size, { 100.0f, 100.0f });
}

TEST(SxPlacement, DegenerateStoredValuesKeepTheCurrentOnes)
{
    struct Case
    {
        const char* name;
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        { "zero width", "transform.scale.x", "0" },
        { "nan height", "transform.scale.y", "nan" },
        { "infinite width", "transform.scale.x", "inf" },
        { "nan centre", "transform.center.x", "nan" },
        { "nan image size", "origImageSize.x", "nan" },
        { "zero image size", "origImageSize.y", "0" },
        { "nan orientation", "transform.orientation", "nan" },
    };
    for (const Case& c : cases)
    {
        SxPropertySet set;
        SxPlacement({ 100.0f, 80.0f }, { 20.0f, 30.0f }, 0.5).save(set, "p", { 400.0f, 300.0f }, 0);
        SxPropertySet nested = nestedUnder(set, "p");
        // Spoils one value of an otherwise good set, so a failure points at that value alone.
        nested.setString(c.key, c.value);
        set.setValue("p", nested.createXml().get());

        SxPlacement loaded({ 1.0f, 2.0f }, { 3.0f, 4.0f }, 0.25);
        loaded.load(set, "p", { 400.0f, 300.0f }, 0);
        EXPECT_TRUE(isFinite(loaded)) << c.name;
        EXPECT_NE(loaded.size.x, 0.0f) << c.name;
        EXPECT_NE(loaded.size.y, 0.0f) << c.name;
        const SxBounds box = loaded.getBounds();
        // Finite is not enough: a size blown up by dividing by a tiny number would pass the checks
        // above and fail this one.
        EXPECT_LT(box.right - box.left, 1000.0f) << c.name;
    }

    // A missing key reads zeros: the centre is converted, the size stays.
    SxPlacement missing({ 1.0f, 2.0f }, { 3.0f, 4.0f }, 0.25);
    missing.isSelected = true;
    // An image size of 0 counts as none stored, so 1000 x 1000 is assumed, which equals the size
    // given here and leaves the centre at 0. A size of 0 is refused and 3 x 4 stays, while an
    // angle of 0 is a good value and replaces 0.25.
    missing.load(SxPropertySet(), "absent", { 1000.0f, 1000.0f }, 3);
    EXPECT_FALSE(missing.isSelected);
    EXPECT_EQ(missing.center, juce::Point<float>(0.0f, 0.0f));
    EXPECT_EQ(missing.size, juce::Point<float>(3.0f, 4.0f));
    EXPECT_EQ(missing.orientation, 0.0);
}
