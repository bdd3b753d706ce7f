/*
 * Casts the shadows of a small square item with SxShading::castShadows and checks where they fall,
 * how they combine and which pixels must stay as they were. The helpers build the same 64 x 64
 * picture and height map each time, and a shading that holds only the lights a test adds.
 * castShadows changes the image in place, so the tests compare it with a copy, with a freshly
 * built item or with a second run under other settings. Two tests cover getLitBounds, which tells
 * how far a shadow can reach.
 */
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxShading.h"

#include <gtest/gtest.h>

#include <functional>
#include <numeric>
#include <vector>

namespace
{
    constexpr int side = 64;
    constexpr int itemFirst = 24; // the opaque square spans 24..39
    constexpr int itemLast = 39;
    const PackedColor itemColour = packColor(255, 200, 0, 0);
    const PackedColor edgeColour = packColor(128, 255, 0, 0);

    // Both limits belong to the square, so first - 1 and last + 1 describe the item together with
    // its rim.
    bool inSquare(int x, int y, int first, int last)
    {
        return x >= first && x <= last && y >= first && y <= last;
    }

    // An opaque square item with a one-pixel half-transparent rim, on a
    // transparent layer.
    SxImageRgbaBytes itemImage()
    {
        // Pixels outside the rim are not written; the tests count on a new image being transparent
        // there.
        SxImageRgbaBytes image(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (inSquare(x, y, itemFirst, itemLast))
                    image.setPixel(itemColour, x, y);
                else if (inSquare(x, y, itemFirst - 1, itemLast + 1))
                    image.setPixel(edgeColour, x, y);
        return image;
    }

    // The rim is as high as the square: the map holds 1 over 23..40 on both axes and 0 elsewhere.
    SxImageAlphaFloat itemHeights()
    {
        SxImageAlphaFloat heights(side, side);
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                heights.getRow(y)[x] = inSquare(x, y, itemFirst - 1, itemLast + 1) ? 1.0f : 0.0f;
        return heights;
    }

    // Adds a light with a small, strong shadow and returns it as the shading holds it, so a test
    // can still change single fields before casting. The local pointer is empty after the move,
    // hence the way back through lights.back().
    SxLight& addLight(SxShading& shading, float azimuth, float elevation)
    {
        auto light = std::make_unique<SxLight>(azimuth, elevation, SxLight::defaultColor);
        light->shadowRadius = 2.0f;
        light->shadowHeight = 5.0f;
        light->shadowStrength = 0.8f;
        shading.addLight(std::move(light));
        return *shading.lights.back();
    }

    SxShading withoutLights()
    {
        SxShading shading;
        // Whatever lights a new SxShading brings along must go, or they would throw shadows that
        // the expected values don't include.
        shading.removeAllLights();
        return shading;
    }

    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        return std::vector<uint8_t>(image.data, image.data + image.rowBytes() * static_cast<size_t>(image.height));
    }

    // Clears the low eight bits, which hold alpha in this packing, so a black shadow of any
    // opacity compares equal to 0.
    PackedColor rgbOnly(PackedColor c)
    {
        return c & ~PackedColor(0xFF);
    }

    // The item's red coverage of a pixel: red weighted by alpha.
    int redCoverage(PackedColor c)
    {
        // Weighting by alpha makes the value comparable when a shadow raises the alpha of a pixel:
        // the rim gives 255 * 128 / 255 = 128, and a black shadow showing through it adds no red.
        return redOf(c) * alphaOf(c) / 255;
    }
} // namespace

TEST(DropShadows, NoLightDrawsNothing)
{
    SxImageRgbaBytes image = itemImage();
    const auto before = bytesOf(image);
    const SxShading shading = withoutLights();
    shading.castShadows(image, itemHeights(), nullptr, 1.0f, 1.0f, true);
    EXPECT_EQ(bytesOf(image), before);

    struct Case
    {
        SxBounds item;
        SxBounds expected;
    };
    // Without lights nothing is added to the box, but it is still clipped to the 64 x 64 map: -5
    // becomes 0 and 100 becomes 63, the last column, while the fractional 20.5 stays.
    const Case cases[] = {
        { { 10.0f, 10.0f, 20.0f, 20.0f }, { 10.0f, 10.0f, 20.0f, 20.0f } },
        { { -5.0f, 3.0f, 100.0f, 20.5f }, { 0.0f, 3.0f, 63.0f, 20.5f } },
    };
    for (const Case& c : cases)
    {
        SxBounds item = c.item;
        EXPECT_EQ(shading.getLitBounds(item, itemHeights(), 1.0f, 1.0f), c.expected);
        // The box passed in is clipped as well, not only the one returned.
        EXPECT_EQ(item, c.expected);
    }
}

TEST(DropShadows, OpaqueItemPixelsNeverTakeShadow)
{
    struct Case
    {
        const char* name;
        std::vector<std::pair<float, float>> lights; // azimuth, elevation
        int spotIndex;                               // -1: none
        bool supersampling;
        float scale;
        bool shadowInside; // false: thrown beyond the image
    };
    const Case cases[] = {
        { "one light", { { -0.375f, 0.5f } }, -1, true, 1.0f, true },
        { "one light, no supersampling", { { -0.375f, 0.5f } }, -1, false, 1.0f, true },
        { "light at the horizon", { { 0.1f, 0.0f } }, -1, true, 1.0f, false },
        { "low light", { { 0.1f, 0.15f } }, -1, true, 1.0f, true },
        { "two lights", { { -0.375f, 0.5f }, { 0.125f, 0.3f } }, -1, true, 1.0f, true },
        { "three lights with a spot", { { -0.375f, 0.5f }, { 0.125f, 0.3f }, { 0.3f, 0.6f } }, 2, true, 2.5f, true },
    };
    for (const Case& c : cases)
    {
        SxShading shading = withoutLights();
        for (const auto& [azimuth, elevation] : c.lights)
            addLight(shading, azimuth, elevation);
        // The index refers to the order of the case's own list, which holds because the shading
        // started without lights.
        if (c.spotIndex >= 0)
            shading.lights[static_cast<size_t>(c.spotIndex)]->lightType = 1;
        SxImageRgbaBytes image = itemImage();
        shading.castShadows(image, itemHeights(), nullptr, c.scale, 1.0f, c.supersampling);

        // Counts the pixels beyond the rim that received some shadow. The rim itself is left out,
        // as it has alpha without any shadow.
        int shadowed = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (inSquare(x, y, itemFirst, itemLast))
                    ASSERT_EQ(image.getPixel(x, y), itemColour) << c.name << " " << x << "," << y;
                else if (!inSquare(x, y, itemFirst - 1, itemLast + 1) && alphaOf(image.getPixel(x, y)) > 0)
                    ++shadowed;
        // Checked in both directions: a case with a shadow in reach must show one, or the
        // comparison above would prove little, and the light at the horizon must show none.
        EXPECT_EQ(shadowed > 0, c.shadowInside) << c.name;
    }
}

TEST(DropShadows, ZeroStrengthLeavesTheImageAlone)
{
    // Elevation 0 and 1 are the ends of the range, where the throw is longest and where it
    // vanishes; neither may leave a trace when the strength is 0.
    for (const bool supersampling : { true, false })
        for (const float elevation : { 0.0f, 0.5f, 1.0f })
        {
            SxShading shading = withoutLights();
            addLight(shading, 0.2f, elevation).shadowStrength = 0.0f;
            SxImageRgbaBytes image = itemImage();
            const auto before = bytesOf(image);
            shading.castShadows(image, itemHeights(), nullptr, 1.0f, 1.0f, supersampling);
            EXPECT_EQ(bytesOf(image), before) << supersampling << " " << elevation;
        }
}

TEST(DropShadows, ShadowFallsAwayFromTheLight)
{
    struct Case
    {
        const char* name;
        float azimuth;
        float elevation;
        int dx, dy; // the direction the shadow is thrown
    };
    // Azimuth counts in whole turns with y pointing down: 0 is right, 0.25 is below, and -0.375
    // (-135 degrees) is the upper left. The shadow goes the opposite way, so the last case expects
    // 1, 1.
    const Case cases[] = {
        { "light from the right", 0.0f, 0.5f, -1, 0 },
        { "light from below", 0.25f, 0.5f, 0, -1 },
        { "light from the upper left", -0.375f, 0.3f, 1, 1 },
    };
    for (const Case& c : cases)
    {
        SxShading shading = withoutLights();
        addLight(shading, c.azimuth, c.elevation);
        SxImageRgbaBytes image = itemImage();
        shading.castShadows(image, itemHeights(), nullptr, 1.0f, 1.0f, true);

        // Six pixels beyond the rim on the thrown side and on the opposite side.
        const int centre = (itemFirst + itemLast) / 2;
        // centre is (24 + 39) / 2 = 31 and reach is 15 / 2 + 8 = 15 in integer arithmetic, so the
        // samples lie at 46 and 16, both outside the rim at 40 and 23.
        const int reach = (itemLast - itemFirst) / 2 + 8;
        const uint8_t thrown = alphaOf(image.getPixel(centre + c.dx * reach, centre + c.dy * reach));
        const uint8_t opposite = alphaOf(image.getPixel(centre - c.dx * reach, centre - c.dy * reach));
        EXPECT_GT(thrown, 50) << c.name;
        EXPECT_EQ(opposite, 0) << c.name;
        // Outside the item the layer was transparent, so the colour found here is the shadow's
        // own: black, with only alpha set.
        EXPECT_EQ(rgbOnly(image.getPixel(centre + c.dx * reach, centre + c.dy * reach)), 0u) << c.name;
    }
}

TEST(DropShadows, LightStraightAboveBlursTheShadowEvenlyAround)
{
    SxShading shading = withoutLights();
    // With the light at elevation 1 the azimuth of 0.1 must have no effect; any shift it caused
    // would make the four sides differ.
    addLight(shading, 0.1f, 1.0f);
    SxImageRgbaBytes image = itemImage();
    shading.castShadows(image, itemHeights(), nullptr, 1.0f, 1.0f, true);

    const int centre = 31;
    for (int distance = 1; distance <= 8; ++distance)
    {
        // Distance 1 is the first pixel outside the rim on either side, 22 and 41; distance 8
        // reaches 15 and 48.
        const int left = itemFirst - 1 - distance;
        const int right = itemLast + 1 + distance;
        const int a = alphaOf(image.getPixel(left, centre));
        // One step of alpha is allowed for rounding between the sides.
        EXPECT_NEAR(alphaOf(image.getPixel(right, centre)), a, 1) << distance;
        EXPECT_NEAR(alphaOf(image.getPixel(centre, left)), a, 1) << distance;
        EXPECT_NEAR(alphaOf(image.getPixel(centre, right)), a, 1) << distance;
    }
    // The even sides would also match if no shadow were drawn, so the pixel next to the rim must
    // have some; column 2, 21 pixels from the rim, lies beyond the blur.
    EXPECT_GT(alphaOf(image.getPixel(itemFirst - 2, centre)), 0);
    EXPECT_EQ(alphaOf(image.getPixel(2, centre)), 0);
}

TEST(DropShadows, SeveralLightsAreCombinedUnderTheItem)
{
    // Builds the item anew for each set of lights, so the pictures differ by the lights alone.
    const auto shadowed = [](const std::vector<float>& azimuths)
    {
        SxShading shading = withoutLights();
        for (const float azimuth : azimuths)
            addLight(shading, azimuth, 0.5f);
        SxImageRgbaBytes image = itemImage();
        shading.castShadows(image, itemHeights(), nullptr, 1.0f, 1.0f, true);
        return image;
    };
    // Both lights throw to the lower right, so the rim pixel there lies in both shadows.
    const SxImageRgbaBytes one = shadowed({ -0.4f });
    const SxImageRgbaBytes other = shadowed({ -0.35f });
    // The two azimuths lie on either side of -0.375, the upper left, so the shadows overlap for
    // the most part without being the same.
    const SxImageRgbaBytes both = shadowed({ -0.4f, -0.35f });
    const int rim = itemLast + 1;

    // Under one light as under two the half-transparent rim stays over the shadows: it keeps its red
    // coverage (a shadow laid over it took it below 110) and the shadows show through it.
    for (const SxImageRgbaBytes* image : { &one, &both })
    {
        // The rim's coverage is 128, so 126..130 passes. Alpha must rise above 128 at the same
        // time, which shows that a shadow does lie beneath.
        EXPECT_NEAR(redCoverage(image->getPixel(rim, rim)), redCoverage(edgeColour), 2);
        EXPECT_GT(alphaOf(image->getPixel(rim, rim)), alphaOf(edgeColour));
    }

    // Outside the item the two shadows darken each other.
    const int x = rim + 4, y = rim + 4;
    // Compared with each light alone, so that a result which merely keeps the stronger of the two
    // shadows fails.
    EXPECT_GT(alphaOf(both.getPixel(x, y)), alphaOf(one.getPixel(x, y)));
    EXPECT_GT(alphaOf(both.getPixel(x, y)), alphaOf(other.getPixel(x, y)));
}

// A light that throws no shadow changes nothing beside another: one light's shadow lies under the
// item exactly as two lights' shadows do, to the byte, over the whole picture and within a rectangle
// whose edges fall between pixels.
TEST(DropShadows, OneLightGivesThePictureOfThatLightBesideAShadowlessOne)
{
    struct Case
    {
        const char* name;
        float azimuth;
        float elevation;
        float shadowRadius;
        bool supersampling;
        // Null stands for the whole picture. Otherwise it points to the local rect, which has to
        // outlive the table.
        const SxBounds* rect;
    };
    const SxBounds rect(20.5f, 18.25f, 50.75f, 47.5f);
    const Case cases[] = {
        { "sharp, from the upper left", -0.375f, 0.5f, 2.0f, true, nullptr },
        { "sharp, not supersampled", 0.3f, 0.4f, 2.0f, false, nullptr },
        { "soft and low, from the right", 0.0f, 0.2f, 10.0f, true, nullptr },
        { "within a rectangle", -0.375f, 0.5f, 2.0f, true, &rect },
    };
    for (const Case& c : cases)
    {
        const auto shadowed = [&](bool withShadowless)
        {
            SxShading shading = withoutLights();
            addLight(shading, c.azimuth, c.elevation).shadowRadius = c.shadowRadius;
            if (withShadowless)
            {
                // Half a turn away, on the opposite side: if its zero strength were ignored, its
                // shadow would show where the first light throws none.
                SxLight& shadowless = addLight(shading, c.azimuth + 0.5f, c.elevation);
                shadowless.shadowRadius = c.shadowRadius;
                shadowless.shadowStrength = 0.0f;
            }
            SxImageRgbaBytes image = itemImage();
            shading.castShadows(image, itemHeights(), c.rect, 1.0f, 1.0f, c.supersampling);
            return bytesOf(image);
        };
        const auto one = shadowed(false);
        const auto two = shadowed(true);
        // Equality alone would also hold if neither run drew anything, so the single light must
        // have changed the item.
        EXPECT_NE(one, bytesOf(itemImage())) << c.name;
        ASSERT_EQ(one.size(), two.size());
        // Starts at 0 and adds 1 for each pair of bytes that differ. It reads as many bytes from
        // two as one has, hence the size check before it.
        const auto differing = std::inner_product(one.begin(), one.end(), two.begin(), 0, std::plus<>(),
                                                  std::not_equal_to<>());
        EXPECT_EQ(differing, 0) << c.name << ": bytes that differ";
    }
}

TEST(DropShadows, WorkStaysInsideTheRectangle)
{
    // Run with one light and with two, as both have to respect the rectangle.
    for (const int lightCount : { 1, 2 })
    {
        SxShading shading = withoutLights();
        for (int i = 0; i < lightCount; ++i)
            addLight(shading, -0.375f + 0.05f * static_cast<float>(i), 0.5f);
        SxImageRgbaBytes image = itemImage();
        const SxImageRgbaBytes before(image);
        // The lights stand at the upper left, so the shadow falls to the lower right, into this
        // rectangle and partly past its sides.
        const SxBounds rect(30.0f, 30.0f, 55.0f, 55.0f);
        shading.castShadows(image, itemHeights(), &rect, 1.0f, 1.0f, true);

        int changed = 0;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (image.getPixel(x, y) != before.getPixel(x, y))
                {
                    ++changed;
                    // Only changed pixels are tested, so the failure message names the exact pixel
                    // that was touched outside.
                    EXPECT_TRUE(rect.contains({ static_cast<float>(x), static_cast<float>(y) }))
                        << lightCount << " " << x << "," << y;
                }
        EXPECT_GT(changed, 0) << lightCount;
    }
}

TEST(DropShadows, LitBoundsReachAsFarAsTheShadowIsThrown)
{
    // Item box 40..59 on a 100 x 100 map, light halfway up: the shadow is
    // thrown shadowHeight (10) away, plus 10 per unit of height when the relief
    // counts, and the box grows by (10 * 0.85 + 3) * 1.1 + 2 = 14.65.
    struct Case
    {
        const char* name;
        float azimuth;
        float height;
        float depthScale;
        SxBounds expected;
    };
    // First row: left is 40 - 10 - 14.65 = 15.35, and the raised map moves it by 10 more to 5.35.
    // Across the throw one side lies a whole pixel further out: the bottom is 59 + 1 + 14.65 =
    // 74.65 with the light on the right, and the left is 40 - 1 - 14.65 = 24.35 with the light
    // below.
    const Case cases[] = {
        { "flat, light from the right", 0.0f, 1.0f, 0.0f, { 15.35f, 25.35f, 73.65f, 74.65f } },
        { "raised, light from the right", 0.0f, 1.0f, 1.0f, { 5.35f, 25.35f, 73.65f, 74.65f } },
        { "flat map, relief counted", 0.0f, 0.0f, 1.0f, { 15.35f, 25.35f, 73.65f, 74.65f } },
        { "flat, light from below", 0.25f, 1.0f, 0.0f, { 24.35f, 15.35f, 73.65f, 73.65f } },
    };
    for (const Case& c : cases)
    {
        SxShading shading = withoutLights();
        SxLight& light = addLight(shading, c.azimuth, 0.5f);
        // Replaces the 5 and 2 set by addLight with the values the expected bounds are worked out
        // from.
        light.shadowHeight = 10.0f;
        light.shadowRadius = 10.0f;
        SxImageAlphaFloat heights(100, 100);
        // The same height everywhere, so the result doesn't depend on which part of the map is
        // searched for it.
        for (int i = 0; i < 100 * 100; ++i)
            heights.data[i] = c.height;
        SxBounds item(40.0f, 40.0f, 59.0f, 59.0f);
        const SxBounds lit = shading.getLitBounds(item, heights, 1.0f, c.depthScale);
        EXPECT_NEAR(lit.left, c.expected.left, 1e-4f) << c.name;
        EXPECT_NEAR(lit.top, c.expected.top, 1e-4f) << c.name;
        EXPECT_NEAR(lit.right, c.expected.right, 1e-4f) << c.name;
        EXPECT_NEAR(lit.bottom, c.expected.bottom, 1e-4f) << c.name;
    }

    // Near the map's edge the bounds are clipped to it.
    SxShading shading = withoutLights();
    addLight(shading, 0.0f, 0.5f).shadowRadius = 10.0f;
    const SxImageAlphaFloat heights(30, 30);
    SxBounds item(2.0f, 2.0f, 20.0f, 20.0f);
    // The growth of 14.65 takes 2 below 0 and 20 to at least 34.65, so all four sides meet the
    // map's limits, 0 and 29.
    EXPECT_EQ(shading.getLitBounds(item, heights, 1.0f, 1.0f), SxBounds(0.0f, 0.0f, 29.0f, 29.0f));
}

TEST(DropShadows, ARectGetsTheWholePicturesShadowsInsideIt)
{
    // Sharp and soft shadows from lights low on either side, from one light and from two; inside a rect
    // away from the picture's edges they equal the shadows cast over the whole picture, outside it nothing
    // changes. A rect whose edges fall between pixels takes every pixel its truncated edges hold, as the
    // effects redraw them.
    struct Case
    {
        float shadowRadius;
        float azimuth;
    };
    // Truncated, the second rectangle gives 30, 28, 50, 52 as well, so both cover the same pixels
    // and share one test for inside.
    const SxBounds rects[] = { { 30.0f, 28.0f, 50.0f, 52.0f }, { 30.6f, 28.7f, 50.4f, 52.2f } };
    for (const SxBounds& rect : rects)
        for (const int lightCount : { 1, 2 })
            for (const Case c :
                 { Case { 0.0f, 0.6f }, Case { 2.0f, 0.35f }, Case { 6.0f, 0.6f }, Case { 12.0f, 0.35f } })
            {
                SxShading shading = withoutLights();
                addLight(shading, c.azimuth, 0.4f).shadowRadius = c.shadowRadius;
                // The second light gets the same radius, so a case stays sharp or soft as a whole.
                if (lightCount == 2)
                    addLight(shading, c.azimuth + 0.3f, 0.5f).shadowRadius = c.shadowRadius;
                SxImageRgbaBytes whole = itemImage();
                shading.castShadows(whole, itemHeights(), nullptr, 1.0f, 1.0f, true);
                SxImageRgbaBytes part = itemImage();
                shading.castShadows(part, itemHeights(), &rect, 1.0f, 1.0f, true);
                // Serves as the expected picture outside the rectangle, and as the measure of what
                // the shadow changed inside it.
                const SxImageRgbaBytes untouched = itemImage();

                int shadowed = 0;
                for (int y = 0; y < side; ++y)
                    for (int x = 0; x < side; ++x)
                    {
                        // The far edges belong to the rectangle, so it spans 21 x 25 pixels and
                        // takes in a part of the item itself.
                        const bool inside = x >= 30 && x <= 50 && y >= 28 && y <= 52;
                        const PackedColor expected = inside ? whole.getPixel(x, y) : untouched.getPixel(x, y);
                        ASSERT_EQ(part.getPixel(x, y), expected)
                            << "rect from " << rect.left << ", " << lightCount << " lights, radius " << c.shadowRadius
                            << " at " << x << "," << y;
                        // Counts pixels inside that the whole picture's shadow changed; without
                        // more than 20 of them the comparison would say little about shadows.
                        shadowed += inside && expected != untouched.getPixel(x, y);
                    }
                EXPECT_GT(shadowed, 20) << "radius " << c.shadowRadius;
            }
}
