/*
 * Pins down the default values, the derived direction, the stored form and the copying of lights,
 * shading and material. The storage tests write settings to a property set nested under a key,
 * load them into another object and compare field by field. Hand-written entries go through the
 * same nesting, so a load can be given odd, partial or missing text. Shading stores its lights as
 * further nested sets, light0, light1 and so on, next to a lightCount.
 */
#include "NestedPropertySet.h"
#include "SxImageAlphaFloat.h"
#include "SxMaterial.h"
#include "SxPropertySet.h"
#include "SxShading.h"
#include "TestLights.h"

#include <gtest/gtest.h>

namespace
{
    using testing_support::unusualLight;

    // Leaves out selected, which assigning a shading clears, and direction, which follows from the
    // angles; tests check selected themselves where it matters. The comparison is exact, so floats
    // have to survive being stored as text without any rounding.
    void expectSameSettings(const SxLight& a, const SxLight& b)
    {
        EXPECT_EQ(a.lightType, b.lightType);
        EXPECT_EQ(a.azimuth, b.azimuth);
        EXPECT_EQ(a.elevation, b.elevation);
        EXPECT_EQ(a.lightColor, b.lightColor);
        EXPECT_EQ(a.lightStrength, b.lightStrength);
        EXPECT_EQ(a.shadowColor, b.shadowColor);
        EXPECT_EQ(a.shadowStrength, b.shadowStrength);
        EXPECT_EQ(a.shadowHeight, b.shadowHeight);
        EXPECT_EQ(a.shadowRadius, b.shadowRadius);
        EXPECT_EQ(a.featherDistance, b.featherDistance);
        EXPECT_EQ(a.lightElevationLowerModifier, b.lightElevationLowerModifier);
        EXPECT_EQ(a.lightElevationUpperModifier, b.lightElevationUpperModifier);
    }

    SxPropertySet nestedUnder(const juce::String& key, const SxPropertySet& nested)
    {
        SxPropertySet set;
        storeNestedSet(set, key, nested);
        return set;
    }
} // namespace

TEST(LightingSettings, DefaultsOfLightShadingAndMaterial)
{
    const SxLight light;
    EXPECT_EQ(light.lightType, 0);
    EXPECT_EQ(light.azimuth, -0.375f);
    EXPECT_EQ(light.elevation, 0.5f);
    EXPECT_EQ(light.lightColor, 0xFFFFFF7Fu);
    EXPECT_EQ(light.shadowColor, 0x000000FFu);
    EXPECT_EQ(light.shadowStrength, 0.6f);
    EXPECT_EQ(light.shadowHeight, 10.0f);
    EXPECT_EQ(light.featherDistance, 0.375f);
    EXPECT_FALSE(light.selected);
    EXPECT_EQ(light.lightElevationUpperModifier, 1.0f);
    // From the upper left, halfway up.
    EXPECT_LT(light.direction.x, 0.0f);
    EXPECT_LT(light.direction.y, 0.0f);
    // An azimuth of 1 is a full turn, so -0.375 is -135 degrees, which makes x and y negative. An
    // elevation of 1 is a quarter turn, so 0.5 is 45 degrees and z is its sine, about 0.7071.
    EXPECT_NEAR(light.direction.z, std::sqrt(0.5f), 1e-6);

    const SxShading shading;
    EXPECT_EQ(shading.ambientLight, 0xFFFFFF7Fu);
    EXPECT_EQ(shading.surfaceColor, 0xFFFFFFFFu);
    EXPECT_EQ(shading.highlightWidth, 0.25f);
    EXPECT_EQ(shading.normalDepth, 0.02f);
    EXPECT_TRUE(shading.shadowsShown);
    // New shading already holds one light, and that one is selected although a light made on its
    // own is not. ASSERT stops the test before lights[0] is read from an empty list.
    ASSERT_EQ(shading.lights.size(), 1u);
    EXPECT_TRUE(shading.lights[0]->selected);
    EXPECT_EQ(shading.lights[0]->azimuth, -0.375f);

    SxMaterial material;
    EXPECT_EQ(material.specularStrength, 0.15f);
    EXPECT_EQ(material.auxCount, 5);
    SxImageAlphaFloat map(2048, 512);
    material.prepare(&map, true);
    EXPECT_TRUE(material.reducedTextureRelief);
    EXPECT_EQ(material.heightMap, &map);
    EXPECT_EQ(material.specularMultiplier, 1.5f);
    EXPECT_NEAR(material.specularExponent, 6.25f, 2e-6);
    EXPECT_EQ(material.scale, 2.0f);
    material.prepare(nullptr, false);
    EXPECT_EQ(material.scale, 1.0f);
}

TEST(LightingSettings, DirectionFollowsTheAnglesAndTheElevationRange)
{
    struct Case
    {
        // lower and upper bound the elevation that is really used: with 1..1 an elevation of 0
        // still points straight up, and with 0..0 an elevation of 1 lies flat along x.
        float azimuth, elevation, lower, upper;
        float x, y, z;
    };
    const Case cases[] = {
        { 0, 0, 0, 1, 1, 0, 0 },
        { 0, 1, 0, 1, 0, 0, 1 },
        { 0.25f, 0, 0, 1, 0, 1, 0 },
        { -0.5f, 0, 0, 1, -1, 0, 0 },
        { 0, 0.5f, 0, 1, std::sqrt(0.5f), 0, std::sqrt(0.5f) },
        { 0, 0, 1, 1, 0, 0, 1 },
        { 0, 1, 0, 0, 1, 0, 0 },
    };
    for (const Case& c : cases)
    {
        SxLight light;
        light.azimuth = c.azimuth;
        light.elevation = c.elevation;
        light.lightElevationLowerModifier = c.lower;
        light.lightElevationUpperModifier = c.upper;
        const SxVec3 v = light.getDirection();
        SCOPED_TRACE(testing::Message() << c.azimuth << " " << c.elevation << " " << c.lower << ".." << c.upper);
        EXPECT_NEAR(v.x, c.x, 1e-6);
        EXPECT_NEAR(v.y, c.y, 1e-6);
        EXPECT_NEAR(v.z, c.z, 1e-6);
    }
}

TEST(LightingSettings, LightKeepsAllValuesThroughSaveAndLoad)
{
    const SxLight saved = unusualLight();
    SxPropertySet set;
    saved.save(set, "theLight");

    SxLight loaded;
    loaded.load(set, "theLight");
    expectSameSettings(loaded, saved);
    EXPECT_TRUE(loaded.selected);

    const auto own = readNestedSet(set, "theLight");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getValue("lightType"), "1");
    EXPECT_EQ(own->getValue("lightDirection.azimuth"), "0.125");
    EXPECT_EQ(own->getValue("lightColor.red"), "20");
    EXPECT_EQ(own->getValue("lightColor.alpha"), "10");
    EXPECT_EQ(own->getValue("shadowColor.blue"), "3");
    EXPECT_EQ(own->getValue("shadowRadius"), "3.25");
    EXPECT_EQ(own->getValue("selected"), "1");
    int settings = 0;
    for (const juce::String& key : own->getAllProperties().getAllKeys())
        settings += key.startsWith("property") ? 0 : 1; // the image counts of every stored set
    // Of the twelve fields that expectSameSettings compares, two are colours kept as four channels
    // each, which makes 10 + 8 = 18 entries; selected is the 19th. Saving one more setting changes
    // this total.
    EXPECT_EQ(settings, 19);
    EXPECT_FALSE(own->containsKey("direction"));
}

TEST(LightingSettings, LightLoadsPartialAndOddStoredValues)
{
    struct Case
    {
        const char* key;
        const char* text;
    };
    SxPropertySet stored;
    for (const Case& c :
         { Case { "lightColor.red", "255.9" }, Case { "lightColor.green", "256" }, Case { "lightColor.blue", "-1" },
           Case { "lightColor.alpha", "1e30" }, Case { "lightDirection.azimuth", "0.3" }, Case { "selected", "2" } })
        stored.setString(c.key, c.text);
    const SxPropertySet set = nestedUnder("light0", stored);

    // Starts from a filled light rather than a new one, so the zeros expected below show that load
    // overwrites fields whose entry is missing.
    SxLight light = unusualLight();
    light.load(set, "light0");
    // Channel text is cut to a whole number and then to its low eight bits: 255.9 gives 255, 256
    // gives 0 and -1 gives 255.
    EXPECT_EQ(redOf(light.lightColor), 255);
    EXPECT_EQ(greenOf(light.lightColor), 0);
    EXPECT_EQ(blueOf(light.lightColor), 255);
    EXPECT_EQ(light.azimuth, 0.3f);
    EXPECT_TRUE(light.selected);
    // Everything missing reads 0, except the upper end of the elevation range.
    EXPECT_EQ(light.lightType, 0);
    EXPECT_EQ(light.elevation, 0.0f);
    EXPECT_EQ(light.shadowColor, 0u);
    EXPECT_EQ(light.shadowHeight, 0.0f);
    EXPECT_EQ(light.lightElevationLowerModifier, 0.0f);
    // A missing upper end read as 0 would squeeze the range to 0..0 and lay the light flat at
    // every elevation.
    EXPECT_EQ(light.lightElevationUpperModifier, 1.0f);

    // No nested set under the key (missing, or text that is not XML): nothing changes.
    SxPropertySet other;
    other.setString("light1", "not a set");
    for (const char* key : { "light1", "light2" })
    {
        SxLight untouched = unusualLight();
        untouched.load(other, key);
        expectSameSettings(untouched, unusualLight());
    }
}

TEST(LightingSettings, ShadingKeepsItsLightsInOrderThroughSaveAndLoad)
{
    SxShading saved;
    saved.ambientLight = packColor(191, 250, 240, 230);
    saved.caustic = 0.4f;
    saved.highlightWidth = 0.6f;
    saved.edgeIlliminate = true;
    saved.illuminateAsTranslucent = true;
    // Drops the light that new shading starts with; otherwise four lights would be saved instead
    // of three.
    saved.removeAllLights();
    for (float azimuth : { 0.1f, 0.2f, 0.3f })
        saved.addLight(std::make_unique<SxLight>(azimuth, 0.5f, SxLight::defaultColor));
    SxPropertySet set;
    saved.save(set, "shading");

    const auto own = readNestedSet(set, "shading");
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->getValue("lightCount"), "3");
    EXPECT_EQ(own->getValue("edgeIlliminate"), "1");
    EXPECT_EQ(own->getValue("ambientLight.alpha"), "191");
    for (const char* key : { "light0", "light1", "light2" })
        EXPECT_NE(readNestedSet(*own, key), nullptr) << key;

    SxShading loaded;
    // Set against both its default and the saved value, so the check below shows that load leaves
    // this field alone.
    loaded.shadowsShown = false;
    loaded.load(set, "shading");
    EXPECT_EQ(loaded.ambientLight, saved.ambientLight);
    EXPECT_EQ(loaded.caustic, 0.4f);
    EXPECT_EQ(loaded.highlightWidth, 0.6f);
    EXPECT_TRUE(loaded.edgeIlliminate);
    EXPECT_TRUE(loaded.illuminateAsTranslucent);
    EXPECT_FALSE(loaded.shadowsShown);
    ASSERT_EQ(loaded.lights.size(), 3u);
    for (size_t i = 0; i < 3; ++i)
    {
        expectSameSettings(*loaded.lights[i], *saved.lights[i]);
    }
}

TEST(LightingSettings, ShadingLightCountsFromTheStore)
{
    struct Case
    {
        const char* count;
        int storedLights;
        // Fresh shading has one light, so an expected 0 also shows that load drops the lights it
        // finds before filling the list.
        int loadedLights;
    };
    // A count above the stored lights adds default lights, but never more than
    // the set holds entries (-1: as many as that).
    const Case cases[] = { { "0", 0, 0 },  { "0", 2, 0 }, { "2", 2, 2 },
                           { "-4", 1, 0 }, { "3", 1, 3 }, { "2000000000", 1, -1 } };
    for (const Case& c : cases)
    {
        SxPropertySet stored;
        stored.setString("lightCount", c.count);
        stored.setString("caustic", "0.5");
        for (int i = 0; i < c.storedLights; ++i)
            unusualLight().save(stored, "light" + juce::String(i));
        const SxPropertySet set = nestedUnder("s", stored);
        // Counted on the set as read back, since storing adds entries of its own, such as the
        // image counts. For the count of 2000000000 this number is the limit that keeps the light
        // list small.
        const int entries = readNestedSet(set, "s")->getAllProperties().size();
        SxShading shading;
        shading.load(set, "s");
        ASSERT_EQ(static_cast<int>(shading.lights.size()), c.loadedLights < 0 ? entries : c.loadedLights)
            << "count " << c.count;
        // With one light stored, index 0 carries its azimuth of 0.125, and the places after it are
        // filled with default lights.
        if (shading.lights.size() > 1 && c.storedLights == 1)
        {
            EXPECT_EQ(shading.lights[0]->azimuth, 0.125f);
            EXPECT_EQ(shading.lights[1]->azimuth, SxLight::defaultAzimuth);
        }
    }
}

TEST(LightingSettings, AssignmentCopiesLightsUnselected)
{
    SxShading source;
    source.caustic = 0.7f;
    source.surfaceColor = packColor(1, 2, 3, 4);
    source.useSurfaceColor = true;
    source.normalDepth = 0.5f;
    source.exposure = 3.0f;
    source.ambientFactors[1] = 9.0f;
    source.addLight(std::make_unique<SxLight>(unusualLight()));
    ASSERT_TRUE(source.lights[0]->selected);

    // Built first and assigned afterwards so that the assignment operator runs; initialising it
    // from source would call a constructor instead.
    SxShading copy;
    copy = source;
    EXPECT_EQ(copy.caustic, 0.7f);
    EXPECT_EQ(copy.surfaceColor, source.surfaceColor);
    EXPECT_TRUE(copy.useSurfaceColor);
    EXPECT_EQ(copy.normalDepth, 0.5f);
    // exposure and ambientFactors are not carried over: the copy keeps 1 and 0 although the source
    // holds 3 and 9.
    EXPECT_EQ(copy.exposure, 1.0f);
    EXPECT_EQ(copy.ambientFactors[1], 0.0f);
    ASSERT_EQ(copy.lights.size(), 2u);
    for (size_t i = 0; i < 2; ++i)
    {
        EXPECT_FALSE(copy.lights[i]->selected);
        EXPECT_NE(copy.lights[i].get(), source.lights[i].get());
        expectSameSettings(*copy.lights[i], *source.lights[i]);
    }
    EXPECT_TRUE(source.lights[1]->selected);

    const SxLight* second = copy.lights[1].get();
    // Removal goes by pointer and hands ownership to the caller. While removed is held the light
    // stays alive, so second is still a valid pointer for the last call, which no longer finds it
    // in the list and returns null.
    const std::unique_ptr<SxLight> removed = copy.removeLight(second);
    EXPECT_EQ(removed.get(), second);
    EXPECT_EQ(copy.lights.size(), 1u);
    EXPECT_EQ(copy.removeLight(second), nullptr);
}
