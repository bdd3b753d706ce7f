/*
 * Checks the lighting code from its derived values up to whole images. SxShading holds the lights,
 * SxMaterial describes the surface, prepareLights derives factors, directions and exposure from
 * them and the image size, and then shadePixel lights one pixel or illuminate a whole image.
 * Settings that feed prepareLights must therefore be in place before it runs. Several tests use
 * shadePixel, or illuminate on a single thread, as the reference for a more complex run. The later
 * tests cover texture relief and the lens functions that move sample points.
 */
#include "IlluminationBands.h"
#include "LensDisplace.h"
#include "PackedColor.h"
#include "PixelBlend.h"
#include "SeededRandom.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxMaterial.h"
#include "SxShading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
    // A shading without lights and with the given ambient light.
    SxShading ambientOnly(PackedColor ambient)
    {
        SxShading shading;
        // Run on the new shading as well, so that the tests hold whatever lights it was built
        // with.
        shading.removeAllLights();
        shading.ambientLight = ambient;
        return shading;
    }

    // Type 0 is a directional light and type 1 a spot. The shading takes ownership, and the
    // returned reference stays good when more lights are added because lights are held by pointer;
    // it must not outlive the shading.
    SxLight& addLight(SxShading& shading, int type, float azimuth, float elevation, PackedColor colour)
    {
        auto light = std::make_unique<SxLight>(azimuth, elevation, colour);
        light->lightType = type;
        shading.addLight(std::move(light));
        return *shading.lights.back();
    }

    // A material with nothing but the highlight of roughness 1.
    SxMaterial plainMaterial()
    {
        SxMaterial material;
        // Cleared so that a test gets a reflection only when it sets one itself.
        material.reflection = 0.0f;
        material.prepare(nullptr, false);
        return material;
    }

    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        return std::vector<uint8_t>(image.data, image.data + image.rowBytes() * static_cast<size_t>(image.height));
    }

    // Draws one number per byte and moves the caller's generator on, so what later fills receive
    // depends on the order of the calls.
    void fillRandom(SxImageRgbaBytes& image, SeededRandom& random)
    {
        for (size_t i = 0; i < image.rowBytes() * static_cast<size_t>(image.height); ++i)
            image.data[i] = static_cast<uint8_t>(random.nextFloat() * 255.0f);
    }

    // The normal of a flat surface, with no tilt in x or y.
    const SxVec3 facingViewer { 0.0f, 0.0f, 1.0f };
}

TEST(Illumination, PrepareLightsDerivesFactorsAndScales)
{
    // packColor takes alpha first, then red, green and blue.
    SxShading shading = ambientOnly(packColor(127, 255, 0, 51));
    shading.reliefScale = 2.0f;
    SxLight& directional = addLight(shading, 0, 0.0f, 0.0f, packColor(127, 255, 128, 0));
    SxLight& spot = addLight(shading, 1, 0.0f, 0.0f, packColor(127, 255, 128, 0));
    directional.lightStrength = 0.5f;
    spot.lightStrength = 0.5f;
    // Cleared on purpose: the check for x = 1 further down can then only pass if prepareLights
    // works the direction out from azimuth and elevation.
    directional.direction = {};

    shading.prepareLights(SxImageRgbaBytes(2048, 1000));

    // A directional light carries its strength / 0.75 on every byte; a spot
    // weakens only its alpha factor.
    const float expectedDirectional[4] = { 0.1660131f, 0.6666667f, 0.3346405f, 0.0f };
    const float expectedSpot[4] = { 0.1743137f, 1.0f, 0.5019608f, 0.0f };
    const float expectedAmbient[4] = { 0.4980392f, 0.4980392f, 0.0f, 0.0996078f };
    for (int i = 0; i < 4; ++i)
    {
        // The alpha factors come from 127 / 255 = 0.498: the directional light has 0.498 * 0.5 *
        // 0.5 / 0.75 = 0.166, the spot 0.498 * 0.35 = 0.1743. For the ambient light the colours
        // are multiplied by alpha, as in blue 51 / 255 * 0.498 = 0.0996, while alpha itself is
        // used once.
        EXPECT_NEAR(directional.colorFactors[i], expectedDirectional[i], 1e-6f) << i;
        EXPECT_NEAR(spot.colorFactors[i], expectedSpot[i], 1e-6f) << i;
        EXPECT_NEAR(shading.ambientFactors[i], expectedAmbient[i], 1e-6f) << i;
    }
    EXPECT_NEAR(directional.direction.x, 1.0f, 1e-6f);
    EXPECT_FLOAT_EQ(shading.imageScale, 2.0f);
    EXPECT_FLOAT_EQ(shading.normalDepth, 0.05f);
    EXPECT_EQ(shading.imageSize[0], 2048.0f);
    EXPECT_EQ(shading.imageSize[1], 1000.0f);
}

TEST(Illumination, ExposureBringsMidGreyBack)
{
    struct Case
    {
        const char* name;
        PackedColor ambient;
        int lightType; // -1: no light
        float expected;
    };
    // A grey of 64 under the default ambient light gives 64 * 127 / 255 = 31.9, cut to 31, so the
    // gain is 64 / 31. The default directional light adds another 31, which brings the gain close
    // to 1.
    const Case cases[] = {
        { "default ambient alone", packColor(127, 255, 255, 255), -1, 64.0f / 31.0f },
        { "default ambient and light", packColor(127, 255, 255, 255), 0, 64.0f / 62.0f },
        { "spots do not count", packColor(127, 255, 255, 255), 1, 64.0f / 31.0f },
        // Nothing lights the grey: the gain stays 1 instead of dividing by zero.
        { "no ambient, no light", packColor(0, 255, 255, 255), -1, 1.0f },
        { "no ambient, only a spot", packColor(0, 255, 255, 255), 1, 1.0f },
        { "black ambient", packColor(255, 0, 0, 0), -1, 1.0f },
    };
    for (const Case& c : cases)
    {
        SxShading shading = ambientOnly(c.ambient);
        if (c.lightType >= 0)
            addLight(shading, c.lightType, SxLight::defaultAzimuth, SxLight::defaultElevation, SxLight::defaultColor);
        shading.prepareLights(SxImageRgbaBytes(10, 10));
        EXPECT_FLOAT_EQ(shading.exposure, c.expected) << c.name;
        EXPECT_TRUE(std::isfinite(shading.exposure)) << c.name;
    }
}

TEST(Illumination, AmbientLightScalesEveryByte)
{
    // Flat relief, default ambient, no lights: colour = trunc(v * a * exposure)
    // and alpha = trunc(255 * (p0 * a0 * exposure + p0)), both held at 255.
    struct Case
    {
        PackedColor pixel;
        PackedColor expected;
    };
    // The factor is 127 / 255 * 64 / 31 = 1.028. So 200 becomes 205.6, cut to 205, and 250 passes
    // 255 and is held there. Alpha 100 becomes 100 + 102.8, cut to 202, while alpha 0 stays 0.
    const Case cases[] = {
        { packColor(255, 200, 100, 10), packColor(255, 205, 102, 10) },
        { packColor(100, 255, 0, 120), packColor(202, 255, 0, 123) },
        { packColor(0, 50, 250, 31), packColor(0, 51, 255, 31) },
    };
    SxShading shading = ambientOnly(SxLight::defaultColor);
    // Without this flag illuminate would keep each pixel's alpha, and the second case would come
    // out with 100 instead of 202.
    shading.illuminateAsTranslucent = true;
    const SxMaterial material = plainMaterial();
    SxImageRgbaBytes image(3, 1);
    for (int i = 0; i < 3; ++i)
        image.setPixel(cases[i].pixel, i, 0);
    const SxImageAlphaFloat flat(3, 1);
    shading.prepareLights(image);

    // Source and target are the same image, which is allowed here because each pixel depends on no
    // other pixel's colour. The null mask means full coverage, and the null rectangle the whole
    // image.
    shading.illuminate(image, image, nullptr, flat, material, 1.0f, nullptr);

    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(image.getPixel(i, 0), cases[i].expected) << i;
}

TEST(Illumination, MaskCoverageMixesTheShadedColourIn)
{
    struct Case
    {
        uint8_t coverage;
        float factor;
    };
    const Case cases[] = { { 255, 1.0f }, { 128, 1.0f }, { 128, 0.5f }, { 255, 0.25f }, { 0, 1.0f } };

    SxShading shading = ambientOnly(SxLight::defaultColor);
    addLight(shading, 0, 0.1f, 0.3f, SxLight::defaultColor);
    const SxMaterial material = plainMaterial();
    const PackedColor original = packColor(200, 40, 90, 160);
    SxImageRgbaBytes image(1, 1);
    image.fill(original);
    // The image stays at its first colour: the cases below work on their own targets, so one
    // preparation serves them all.
    shading.prepareLights(image);

    SxImageAlphaFloat heights(1, 1);
    heights.data[0] = 0.0f;
    // The fully shaded colour of the flat pixel.
    PackedColor shaded = original;
    // shadePixel writes its result back into the colour it is given and knows nothing of masks,
    // which makes it the value for full coverage.
    shading.shadePixel(&image, shaded, facingViewer, material, 1.0f, 0.0f, 0, 0);

    for (const Case& c : cases)
    {
        SxImageRgbaBytes target(1, 1);
        target.fill(original);
        SxImageAlphaByte mask(1, 1);
        mask.data[0] = c.coverage;
        shading.illuminate(target, target, &mask, heights, material, c.factor, nullptr);

        // Mask and factor multiply: coverage 128 with factor 0.5 mixes in 128 / 255 * 0.5 = 0.251
        // of the shaded colour.
        const float t = static_cast<float>(c.coverage) / 255.0f * c.factor;
        // The weighted sum is made in float and cut to a byte once. Cutting the two parts
        // separately could lose one more level.
        const auto mixed = [&](uint8_t from, uint8_t to)
        { return static_cast<uint8_t>(static_cast<float>(to) * t + static_cast<float>(from) * (1.0f - t)); };
        // Alpha is taken from the untouched pixel, since the shading is not set to light as
        // translucent.
        const PackedColor expected = packColor(alphaOf(original), mixed(redOf(original), redOf(shaded)),
                                               mixed(greenOf(original), greenOf(shaded)),
                                               mixed(blueOf(original), blueOf(shaded)));
        EXPECT_EQ(target.getPixel(0, 0), expected) << int(c.coverage) << " " << c.factor;
    }
    // If shading changed nothing, the cases above would pass whatever the mask did.
    EXPECT_NE(shaded, original);
}

TEST(Illumination, AlphaIsKeptUnlessLitAsTranslucent)
{
    struct Case
    {
        bool translucent;
        bool surface;
        uint8_t coverage;
        uint8_t expectedAlpha;
    };
    // The pixel's own alpha is 100 and that of the surface colour 200. The surface alpha takes
    // effect only with useSurfaceColor on. In the translucent case the result is 100 * (1 + 127 /
    // 255 * 64 / 31) = 202.8, cut to 202.
    const Case cases[] = {
        { false, false, 255, 100 },
        { false, false, 128, 100 },
        { false, true, 255, 200 },
        { false, true, 128, 100 }, // the surface alpha scaled by the mask: 200 * 128 / 255
        { true, false, 255, 202 },
    };
    const SxMaterial material = plainMaterial();
    const SxImageAlphaFloat flat(1, 1);
    for (const Case& c : cases)
    {
        SxShading shading = ambientOnly(SxLight::defaultColor);
        shading.illuminateAsTranslucent = c.translucent;
        shading.useSurfaceColor = c.surface;
        shading.surfaceColor = packColor(200, 10, 20, 30);
        SxImageRgbaBytes image(1, 1);
        image.fill(packColor(100, 50, 60, 70));
        SxImageAlphaByte mask(1, 1);
        mask.data[0] = c.coverage;
        shading.prepareLights(image);
        shading.illuminate(image, image, &mask, flat, material, 1.0f, nullptr);
        EXPECT_EQ(alphaOf(image.getPixel(0, 0)), c.expectedAlpha)
            << c.translucent << " " << c.surface << " " << int(c.coverage);
    }
}

TEST(Illumination, SpotFallsOffOverItsFeatherDistance)
{
    // 1000 x 800, feather 0.375: full strength to 187.5 px from the centre,
    // a smooth step down to nothing at 375 px.
    struct Case
    {
        int x;
        int y;
        uint8_t expectedRed;
    };
    // With t = (375 - distance) / 187.5 the step is t * t * (3 - 2 * t). At x = 700 the distance
    // is 200, t is 0.933 and the step 0.987, so red is 251. At 781 t is just over one half and
    // gives 128. The point (500, 776) lies 376 px away: the larger side sets the radius for both
    // directions.
    const Case cases[] = {
        { 500, 400, 255 }, { 687, 400, 255 }, { 500, 587, 255 }, { 700, 400, 251 },
        { 781, 400, 128 }, { 875, 400, 0 },   { 500, 776, 0 },   { 0, 0, 0 },
    };
    SxShading shading = ambientOnly(packColor(0, 255, 255, 255));
    // Elevation 1 puts the spot in the middle of the image.
    SxLight& spot = addLight(shading, 1, 0.3f, 1.0f, packColor(255, 255, 255, 255));
    // Counted in parts of the larger image side: 0.375 * 1000 = 375 px.
    spot.featherDistance = 0.375f;
    const SxMaterial material = plainMaterial();
    shading.prepareLights(SxImageRgbaBytes(1000, 800));
    // The expected bytes hold only for gain 1. The ambient light has alpha 0 and spots do not
    // count toward the exposure, so nothing scales them.
    ASSERT_EQ(shading.exposure, 1.0f);

    for (const Case& c : cases)
    {
        // The pixel starts black, so the red read back is what the spot has added.
        PackedColor pixel = packColor(255, 0, 0, 0);
        shading.shadePixel(nullptr, pixel, facingViewer, material, 1.0f, 0.0f, c.x, c.y);
        EXPECT_EQ(redOf(pixel), c.expectedRed) << c.x << "," << c.y;
    }

    // At azimuth 0 and elevation 0 the spot sits on the right edge, halfway down.
    spot.azimuth = 0.0f;
    spot.elevation = 0.0f;
    // Moving the spot has no effect until the lights are prepared again, because its position is
    // derived there.
    shading.prepareLights(SxImageRgbaBytes(1000, 800));
    // The point (999, 400) is next to the new centre, while (600, 400) is 400 px away and beyond
    // the radius of 375.
    for (const Case& c : { Case { 999, 400, 255 }, Case { 600, 400, 0 } })
    {
        PackedColor pixel = packColor(255, 0, 0, 0);
        shading.shadePixel(nullptr, pixel, facingViewer, material, 1.0f, 0.0f, c.x, c.y);
        EXPECT_EQ(redOf(pixel), c.expectedRed) << c.x << "," << c.y;
    }
}

TEST(Illumination, NormalsComeFromNeighbouringHeights)
{
    // Heights rise by 5 per column and 3 per row. Inside, the differences span
    // two pixels; at the borders the missing neighbour is the pixel itself.
    const int width = 8, height = 5;
    SxImageAlphaFloat heights(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            heights.getRow(y)[x] = 5.0f * static_cast<float>(x) + 3.0f * static_cast<float>(y);

    SxShading shading = ambientOnly(SxLight::defaultColor);
    addLight(shading, 0, 0.1f, 0.4f, packColor(200, 255, 230, 210));
    const SxMaterial material = plainMaterial();
    SxImageRgbaBytes source(width, height);
    source.fill(packColor(255, 120, 130, 140));
    SxImageRgbaBytes lit(source);
    shading.prepareLights(source);
    shading.illuminate(source, lit, nullptr, heights, material, 1.0f, nullptr);

    // The z part of the normal before scaling to length 1; illuminate has to use the same half of
    // normalDepth for the bytes to agree.
    const float depth = shading.normalDepth * 0.5f;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // The differences are previous minus next, so heights that rise to the right tilt the
            // normal to the left. A border column sees one step of 5, an inner one two steps.
            const float gx = (x == 0 || x == width - 1) ? -5.0f : -10.0f;
            const float gy = (y == 0 || y == height - 1) ? -3.0f : -6.0f;
            const float length = std::sqrt(gx * gx + gy * gy + depth * depth);
            const SxVec3 normal { gx / length, gy / length, depth / length };
            PackedColor expected = source.getPixel(x, y);
            // The normal is given by hand, so this checks how illuminate gets its normals and
            // takes the lighting itself from shadePixel.
            shading.shadePixel(&source, expected, normal, material, 1.0f, heights.getRow(y)[x], x, y);
            // Alpha sits in the lowest byte. shadePixel may change it, but illuminate keeps the
            // source's 255 here, so it is put back before comparing.
            expected = (expected & ~PackedColor(0xFF)) | 255;
            EXPECT_EQ(lit.getPixel(x, y), expected) << x << "," << y;
        }
}

TEST(Illumination, RowsAreSharedByProcessorCount)
{
    struct Case
    {
        int height;
        int processors;
        std::vector<IlluminationBand> expected;
    };
    // There are at most four bands, and three processors also get four. The share is height /
    // bands: the first band takes the share, the middle ones a row less and the last one the rest.
    // So 100 / 4 = 25 gives 25, 24, 24 and 27 rows, and 10 / 4 = 2 gives 2, 1, 1 and 6.
    const Case cases[] = {
        { 5, 2, { { 0, 1 }, { 2, 4 } } },
        { 10, 4, { { 0, 1 }, { 2, 2 }, { 3, 3 }, { 4, 9 } } },
        { 10, 3, { { 0, 1 }, { 2, 2 }, { 3, 3 }, { 4, 9 } } },
        { 100, 8, { { 0, 24 }, { 25, 48 }, { 49, 72 }, { 73, 99 } } },
        { 7, 1, { { 0, 6 } } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(splitIlluminationRows(c.height, c.processors), c.expected) << c.height << " " << c.processors;

    // Whatever the counts, every row belongs to exactly one band.
    for (int height = 0; height <= 40; ++height)
        for (int processors = 0; processors <= 6; ++processors)
        {
            // Counts the bands that hold each row: 0 would mean a gap, 2 an overlap that lets two
            // threads write the same row.
            std::vector<int> owners(static_cast<size_t>(height), 0);
            for (const IlluminationBand& band : splitIlluminationRows(height, processors))
            {
                // Checked before the loop below uses the numbers as indices. With a height of 0 no
                // band may hold a row.
                ASSERT_GE(band.firstRow, 0);
                ASSERT_LT(band.lastRow, height);
                // lastRow belongs to the band.
                for (int row = band.firstRow; row <= band.lastRow; ++row)
                    ++owners[static_cast<size_t>(row)];
            }
            for (int row = 0; row < height; ++row)
                EXPECT_EQ(owners[static_cast<size_t>(row)], 1) << height << " " << processors << " " << row;
        }
}

TEST(Illumination, OutputDoesNotDependOnTheThreads)
{
    const int width = 97, height = 61;
    SeededRandom random(7);
    SxImageRgbaBytes source(width, height);
    fillRandom(source, random);
    SxImageRgbaBytes reflectionImage(40, 30);
    fillRandom(reflectionImage, random);
    SxImageAlphaByte texture(23, 17);
    for (int i = 0; i < texture.width * texture.height; ++i)
        texture.data[i] = static_cast<uint8_t>(random.nextFloat() * 255.0f);
    SxImageAlphaByte mask(width, height);
    SxImageAlphaFloat heights(width, height);
    for (int i = 0; i < width * height; ++i)
    {
        // About 45 draws in 300 give a coverage of 0, so fully masked pixels lie among partly
        // covered ones.
        mask.data[i] = static_cast<uint8_t>(random.nextFloat() * 300.0f > 255.0f ? 0 : random.nextFloat() * 255.0f);
        heights.data[i] = random.nextFloat() * 4.0f;
    }

    SxShading shading = ambientOnly(SxLight::defaultColor);
    shading.caustic = 0.5f;
    addLight(shading, 0, -0.375f, 0.5f, SxLight::defaultColor);
    addLight(shading, 0, 0.2f, 0.2f, packColor(90, 255, 200, 100));
    addLight(shading, 1, 0.6f, 0.5f, packColor(150, 100, 255, 100));
    SxMaterial material = plainMaterial();
    // plainMaterial() prepared it without heights; here it is prepared again with the heights that
    // the lighting uses.
    material.prepare(&heights, false);
    material.refraction = 0.5f;
    material.reflection = 0.3f;
    material.reflectionImage = &reflectionImage;
    material.sheen = 0.2f;
    material.sheenImage = &reflectionImage;
    material.texture = &texture;
    material.textureWarp = 0.1f;
    material.tileTexture = true;
    shading.prepareLights(source);

    // The target starts as a copy of the source, because pixels with coverage 0 must still show
    // the source colours in the comparison.
    SxImageRgbaBytes reference(source);
    SxBounds whole(0.0f, 0.0f, 1e6f, 1e6f);
    shading.illuminate(source, reference, &mask, heights, material, 0.8f, &whole);
    // The box is cut to the image and written back: its right and bottom edges name the last
    // column and row, not one past them.
    EXPECT_EQ(whole, SxBounds(0.0f, 0.0f, width - 1.0f, height - 1.0f));
    // Without this the comparisons below would also pass if no lighting took place.
    EXPECT_NE(bytesOf(reference), bytesOf(source));

    // 16 is more than the bands that are ever made, and 1 is the plain run on a single thread.
    for (int processors : { 1, 2, 3, 4, 16 })
    {
        SxImageRgbaBytes lit(source);
        shading.illuminate(source, lit, &mask, heights, material, 0.8f, nullptr, processors);
        EXPECT_EQ(bytesOf(lit), bytesOf(reference)) << processors;
    }

    // In place, without refraction.
    material.refraction = 0.0f;
    SxImageRgbaBytes single(source);
    shading.illuminate(single, single, &mask, heights, material, 1.0f, nullptr, 1);
    for (int processors : { 2, 4 })
    {
        SxImageRgbaBytes lit(source);
        shading.illuminate(lit, lit, &mask, heights, material, 1.0f, nullptr, processors);
        EXPECT_EQ(bytesOf(lit), bytesOf(single)) << processors;
    }
}

TEST(Illumination, RectangleLimitsTheWork)
{
    const int width = 20, height = 10;
    SxShading shading = ambientOnly(SxLight::defaultColor);
    const SxMaterial material = plainMaterial();
    SxImageRgbaBytes image(width, height);
    image.fill(packColor(255, 100, 100, 100));
    const SxImageAlphaFloat flat(width, height);
    shading.prepareLights(image);

    SxBounds rect(-5.0f, 2.0f, 500.0f, 4.7f);
    shading.illuminate(image, image, nullptr, flat, material, 1.0f, &rect);

    // The sides outside the image are moved to its edges, -5 to 0 and 500 to 19, while 2 and 4.7,
    // which lie inside, are left alone.
    EXPECT_EQ(rect, SxBounds(0.0f, 2.0f, 19.0f, 4.7f));
    // The bottom edge 4.7 still includes row 4. Lit pixels change from 100 to 102.8, cut to 102,
    // so a touched row can be told from an untouched one.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            EXPECT_EQ(redOf(image.getPixel(x, y)), (y >= 2 && y <= 4) ? 102 : 100) << x << "," << y;
}

TEST(Illumination, MismatchedSizesDrawNothing)
{
    SxShading shading = ambientOnly(SxLight::defaultColor);
    const SxMaterial material = plainMaterial();
    SxImageRgbaBytes image(8, 8);
    image.fill(packColor(255, 100, 100, 100));
    const auto before = bytesOf(image);
    shading.prepareLights(image);

    const SxImageAlphaFloat smallHeights(8, 7);
    const SxImageAlphaFloat heights(8, 8);
    const SxImageAlphaByte smallMask(7, 8);
    SxImageRgbaBytes otherSize(8, 9);
    // One size is wrong in each call: the heights, then the mask, then the source. All three must
    // match the target, since they are read at the same pixel positions. A single drawn pixel
    // would show, as 100 would turn into 102.
    shading.illuminate(image, image, nullptr, smallHeights, material, 1.0f, nullptr);
    shading.illuminate(image, image, &smallMask, heights, material, 1.0f, nullptr);
    shading.illuminate(otherSize, image, nullptr, heights, material, 1.0f, nullptr);
    EXPECT_EQ(bytesOf(image), before);
}

TEST(Illumination, TextureReliefFollowsTheMapping)
{
    // A texture whose value is 16 times its column.
    SxImageAlphaByte ramp(16, 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 16; ++x)
            ramp.getRow(y)[x] = static_cast<uint8_t>(16 * x);

    struct Case
    {
        const char* name;
        bool tiled;
        bool reduced;
        float x;
        float expectedSample;
    };
    const Case cases[] = {
        { "stretched", false, false, 32.0f, 128.0f }, // 16 / 64 * 32 = column 8
        { "stretched, reduced", false, true, 32.0f, 128.0f },
        { "tiled", true, false, 3.0f, 96.0f },      // (3 + 0) / 0.5 / 1 = column 6
        { "tiled, wrapped", true, false, 9.0f, 32.0f }, // 18 mod 16 = column 2
    };
    for (const Case& c : cases)
    {
        SxMaterial material = plainMaterial();
        material.texture = &ramp;
        material.tileTexture = c.tiled;
        material.reducedTextureRelief = c.reduced;
        material.textureDepth = 0.3f;
        const float k = c.reduced ? 1.0f : 1.35f;
        // The sample is scaled by fixed factors and the depth: 1.35 * 0.03 * 128 * 0.3 * 0.1 =
        // 0.1555 for the stretched case and 0.1152 when reduced.
        EXPECT_NEAR(material.textureHeight(c.x, 0.0f, 64.0f, 8.0f), k * 0.03f * c.expectedSample * 0.3f * 0.1f, 1e-6f)
            << c.name;
    }

    SxMaterial bare = plainMaterial();
    // Compared exactly: without a texture the relief must be 0, so that heights pass through
    // unchanged.
    EXPECT_EQ(bare.textureHeight(3.0f, 4.0f, 64.0f, 8.0f), 0.0f);
    // A zero texture scale must not reach the sampler as NaN.
    SxMaterial degenerate = plainMaterial();
    degenerate.texture = &ramp;
    degenerate.tileTexture = true;
    degenerate.textureScale = 0.0f;
    EXPECT_TRUE(std::isfinite(degenerate.textureHeight(0.0f, 0.0f, 64.0f, 8.0f)));
}

TEST(Illumination, SurfaceRefractionReflectionAndSheenChangeTheSurfaceBeforeTheLights)
{
    // Each step only changes the colour that the lights then shade, so the
    // pixel must come out as the plain material shades the surface the step
    // made by its own rule.
    SxImageRgbaBytes image(10, 10);
    // Red tells the column and green the row, so a pixel taken from the wrong place shows in the
    // result.
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            image.setPixel(packColor(255, static_cast<uint8_t>(20 * x), static_cast<uint8_t>(25 * y), 90), x, y);
    // Two exceptions that the refraction cases aim at: a half-transparent pixel, which must be
    // blended, and a transparent one, which must leave the surface alone.
    image.setPixel(packColor(128, 250, 5, 40), 3, 4);
    image.setPixel(packColor(0, 250, 250, 250), 6, 6);
    SxImageRgbaBytes environment(20, 20);
    // Another pattern, with green falling from row to row, so that a colour taken from this image
    // is not mistaken for one from the picture.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            environment.setPixel(packColor(99, static_cast<uint8_t>(12 * x), static_cast<uint8_t>(255 - 10 * y),
                                           static_cast<uint8_t>(6 * (x + y))),
                                 x, y);

    const PackedColor surface = packColor(128, 250, 10, 60);
    const PackedColor start = packColor(200, 40, 90, 160);
    // Lays one colour over another with the given coverage, going through raw bytes because the
    // blend functions work on those.
    const auto over = [](PackedColor under, PackedColor top, int coverage)
    {
        uint8_t bytes[4];
        uint8_t topBytes[4];
        storePixel(bytes, under);
        storePixel(topBytes, top);
        PixelBlend::blendPixelOver(bytes, topBytes, coverage);
        return loadPixel(bytes);
    };
    // Tints a pixel with a colour; used for what is seen through a coloured surface by refraction.
    const auto colourOver = [](PackedColor under, PackedColor top)
    {
        uint8_t bytes[4];
        storePixel(bytes, under);
        PixelBlend::blendColourOverPixel(bytes, top);
        return loadPixel(bytes);
    };
    // Red, green and blue become min(255, trunc(p * (1 - k) + s * k)); alpha stays.
    const auto mix = [](PackedColor p, PackedColor s, float k)
    {
        const auto byte = [k](uint8_t a, uint8_t b)
        {
            const float mixed = static_cast<float>(a) * (1.0f - k) + static_cast<float>(b) * k;
            return static_cast<uint8_t>(std::min(255.0f, mixed));
        };
        return packColor(alphaOf(p), byte(redOf(p), redOf(s)), byte(greenOf(p), greenOf(s)),
                         byte(blueOf(p), blueOf(s)));
    };
    const auto env = [&environment](int x, int y) { return environment.getPixel(x, y); };
    // The coverage 128 is the surface colour's own alpha.
    const PackedColor surfaced = over(start, surface, 128);

    struct Case
    {
        const char* name;
        int x, y;
        SxVec3 normal;
        float height;
        bool useSurface;
        PackedColor surfaceColour;
        float refraction;
        // False passes a null image. Refraction and reflection then leave the surface as it is,
        // while sheen still works from its own image.
        bool imageGiven;
        float reflection;
        float sheen;
        // The colour before the lights, not the final pixel: the loop shades it with the plain
        // material to get the value to compare.
        PackedColor expectedSurface;
    };
    // These normals are not of length 1. Their components give moves by whole pixels, such as 4 *
    // 0.5 = 2, so the expected colours can be read straight from the images.
    const SxVec3 right { 0.5f, 0.0f, 0.8f };
    const SxVec3 upLeft { -0.5f, -0.25f, 0.8f };
    const SxVec3 rightUp { 0.5f, -0.25f, 0.8f };
    const SxVec3 downRight { 0.5f, 0.5f, 0.8f };
    const SxVec3 steepRight { 1.0f, 0.0f, 0.1f };
    const SxVec3 upLeftSteep { -1.0f, -1.0f, 0.8f };
    // A negative component covers part of the way to 0 instead of the far edge: for upLeft at
    // environment point (4, 8), x is 4 - 0.5 * 4 = 2 and y is 8 - 0.25 * 8 = 6. Results past an
    // edge are held there: steepRight at x 18 reaches 20 and reads column 19.
    const Case cases[] = {
        { "surface colour", 5, 3, right, 0.0f, true, surface, 0.0f, true, 0.0f, 0.0f, surfaced },
        { "transparent surface colour", 5, 3, right, 0.0f, true, packColor(0, 250, 10, 60), 0.0f, true, 0.0f, 0.0f,
          start },
        // x - h * n.x * refraction = 5 - 4 * 0.5 = 3, y - 4 * -0.25 = 4: a half-transparent pixel.
        { "refraction", 5, 3, rightUp, 4.0f, false, surface, 1.0f, true, 0.0f, 0.0f,
          over(start, image.getPixel(3, 4), 128) },
        { "refraction of an opaque pixel", 4, 3, right, 4.0f, false, surface, 1.0f, true, 0.0f, 0.0f,
          image.getPixel(2, 3) },
        { "refraction held inside the image", 1, 0, downRight, 4.0f, false, surface, 1.0f, true, 0.0f, 0.0f,
          image.getPixel(0, 0) },
        { "refraction of a transparent pixel", 8, 6, right, 4.0f, false, surface, 1.0f, true, 0.0f, 0.0f, start },
        { "refraction without an image", 5, 3, rightUp, 4.0f, false, surface, 1.0f, false, 0.0f, 0.0f, start },
        { "refraction through the surface colour", 5, 3, rightUp, 4.0f, true, surface, 1.0f, true, 0.0f, 0.0f,
          over(surfaced, colourOver(image.getPixel(3, 4), surface),
               alphaOf(colourOver(image.getPixel(3, 4), surface))) },
        // The environment is stretched over the image (x 2 -> 4, y 4 -> 8) and
        // looked up toward the far side of the normal: 4 + 0.5 * (20 - 4) = 12.
        { "reflection", 2, 4, right, 0.0f, false, surface, 0.0f, true, 0.5f, 0.0f, mix(start, env(12, 8), 0.5f) },
        { "reflection toward the near side", 2, 4, upLeft, 0.0f, false, surface, 0.0f, true, 0.25f, 0.0f,
          mix(start, env(2, 6), 0.25f) },
        { "reflection held inside the environment", 9, 4, steepRight, 0.0f, false, surface, 0.0f, true, 0.5f, 0.0f,
          mix(start, env(19, 8), 0.5f) },
        { "reflection without an image", 2, 4, right, 0.0f, false, surface, 0.0f, false, 0.5f, 0.0f, start },
        // Sheen reads the environment at the pixel's own position moved a
        // quarter of the way: 4 + 0.5 * 0.25 * (20 - 4) = 6.
        { "sheen", 4, 8, right, 0.0f, false, surface, 0.0f, true, 0.0f, 0.5f, mix(start, env(6, 8), 0.5f) },
        { "sheen toward the near side", 4, 8, upLeftSteep, 0.0f, false, surface, 0.0f, false, 0.0f, 0.75f,
          mix(start, env(3, 6), 0.75f) },
        { "reflection, then sheen", 4, 8, right, 0.0f, false, surface, 0.0f, true, 0.5f, 0.5f,
          mix(mix(start, env(14, 16), 0.5f), env(6, 8), 0.5f) },
    };

    SxShading shading = ambientOnly(SxLight::defaultColor);
    addLight(shading, 0, 0.1f, 0.3f, packColor(200, 255, 230, 210));
    shading.prepareLights(image);
    // Copied before the loop sets a surface colour, so this shading keeps to the plain lights
    // throughout.
    SxShading plainShading = shading;
    plainShading.prepareLights(image);
    const SxMaterial plain = plainMaterial();
    for (const Case& c : cases)
    {
        shading.useSurfaceColor = c.useSurface;
        shading.surfaceColor = c.surfaceColour;
        SxMaterial material = plainMaterial();
        material.refraction = c.refraction;
        material.reflection = c.reflection;
        // Both images are set in every case, so a strength of 0 alone has to switch the step off.
        material.reflectionImage = &environment;
        material.sheen = c.sheen;
        material.sheenImage = &environment;

        PackedColor shaded = start;
        shading.shadePixel(c.imageGiven ? &image : nullptr, shaded, c.normal, material, 1.0f, c.height, c.x, c.y);
        PackedColor expected = c.expectedSurface;
        // Same normal, height and position as above. The light falls equally on both, and a
        // difference can only come from the surface steps.
        plainShading.shadePixel(&image, expected, c.normal, plain, 1.0f, c.height, c.x, c.y);
        EXPECT_EQ(shaded, expected) << c.name;
    }
    // The steps do change what is shaded.
    EXPECT_NE(surfaced, start);
    // If a step gave back its input, the cases would compare plain shading with itself.
    EXPECT_NE(mix(start, env(12, 8), 0.5f), start);
}

TEST(Illumination, CausticLightsTheMirroredSideOfADirectionalLight)
{
    // A red light of strength 0.75 (factors 0.75, 1, 0, 0) on black; no ambient,
    // no highlight, gain 1. Diffuse light cannot brighten black, so any colour
    // comes from the caustic's own highlight, added to all four bytes alike.
    struct Case
    {
        // Shown when a case fails.
        const char* name;
        float azimuth, elevation;
        SxVec3 normal;
        float caustic;
        uint8_t expectedGrey;
    };
    // Half the square root of 2, so the normal built from it has length 1 and points 45 degrees
    // below the surface plane.
    const float h = std::sqrt(0.5f);
    const Case cases[] = {
        { "no caustic", 0.0f, 1.0f, { 0.0f, 0.0f, 1.0f }, 0.0f, 0 },
        // e = 1: q = 0.16 + 0.84 - 0.024; 0.976^5.503717 * 2.346 * 0.44 * (0.75 * 0.6667) * 255 = 115.1
        { "light straight above", 0.0f, 1.0f, { 0.0f, 0.0f, 1.0f }, 1.0f, 115 },
        // The light from below (+y) at 45 degrees: the caustic mirrors its y, so
        // a surface facing up (-y), which the light itself does not reach, takes it.
        { "mirrored side", 0.25f, 0.5f, { 0.0f, -1.0f, 0.0f }, 1.0f, 19 },
        { "side the light faces", 0.25f, 0.5f, { 0.0f, 1.0f, 0.0f }, 1.0f, 0 },
        { "facing away", 0.0f, 1.0f, { 0.0f, h, -h }, 1.0f, 0 },
    };
    for (const Case& c : cases)
    {
        SxShading shading = ambientOnly(packColor(0, 0, 0, 0));
        shading.caustic = c.caustic;
        SxLight& light = addLight(shading, 0, c.azimuth, c.elevation, packColor(255, 255, 0, 0));
        light.lightStrength = 0.75f;
        shading.prepareLights(SxImageRgbaBytes(8, 8));
        // prepareLights computes the exposure itself, so the fixed gain has to be set after it.
        shading.exposure = 1.0f;
        SxMaterial material = plainMaterial();
        // The light's ordinary highlight would also brighten black; with it off, what remains is
        // the caustic's.
        material.specularStrength = 0.0f;

        PackedColor pixel = packColor(255, 0, 0, 0);
        shading.shadePixel(nullptr, pixel, c.normal, material, 1.0f, 0.0f, 3, 3);
        EXPECT_EQ(pixel, packColor(255, c.expectedGrey, c.expectedGrey, c.expectedGrey)) << c.name;
    }

    // A spot has no caustic.
    SxShading shading = ambientOnly(packColor(0, 0, 0, 0));
    shading.caustic = 1.0f;
    // With a feather distance of 0 the spot's own light does not reach pixel (3, 3) either, so any
    // colour there would have to come from a caustic.
    addLight(shading, 1, 0.0f, 1.0f, packColor(255, 255, 0, 0)).featherDistance = 0.0f;
    shading.prepareLights(SxImageRgbaBytes(8, 8));
    PackedColor pixel = packColor(255, 0, 0, 0);
    shading.shadePixel(nullptr, pixel, { 0.0f, 0.0f, 1.0f }, plainMaterial(), 1.0f, 0.0f, 3, 3);
    EXPECT_EQ(pixel, packColor(255, 0, 0, 0));
}

TEST(Illumination, TextureReliefIsTakenWhereTheLensMovesIt)
{
    // A texture that brightens to the right, a lens map high in the middle.
    SxImageAlphaByte ramp(16, 8);
    // The largest value is 15 * 15 + 3 * 7 = 246, so the ramp fits in a byte without wrapping.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x)
            ramp.getRow(y)[x] = static_cast<uint8_t>(15 * x + 3 * y);
    const int width = 24, height = 12;
    SxImageAlphaFloat lens(width, height);
    SxImageAlphaFloat heights(width, height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
        {
            // Rises from 0 at column 0 to 1 at column 12, and falls again: column 3 has 0.25. The
            // lens strength therefore differs from pixel to pixel.
            lens.getRow(y)[x] = 1.0f - std::abs(static_cast<float>(x) - 12.0f) / 12.0f;
            // Steps with periods 5 and 3, so the normals vary even without the texture.
            heights.getRow(y)[x] = 0.3f * static_cast<float>(x % 5) + 0.2f * static_cast<float>(y % 3);
        }

    SxMaterial textured = plainMaterial();
    textured.texture = &ramp;
    textured.textureDepth = 2.0f;
    // The lens is read from the material's heightMap, which is a different image from the heights
    // that illuminate gets below.
    textured.heightMap = &lens;
    SxMaterial warped = textured;
    warped.textureWarp = 0.5f;

    // The relief at a point is the plain relief at the point the lens moves it to.
    for (const juce::Point<float> p :
         { juce::Point<float> { 3.0f, 2.0f }, juce::Point<float> { 17.0f, 9.0f }, juce::Point<float> { 12.0f, 6.0f } })
    {
        // A sample taken at the moved point must equal the warped sample exactly, so both paths
        // have to use the same lens formula and strength.
        const juce::Point<float> moved = lensDisplace(p.x, p.y, lens, 0.5f);
        EXPECT_EQ(warped.textureHeight(p.x, p.y, width, height),
                  textured.textureHeight(moved.x, moved.y, width, height))
            << p.x << "," << p.y;
    }
    // Makes sure that the warp moves the sample at this point; otherwise the equal values above
    // would prove little.
    EXPECT_NE(warped.textureHeight(3.0f, 2.0f, width, height), textured.textureHeight(3.0f, 2.0f, width, height));
    SxMaterial noMap = warped;
    noMap.heightMap = nullptr;
    // Without a map there is no lens, and textureWarp has no effect.
    EXPECT_EQ(noMap.textureHeight(3.0f, 2.0f, width, height), textured.textureHeight(3.0f, 2.0f, width, height));

    // Lighting subtracts that relief from every height before the normals are taken.
    SxShading shading = ambientOnly(SxLight::defaultColor);
    addLight(shading, 0, 0.1f, 0.3f, packColor(200, 255, 230, 210));
    SxImageRgbaBytes source(width, height);
    source.fill(packColor(255, 120, 130, 140));
    shading.prepareLights(source);
    for (const SxMaterial* material : { &textured, &warped })
    {
        SxImageAlphaFloat dented(width, height);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                dented.getRow(y)[x] =
                    heights.getRow(y)[x] -
                    material->textureHeight(static_cast<float>(x), static_cast<float>(y), width, height);
        SxImageRgbaBytes lit(source);
        shading.illuminate(source, lit, nullptr, heights, *material, 1.0f, nullptr, 1);
        SxImageRgbaBytes expected(source);
        // The plain material has no texture, so the relief is in the heights alone and is not
        // subtracted twice.
        shading.illuminate(source, expected, nullptr, dented, plainMaterial(), 1.0f, nullptr, 1);
        EXPECT_EQ(bytesOf(lit), bytesOf(expected)) << (material == &warped ? "warped" : "plain");
    }
}

// Each coordinate moves by map value * (distance from the centre / half the size) * 2.75 *
// strength. A positive strength moves the point toward the centre and a negative one away from it;
// the result is then held inside the map.
TEST(Illumination, LensDisplacementPushesAwayFromTheCentre)
{
    SxImageAlphaFloat map(100, 50);
    for (int i = 0; i < 100 * 50; ++i)
        map.data[i] = 1.0f;

    struct Case
    {
        float x, y, strength;
        float expectedX, expectedY;
    };
    // For the fourth case the distance is -40 and half the width 50, so x becomes 10 + 0.8 * 2.75
    // = 12.2. In the fifth x would reach 99 + 0.98 * 2.75 = 101.7 and is held at 99.
    const Case cases[] = {
        { 50.0f, 25.0f, 1.0f, 50.0f, 25.0f },     // the centre stays
        { 60.0f, 30.0f, 0.0f, 60.0f, 30.0f },     // no strength
        { 60.0f, 30.0f, 0.1f, 59.945f, 29.945f }, // x - 1 * (10 / 50) * 2.75 * 0.1
        { 10.0f, 25.0f, 1.0f, 12.2f, 25.0f },     // pulled toward the centre on the left
        { 99.0f, 49.0f, -1.0f, 99.0f, 49.0f },    // pushed out, held at the last pixel
        { 1.0f, 0.0f, -1.0f, 0.0f, 0.0f },        // pushed out, held at 0
    };
    for (const Case& c : cases)
    {
        const juce::Point<float> p = lensDisplace(c.x, c.y, map, c.strength);
        EXPECT_NEAR(p.x, c.expectedX, 1e-4f) << c.x << "," << c.y << " " << c.strength;
        EXPECT_NEAR(p.y, c.expectedY, 1e-4f) << c.x << "," << c.y << " " << c.strength;
    }
}

TEST(Illumination, LensDisplacementAroundAGivenCentre)
{
    SxImageAlphaFloat map(100, 50);
    for (int i = 0; i < 100 * 50; ++i)
        map.data[i] = 1.0f;
    // The index is row 10 times the width of 100, plus column 30.
    map.data[10 * 100 + 30] = 2.0f; // read for any point in the pixel (30, 10)

    struct Case
    {
        float x, y, strength;
        juce::Point<float> centre;
        float expectedX, expectedY;
    };
    // Half the map size divides the distance wherever the centre lies. For (30.7, 10.2) the point
    // is cut to pixel (30, 10), whose value 2 gives 30.7 - 2 * (10.7 / 50) * 2.75 = 29.523.
    const Case cases[] = {
        { 20.0f, 10.0f, 1.0f, { 20.0f, 10.0f }, 20.0f, 10.0f },     // the centre stays
        { 40.0f, 10.0f, 1.0f, { 20.0f, 10.0f }, 38.9f, 10.0f },     // 40 - 1 * (20 / 50) * 2.75: half the width divides
        { 20.0f, 35.0f, 0.1f, { 20.0f, 10.0f }, 20.0f, 34.725f },   // 35 - 1 * (25 / 25) * 2.75 * 0.1
        { 30.7f, 10.2f, 1.0f, { 20.0f, 10.0f }, 29.523f, 10.156f }, // value 2 under the point
        { 95.0f, 46.0f, -1.0f, { 0.0f, 0.0f }, 99.0f, 49.0f },      // pushed out, held at the last pixel
        { 1.0f, 1.0f, -1.0f, { 60.0f, 30.0f }, 0.0f, 0.0f },        // pushed out, held at 0
    };
    for (const Case& c : cases)
    {
        const juce::Point<float> p = lensDisplaceAround(c.x, c.y, map, c.strength, c.centre);
        EXPECT_NEAR(p.x, c.expectedX, 1e-4f) << c.x << "," << c.y << " about " << c.centre.x << "," << c.centre.y;
        EXPECT_NEAR(p.y, c.expectedY, 1e-4f) << c.x << "," << c.y << " about " << c.centre.x << "," << c.centre.y;
    }

    // About the map's own centre it is the plain lens.
    for (const juce::Point<float> point : { juce::Point<float>(3.5f, 7.25f), { 77.0f, 41.0f }, { 30.5f, 10.5f } })
        EXPECT_EQ(lensDisplaceAround(point.x, point.y, map, 0.4f, { 50.0f, 25.0f }),
                  lensDisplace(point.x, point.y, map, 0.4f));

    const SxImageAlphaFloat empty;
    // An empty map has no size to divide by or to hold the point in, so the point comes back
    // unchanged, even with a negative coordinate.
    EXPECT_EQ(lensDisplaceAround(12.5f, -3.0f, empty, 1.0f, { 0.0f, 0.0f }), juce::Point<float>(12.5f, -3.0f));
}

TEST(Illumination, RefractedImageSamplesThroughTheLens)
{
    // Red rises 4 per column and green 30 per row, so a sample's position shows in its colour.
    SxImageRgbaBytes src(64, 8);
    // The highest bytes are 4 * 63 = 252 and 30 * 7 = 210, so neither ramp wraps.
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 64; ++x)
            src.setPixel(packColor(255, static_cast<uint8_t>(4 * x), static_cast<uint8_t>(30 * y), 9), x, y);
    SxImageAlphaFloat map(64, 8);
    for (int i = 0; i < 64 * 8; ++i)
        map.data[i] = 1.0f;
    SxMaterial material;
    material.textureWarp = 16.0f; // strength 64 / 1024 * 16 = 1

    SxImageRgbaBytes dst(64, 8);
    // The rectangle includes its right and bottom edges, so 63 and 7 cover the whole image.
    refractImage(src, dst, map, material, { 32.0f, 4.0f }, SxBounds(0.0f, 0.0f, 63.0f, 7.0f));
    struct Case
    {
        int x, y;
        float sampledX, sampledY;
    };
    const Case cases[] = {
        { 32, 4, 32.0f, 4.0f },     // the centre sees itself
        { 48, 4, 46.625f, 4.0f },   // 48 - (16 / 32) * 2.75
        { 32, 6, 32.0f, 4.625f },   // 6 - (2 / 4) * 2.75
        { 16, 2, 17.375f, 3.375f }, // pulled toward the centre from the top left
    };
    for (const Case& c : cases)
    {
        const PackedColor seen = dst.getPixel(c.x, c.y);
        // A position between pixels mixes its neighbours, so on an even ramp the colour follows
        // the position: x = 46.625 gives 186.5. The tolerance of 1 leaves room for turning that
        // into a byte.
        EXPECT_NEAR(redOf(seen), 4.0f * c.sampledX, 1.0f) << c.x << "," << c.y;
        EXPECT_NEAR(greenOf(seen), 30.0f * c.sampledY, 1.0f) << c.x << "," << c.y;
        EXPECT_EQ(blueOf(seen), 9);
    }

    // The strength follows the larger side of dst: the same warp on a map and images twice as wide doubles it.
    SxImageRgbaBytes wideSrc(128, 8), wideDst(128, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 128; ++x)
            wideSrc.setPixel(packColor(255, static_cast<uint8_t>(2 * x), 0, 0), x, y);
    SxImageAlphaFloat wideMap(128, 8);
    for (int i = 0; i < 128 * 8; ++i)
        wideMap.data[i] = 1.0f;
    // The rectangle holds the single pixel (96, 4). The strength is 128 / 1024 * 16 = 2, so it
    // samples 96 - 2 * 0.5 * 2.75 = 93.25, which on this ramp is a red of 186.5.
    refractImage(wideSrc, wideDst, wideMap, material, { 64.0f, 4.0f }, SxBounds(96.0f, 4.0f, 96.0f, 4.0f));
    EXPECT_NEAR(redOf(wideDst.getPixel(96, 4)), 2.0f * (96.0f - 2.0f * (32.0f / 64.0f) * 2.75f), 1.0f);
}

TEST(Illumination, RefractedImageStaysInsideItsImagesAndItsRectangle)
{
    // Half as wide as the target, so target columns from 32 on have no source column of their own.
    SxImageRgbaBytes src(32, 8);
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 32; ++x)
            src.setPixel(packColor(255, static_cast<uint8_t>(x), static_cast<uint8_t>(y), 1), x, y);
    const SxImageAlphaFloat map(64, 8);
    SxMaterial material;
    material.textureWarp = 0.0f;
    // The source's pixels all have alpha 255, so this colour cannot be mistaken for a written one.
    const PackedColor untouched = packColor(7, 7, 7, 7);

    struct Case
    {
        SxBounds rect;
        // Both ends are included. A first column after the last one, as in 1, 1, 0, 0, matches no
        // pixel and stands for nothing written.
        int firstX, firstY, lastX, lastY; // the pixels written
    };
    const Case cases[] = {
        { SxBounds(-5.0f, -3.0f, 2.0f, 1.0f), 0, 0, 2, 1 },    // held inside dst on the top left
        { SxBounds(60.0f, 6.0f, 90.0f, 20.0f), 60, 6, 63, 7 }, // and on the bottom right
        { SxBounds(3.9f, 2.9f, 5.9f, 3.9f), 3, 2, 5, 3 },      // edges truncated, both included
        { SxBounds(), 1, 1, 0, 0 },                            // the empty box writes nothing
        { SxBounds(70.0f, 0.0f, 80.0f, 7.0f), 1, 1, 0, 0 },    // wholly outside
    };
    for (const Case& c : cases)
    {
        SxImageRgbaBytes dst(64, 8);
        dst.fill(untouched);
        refractImage(src, dst, map, material, { 32.0f, 4.0f }, c.rect);
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 64; ++x)
            {
                // The whole target is checked, outside the rectangle as well, so a stray write
                // fails too.
                const bool written = x >= c.firstX && x <= c.lastX && y >= c.firstY && y <= c.lastY;
                // Without a warp each pixel sees itself, held inside the narrower src.
                const PackedColor expected =
                    written ? packColor(255, static_cast<uint8_t>(std::min(x, 31)), static_cast<uint8_t>(y), 1)
                            : untouched;
                ASSERT_EQ(dst.getPixel(x, y), expected) << x << "," << y << " rect " << c.rect.left << "," << c.rect.top
                                                        << " - " << c.rect.right << "," << c.rect.bottom;
            }
    }

    // A lens that pushes far out of the picture is held at its last pixel.
    SxImageAlphaFloat strong(64, 8);
    for (int i = 0; i < 64 * 8; ++i)
        strong.data[i] = 100.0f;
    // The strength is 64 / 1024 * -16 = -1. With map value 100, x = 50 would move to 50 + 100 *
    // (18 / 32) * 2.75, about 205, far beyond the source; it ends at column 31.
    material.textureWarp = -16.0f;
    SxImageRgbaBytes dst(64, 8);
    refractImage(src, dst, strong, material, { 32.0f, 4.0f }, SxBounds(40.0f, 0.0f, 63.0f, 7.0f));
    EXPECT_EQ(dst.getPixel(50, 7), packColor(255, 31, 7, 1));
    const SxImageRgbaBytes noPixels;
    // With no source pixels there is nothing to hold a sample to, so the call must return before
    // it writes.
    refractImage(noPixels, dst, strong, material, { 32.0f, 4.0f }, SxBounds(0.0f, 0.0f, 63.0f, 7.0f));
    EXPECT_EQ(dst.getPixel(50, 7), packColor(255, 31, 7, 1)) << "an empty source leaves dst as it was";
}
