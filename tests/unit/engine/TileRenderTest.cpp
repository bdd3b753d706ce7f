/*
 * Renders small tile collages and checks the result byte by byte, then checks the pieces of such a
 * render on their own: look, draw box, light pass, texture offset and photo sampler. The
 * whole-layer tests hand a RenderSetup's context to renderCached and read compositeImage, where
 * the tiles are drawn, and the output image copied from it. Random numbers are drawn from one
 * shared state, so the piece tests seed it right before the code that draws. A render leaves
 * messages in the queue, and each test that renders a layer pumps them before it ends.
 */
#include "LayerCallback.h"
#include "LayerTestDoubles.h"
#include "PhotoJoiner.h"
#include "SeededRandom.h"
#include "SxImageAlphaFloat.h"
#include "TileLighting.h"
#include "TileLook.h"
#include "TilePhotoColour.h"
#include "TileRenderPass.h"

#include "MessagePump.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using testing_support::makeImage;
    using testing_support::makeReliefTexture;
    using testing_support::pixelAt;

    // A photo whose every pixel differs from its neighbours, so that sampling shows.
    SxRef<SxImageRgbaBytes> makePhoto(int width, int height)
    {
        // The casts wrap, which keeps neighbours apart: with 160 columns red climbs by 2 to 254 at
        // x = 127 and starts again at 0 for x = 128. Rows differ in green in the same way.
        auto photo = makeImage(width, height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                photo->setPixel(packColor(255, static_cast<uint8_t>(x * 2), static_cast<uint8_t>(y * 2),
                                          static_cast<uint8_t>((x * y) & 0xFF)),
                                x, y);
        return photo;
    }

    // The pack as the render sees it: a relief texture, no papers.
    SxRef<SxImageRgbaBytes> reliefOnly(const juce::String& group, const juce::String& item)
    {
        // An empty reference is the answer for an item the pack does not hold. A found texture is
        // built anew at each call, so callers share nothing between layers.
        if (group != "PhotoJoiner_Resources" || item != "Texture04_t")
            return {};
        return makeReliefTexture();
    }

    // Builds a 70 by 50 tile with every look setting away from zero, so that a render which drops
    // one of them has a chance to show it. The seed differs from tile to tile in TileLayer.
    std::unique_ptr<PhotoJoinerPlacement> makeTile(juce::Point<float> centre, int seed, float angle = 0.3f)
    {
        auto tile = std::make_unique<PhotoJoinerPlacement>();
        tile->center = centre;
        tile->size = { 70.0f, 50.0f };
        tile->orientation = angle;
        tile->seed = seed;
        // Centre (80, 60) and size 160 by 120 lay the photo over 0..160 by 0..120, exactly the
        // picture of RenderSetup. A photo pixel therefore falls on the picture pixel with the same
        // coordinates, which the preview test relies on.
        tile->imagePlacement.center = { 80.0f, 60.0f };
        tile->imagePlacement.size = { 160.0f, 120.0f };
        tile->imagePlacement.updateCorners();
        tile->contrastVariation = 0.5f;
        tile->colorVariation = 0.4f;
        tile->saturation = 0.2f;
        tile->curl = 0.3f;
        tile->grain = 0.3f;
        tile->paperFade = 0.4f;
        tile->paperTexture = 0.5f;
        // The corners derive from centre, size and orientation, so they are updated after those
        // are set. A test that changes one of these later has to update them again.
        tile->updateCorners();
        return tile;
    }

    // A tile layer whose render draws the tiles it holds; counts its panel refreshes.
    class TileLayer : public PhotoJoiner
    {
    public:
        TileLayer()
        {
            // Set before the first render, so that no test reads a real pack. Tests that need
            // another loader replace it after construction.
            setPackImageLoader(reliefOnly);
            autoTileData->seed = 0.25f;
            // With generation still pending the first render would make its own tiles; the tests
            // need the three placed here, with known centres and seeds.
            needsTileGeneration = false;
            tiles.push_back(makeTile({ 50.0f, 45.0f }, 11));
            tiles.push_back(makeTile({ 95.0f, 70.0f }, 12, -0.5f));
            tiles.push_back(makeTile({ 60.0f, 80.0f }, 13, 1.2f));
        }

        // Replaces the real panel refresh with a count, which lets a test see when a refresh
        // arrives as well as how many there are.
        void updateUI() override { ++panelRefreshes; }

        int panelRefreshes = 0;
    };

    // Keeps the photo alive for the context, which holds only the plain pointers taken from it.
    // The setup must therefore outlive each render that uses its context.
    struct RenderSetup
    {
        SxRef<SxImageRgbaBytes> photo = makePhoto(160, 120);
        LayerRenderContext context;

        RenderSetup()
        {
            context.inputImage = photo.get();
            context.baseOutputImage = photo.get();
        }
    };

    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        // Copies the pixels out, so that a result can be kept while a later render writes to the
        // same image. The length is the row size in bytes times the height.
        return { image.data, image.data + image.rowBytes() * static_cast<size_t>(image.height) };
    }

    void pumpMessages()
    {
        // An expectation and not an assertion: a failed dispatch is recorded and the calling test
        // still goes on to its end.
        EXPECT_TRUE(testing_support::dispatchPendingMessages());
    }
} // namespace

// Compares a second render of one layer, and the first render of a fresh layer, with the first
// result. Random state carried over from an earlier render would break one of the two.
TEST(TileRender, RenderingTheSameTilesTwiceGivesIdenticalBytes)
{
    RenderSetup setup;
    TileLayer first;
    first.renderCached(setup.context);
    const std::vector<uint8_t> once = bytesOf(*first.compositeImage);

    // Asks for a new drawing, so that two renders are compared and not one cached picture with
    // itself.
    first.markNeedsRender();
    first.renderCached(setup.context);
    EXPECT_EQ(bytesOf(*first.compositeImage), once);

    TileLayer second;
    second.renderCached(setup.context);
    EXPECT_EQ(bytesOf(*second.compositeImage), once);
    // With the context's default bounds, and neither interaction nor full size asked for, the
    // output is a plain copy of the composite.
    EXPECT_EQ(bytesOf(*second.getOutputImage()), once);

    // The tiles were drawn over the white background, lit and shadowed.
    const auto background = makeImage(160, 120, packColor(255, 255, 255, 255));
    EXPECT_NE(once, bytesOf(*background));
    // (50, 45) is the centre of the first tile. (159, 0) lies about 95 pixels from the nearest
    // tile centre, while a 70 by 50 tile reaches at most about 43 from its own, so the background
    // has to stay white there.
    EXPECT_NE(pixelAt(*first.compositeImage, 50, 45), packColor(255, 255, 255, 255));
    EXPECT_EQ(pixelAt(*first.compositeImage, 159, 0), packColor(255, 255, 255, 255));
    pumpMessages();
}

// A pack without the texture must not stop the render or leave a trace in it: the bytes have to
// equal those of tiles whose paperTexture is zero.
TEST(TileRender, MissingReliefTextureRendersAsPaperWithoutRelief)
{
    RenderSetup setup;
    TileLayer withoutTexture;
    withoutTexture.setPackImageLoader([](const juce::String&, const juce::String&)
                                      { return SxRef<SxImageRgbaBytes>(); });
    withoutTexture.renderCached(setup.context);

    TileLayer flatPaper;
    for (const auto& tile : flatPaper.tiles)
        tile->paperTexture = 0.0f;
    flatPaper.renderCached(setup.context);
    EXPECT_EQ(bytesOf(*withoutTexture.compositeImage), bytesOf(*flatPaper.compositeImage));

    // The counter-check: with the texture present the bytes must differ. Without it, the equality
    // above would also hold for a render that never used the texture at all.
    TileLayer textured;
    textured.renderCached(setup.context);
    EXPECT_NE(bytesOf(*textured.compositeImage), bytesOf(*flatPaper.compositeImage));
    pumpMessages();
}

TEST(TileRender, ReliefTextureIsReadOnceAndForgottenWhenTheLoaderChanges)
{
    RenderSetup setup;
    TileLayer layer;
    int reads = 0;
    // The counter is captured by reference, so it keeps counting in whatever copy of the lambda
    // the layer stores, and goes on when the same loader is set a second time.
    const auto counting = [&reads](const juce::String& group, const juce::String& item)
    {
        ++reads;
        return reliefOnly(group, item);
    };
    layer.setPackImageLoader(counting);
    layer.renderCached(setup.context);
    const std::vector<uint8_t> textured = bytesOf(*layer.compositeImage);
    layer.markNeedsRender();
    layer.renderCached(setup.context);
    // Two renders but one read: a texture that was found is kept by the layer.
    EXPECT_EQ(reads, 1);
    EXPECT_EQ(bytesOf(*layer.compositeImage), textured);

    // A pack without the texture is asked again at every render, and the old texture is gone.
    int emptyReads = 0;
    layer.setPackImageLoader(
        [&emptyReads](const juce::String&, const juce::String&)
        {
            ++emptyReads;
            return SxRef<SxImageRgbaBytes>();
        });
    for (int i = 0; i < 2; ++i)
    {
        layer.markNeedsRender();
        layer.renderCached(setup.context);
    }
    EXPECT_EQ(emptyReads, 2);
    EXPECT_NE(bytesOf(*layer.compositeImage), textured);

    // Setting a loader drops what the layer held, even when this loader was used before. The count
    // goes from 1 to 2, and the picture returns to the bytes of the first render.
    layer.setPackImageLoader(counting);
    layer.markNeedsRender();
    layer.renderCached(setup.context);
    EXPECT_EQ(reads, 2);
    EXPECT_EQ(bytesOf(*layer.compositeImage), textured);
    pumpMessages();
}

// Checks both the flag tileBackgroundShown and the pixels, since the two must agree on whether the
// photo leaves part of the tile open.
TEST(TileRender, TileBackgroundShowsWhereThePhotoIsMissing)
{
    struct Case
    {
        const char* name;
        juce::Point<float> placementSize;
        PackedColor photoColour;
        bool shown;
    };
    // The tile covers 15..85 by 20..70. A 20 by 20 photo placed at the same centre covers only
    // 40..60 by 35..55, which leaves the tile's corners open. The transparent photo still carries
    // blue in its colour bytes, and that blue must not show.
    const Case cases[] = {
        { "photo under the whole tile", { 160.0f, 120.0f }, packColor(255, 0, 0, 255), false },
        { "photo ends inside the tile", { 20.0f, 20.0f }, packColor(255, 0, 0, 255), true },
        { "transparent photo", { 160.0f, 120.0f }, packColor(0, 0, 0, 255), true },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderSetup setup;
        auto photo = makeImage(160, 120, c.photoColour);
        // Only the input image is replaced. The local photo has to live until the render is done,
        // because the context does not own it.
        setup.context.inputImage = photo.get();
        TileLayer layer;
        // Keeps the first tile alone; the other two could overlap the pixel that is read below.
        layer.tiles.resize(1);
        // An upright tile with a neutral look keeps the sampled point inside the tile and its
        // colour close to that of the photo or the background.
        layer.tiles[0]->orientation = 0.0;
        layer.tiles[0]->grain = layer.tiles[0]->paperFade = 0.0f;
        layer.tiles[0]->colorVariation = layer.tiles[0]->contrastVariation = layer.tiles[0]->saturation = 0.0f;
        layer.tiles[0]->imagePlacement.center = { 50.0f, 45.0f };
        layer.tiles[0]->imagePlacement.size = c.placementSize;
        layer.tiles[0]->imagePlacement.updateCorners();
        layer.tileBackgroundColor = packColor(255, 255, 0, 0);
        layer.renderCached(setup.context);
        EXPECT_EQ(layer.tileBackgroundShown, c.shown);

        // Near the tile's corner: the photo, or the red tile background where the photo is missing.
        const PackedColor corner = pixelAt(*layer.compositeImage, 25, 30);
        // Only red against blue is compared, as lighting may shift the exact values. The
        // background is pure red and the opaque photo pure blue, so the stronger channel tells
        // which one was drawn.
        EXPECT_EQ(redOf(corner) > blueOf(corner), c.shown);
        pumpMessages();
    }
}

// The number of random draws must not depend on the settings. If a zero setting skipped its draw,
// moving one slider would shift the numbers for everything drawn after the look.
TEST(TileRender, TheLookTakesItsFourDrawsWhateverTheSettings)
{
    struct Case
    {
        float contrast;
        float colour;
        float saturation;
    };
    const Case cases[] = { { 0.0f, 0.0f, 0.0f }, { 0.8f, 0.0f, 0.0f }, { 0.0f, 0.9f, 0.0f }, { 0.5f, 0.5f, -0.4f } };
    // Taken from the neutral first case and then expected of the others, so the table needs at
    // least that one row in front.
    int64_t expectedState = 0;
    for (size_t i = 0; i < std::size(cases); ++i)
    {
        SCOPED_TRACE(i);
        PhotoJoinerPlacement tile;
        tile.seed = 77;
        tile.contrastVariation = cases[i].contrast;
        tile.colorVariation = cases[i].colour;
        tile.saturation = cases[i].saturation;
        // The constructor takes the draws, so the seeding comes right before it and the state is
        // read right after it.
        seedTileRandom(77);
        const TileLook look(tile);
        if (i == 0)
            expectedState = getTileRandomState();
        EXPECT_EQ(getTileRandomState(), expectedState);
        EXPECT_GE(look.getGrainIndex(), 0);
        EXPECT_LE(look.getGrainIndex(), 2);
        // The range widens with the contrast and is lopsided: a contrast of 0.8 allows 0.94 to
        // 2.02, while 0 allows only 1. The small slack covers float rounding.
        EXPECT_GE(look.getExposure(), 1.0f - cases[i].contrast * 0.075f - 1e-6f);
        EXPECT_LE(look.getExposure(), 1.0f + cases[i].contrast * 1.275f + 1e-6f);

        uint8_t pixel[4] = { 200, 30, 128, 250 };
        look.adjust(pixel, 127);
        // With all three settings at zero the colour bytes may move by one through rounding. The
        // first byte has to come back as 200 in the other cases too.
        const bool neutral = cases[i].contrast == 0.0f && cases[i].colour == 0.0f && cases[i].saturation == 0.0f;
        if (neutral)
        {
            EXPECT_EQ(pixel[0], 200);
            EXPECT_NEAR(pixel[1], 30, 1);
            EXPECT_NEAR(pixel[2], 128, 1);
            EXPECT_NEAR(pixel[3], 250, 1);
        }
        EXPECT_EQ(pixel[0], 200);
    }
}

// Settings can lie far outside the usual range. By the bounds of the test above, a contrast of 40
// would allow exposures from -2 to 52, so dark, middle and full levels are tried with 20 seeds, 80
// adjustments in all.
TEST(TileRender, ExposureStaysInTheByteRangeForStoredValuesOutOfRange)
{
    PhotoJoinerPlacement tile;
    tile.contrastVariation = 40.0f;
    for (int seed = 0; seed < 20; ++seed)
    {
        seedTileRandom(seed);
        const TileLook look(tile);
        for (int level : { 0, 1, 128, 255 })
        {
            uint8_t pixel[4] = { 255, static_cast<uint8_t>(level), static_cast<uint8_t>(level),
                                 static_cast<uint8_t>(level) };
            look.adjust(pixel, 127);
            EXPECT_EQ(pixel[0], 255);
        }
    }
}

TEST(TileRender, DrawBoxIsTheGrownTileBoxInsideThePicture)
{
    struct Case
    {
        const char* name;
        juce::Point<float> centre;
        bool inside;
        SxBounds box;
    };
    // The tile box grows by 5 on each side, and right and bottom name the last pixel inside. A 20
    // by 20 tile at (50, 40) covers 40..60 by 30..50, grows to 35..65 by 25..55 and gives 35..64
    // by 25..54. The picture is 100 by 80, so cut edges end at 0, 99 and 79.
    const Case cases[] = {
        { "inside", { 50.0f, 40.0f }, true, { 35.0f, 25.0f, 64.0f, 54.0f } },
        { "over the top-left corner", { 2.0f, 3.0f }, true, { 0.0f, 0.0f, 16.0f, 17.0f } },
        { "over the bottom-right corner", { 98.0f, 79.0f }, true, { 83.0f, 64.0f, 99.0f, 79.0f } },
        { "beyond the bottom edge", { 40.0f, 200.0f }, false, {} },
        { "beyond the right edge", { 200.0f, 40.0f }, false, {} },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        SxTransform tile;
        tile.center = c.centre;
        tile.size = { 20.0f, 20.0f };
        tile.updateCorners();
        SxBounds box;
        // The return value tells whether anything is left inside the picture. When it is false the
        // box has no meaning and is not compared.
        ASSERT_EQ(TileRenderPass::drawBox(tile, 100, 80, box), c.inside);
        if (c.inside)
        {
            EXPECT_EQ(box, c.box) << box.left << " " << box.top << " " << box.right << " " << box.bottom;
        }
    }
}

// Lights one raised square on a plain ground. The returned bounds are a promise to the caller that
// no pixel outside them changed, and the three working images must come back zeroed, ready for
// another tile.
TEST(TileRender, LightPassTouchesOnlyTheLitBoundsAndClearsTheWorkingImages)
{
    const PackedColor ground = packColor(255, 40, 90, 160);
    auto composite = makeImage(200, 150, ground);
    SxImageRgbaBytes tileLayer(200, 150);
    SxImageAlphaByte coverage(200, 150);
    SxImageAlphaFloat heights(200, 150);
    const SxBounds box(90.0f, 60.0f, 110.0f, 80.0f);
    // Paints 11 by 11 pixels in the middle of the 21 by 21 box. The bare margin lets a shadow fall
    // beside the tile where it can be told from the tile itself.
    for (int y = 65; y <= 75; ++y)
        for (int x = 95; x <= 105; ++x)
        {
            tileLayer.setPixel(packColor(255, 250, 250, 250), x, y);
            coverage.getRow(y)[x] = 255;
            heights.getRow(y)[x] = 0.3f;
        }

    SxShading shading;
    // A default shading already holds a light. Its shadow values are set before prepareLights,
    // which is to work from them.
    shading.lights.front()->shadowHeight = 5.0f;
    shading.lights.front()->shadowStrength = 0.8f;
    shading.prepareLights(*composite);
    SxMaterial material = TileLighting::makeMaterial(heights, nullptr, false);
    const TileLightPass pass(shading, material, 1.0f, false);
    const SxBounds lit = pass.lightAndCompose({ *composite, tileLayer, coverage, heights }, box, 1.0f);

    // The bounds must take in the box from left to right, yet stay under 150 of the picture's 200
    // columns. A pass that just returned the whole picture would fail here.
    EXPECT_LE(lit.left, box.left);
    EXPECT_GE(lit.right, box.right);
    EXPECT_LT(lit.right - lit.left, 150.0f);
    bool shadowed = false;
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
        {
            // Both edges count as inside, as with the draw box.
            const bool inLit = x >= lit.left && x <= lit.right && y >= lit.top && y <= lit.bottom;
            const PackedColor p = pixelAt(*composite, x, y);
            if (!inLit)
            {
                // Stops at the first wrong pixel and names it; the loop visits 30000 of them.
                ASSERT_EQ(p, ground) << x << "," << y;
            }
            else if (p != ground && (x < 95 || x > 105 || y < 65 || y > 75))
            {
                // A changed pixel inside the bounds but off the painted square can only come from
                // the shadow or light around the tile.
                shadowed = true;
            }
            ASSERT_EQ(pixelAt(tileLayer, x, y), 0u);
            ASSERT_EQ(coverage.getRow(y)[x], 0);
            ASSERT_EQ(heights.getRow(y)[x], 0.0f);
        }
    EXPECT_TRUE(shadowed);
    EXPECT_NE(pixelAt(*composite, 100, 70), ground);
}

// Lights of 0.8 and shadows of 0.4 become 0.4 and 0.05 in the copy. The added light makes sure
// that the whole list is softened and not just its first entry.
TEST(TileRender, SoftenedLightingHalvesLightAndCutsShadowsToAnEighth)
{
    SxShading shading;
    shading.addLight(std::make_unique<SxLight>());
    shading.lights[0]->lightStrength = 0.8f;
    shading.lights[0]->shadowStrength = 0.4f;
    const auto softened = TileLighting::softenedCopy(shading);
    ASSERT_EQ(softened->lights.size(), shading.lights.size());
    for (size_t i = 0; i < shading.lights.size(); ++i)
    {
        EXPECT_FLOAT_EQ(softened->lights[i]->lightStrength, shading.lights[i]->lightStrength * 0.5f);
        EXPECT_FLOAT_EQ(softened->lights[i]->shadowStrength, shading.lights[i]->shadowStrength * 0.125f);
    }
    // The lights are held by pointer, so a copy that shared them would have changed the source as
    // well.
    EXPECT_EQ(shading.lights[0]->lightStrength, 0.8f);
}

TEST(TileRender, TileTextureTakesTwoDrawsForItsOffset)
{
    SxImageAlphaFloat heights(2048, 100);
    SxMaterial material = TileLighting::makeMaterial(heights, nullptr, true);
    EXPECT_EQ(material.scale, 2.0f);
    EXPECT_EQ(material.specularMultiplier, 1.5f);
    EXPECT_NEAR(material.specularExponent, 6.25f, 1e-5f);
    EXPECT_TRUE(material.reducedTextureRelief);
    EXPECT_TRUE(material.tileTexture);

    SxTransform tile;
    tile.size = { 100.0f, 40.0f };
    // Draws the pair once to learn it, then seeds again so that setTileTexture meets the same two
    // numbers.
    seedTileRandom(3);
    const float first = nextTileRandomFloat();
    const float second = nextTileRandomFloat();
    seedTileRandom(3);
    TileLighting::setTileTexture(material, tile, 0.2f, 0.5f);
    EXPECT_EQ(material.textureDepth, 0.2f);
    EXPECT_FLOAT_EQ(material.textureScale, 0.5f);
    // The first draw goes to the vertical offset and the second to the horizontal one, each times
    // the tile's size in that direction. Swapping the draws would move the texture of every tile
    // with a given seed.
    EXPECT_EQ(material.textureOffset[0], second * 100.0f);
    EXPECT_EQ(material.textureOffset[1], first * 40.0f);
}

TEST(TileRender, PhotoSamplerReadsNearestInPreviewsAndBilinearInFullSize)
{
    auto photo = makeImage(2, 1, packColor(255, 0, 0, 0));
    photo->setPixel(packColor(255, 200, 200, 200), 1, 0);
    // The placement covers 0..2 by 0..1, so the two photo pixels land exactly on picture pixels 0
    // and 1. Columns -1 and 2 lie just outside.
    SxTransform placement;
    placement.center = { 1.0f, 0.5f };
    placement.size = { 2.0f, 1.0f };
    placement.updateCorners();

    struct Case
    {
        int x;
        bool bilinear;
        bool inside;
        int red;
    };
    const Case cases[] = { { 0, false, true, 0 },
                           { 1, false, true, 200 },
                           { 2, false, false, 0 },
                           { 0, true, true, 0 },
                           { -1, true, false, 0 } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.x);
        const TilePhotoSampler sampler(*photo, placement, c.bilinear);
        PackedColor pixel = 0;
        ASSERT_EQ(sampler.sample(c.x, 0, pixel), c.inside);
        if (c.inside)
        {
            EXPECT_EQ(redOf(pixel), c.red);
        }
    }
    // Half way between the two pixels the bilinear sample mixes them.
    SxTransform shifted = placement;
    // Moves the photo half a pixel to the left, to -0.5..1.5. Picture pixel 0 then reads midway
    // between the values 0 and 200, and either end value would mean that nothing was mixed.
    shifted.center = { 0.5f, 0.5f };
    shifted.updateCorners();
    PackedColor pixel = 0;
    ASSERT_TRUE(TilePhotoSampler(*photo, shifted, true).sample(0, 0, pixel));
    EXPECT_GT(redOf(pixel), 0);
    EXPECT_LT(redOf(pixel), 200);
}

TEST(TileRender, CachedRenderCopiesTheRegionAndPreviewsTheMovedPhoto)
{
    struct Case
    {
        const char* name;
        bool interactive;
        bool fullSize;
        bool toolSelected;
        bool preview;
    };
    // The preview needs interaction, a selected tool and a render that is not full size. Each of
    // the last three rows breaks just one of these conditions.
    const Case cases[] = {
        { "moving the photo", true, false, true, true },
        { "tool not selected", true, false, false, false },
        { "not interactive", false, false, true, false },
        { "full size", true, true, true, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        RenderSetup setup;
        TileLayer layer;
        FakeTool tool;
        tool.selected = c.toolSelected;
        layer.moveImageTool = &tool;
        // The second tile has its centre at (95, 70), the point compared below.
        layer.tiles[1]->isSelected = true;
        setup.context.interactive = c.interactive;
        setup.context.fullSizeRender = c.fullSize;
        SxImageRgbaBytes* output = layer.renderCached(setup.context);
        ASSERT_NE(output, nullptr);
        // Over the middle of the selected tile the preview shows the plain photo.
        const PackedColor photoPixel = pixelAt(*setup.photo, 95, 70);
        // In the preview this pixel equals the photo's own at the same place. Otherwise the tile's
        // look and lighting have changed it. (150, 5) lies off the tiles and must match the
        // composite in each case.
        EXPECT_EQ(pixelAt(*output, 95, 70) == photoPixel, c.preview);
        EXPECT_EQ(pixelAt(*output, 150, 5), pixelAt(*layer.compositeImage, 150, 5));
        pumpMessages();
    }

    // A region render copies only that region from the composite image.
    RenderSetup setup;
    TileLayer layer;
    SxImageRgbaBytes* output = layer.renderCached(setup.context);
    // Wiping the output makes copied pixels stand out. The composite is left alone and no new
    // drawing is asked for; the second call must write to the same image that the first one
    // returned.
    output->fill(0);
    // Right and bottom are included: 10..29 by 20..39 is 20 by 20 pixels. So (29, 39) is copied,
    // while (30, 39) and (9, 20) keep their zeros.
    setup.context.bounds = { 10.0f, 20.0f, 29.0f, 39.0f };
    layer.renderCached(setup.context);
    EXPECT_EQ(pixelAt(*output, 10, 20), pixelAt(*layer.compositeImage, 10, 20));
    EXPECT_EQ(pixelAt(*output, 29, 39), pixelAt(*layer.compositeImage, 29, 39));
    EXPECT_EQ(pixelAt(*output, 30, 39), 0u);
    EXPECT_EQ(pixelAt(*output, 9, 20), 0u);
    pumpMessages();
}

// The render itself touches neither selection nor panels. It posts both as messages, and they take
// effect when the queue is pumped.
TEST(TileRender, RenderPostsSelectionAndPanelMessages)
{
    struct Case
    {
        bool fullSize;
        bool selectPending;
        int refreshes;
        bool firstSelected;
    };
    // A normal render refreshes the panels once, whether or not a selection is pending. A
    // full-size render refreshes nothing but still carries out the pending selection.
    const Case cases[] = { { false, true, 1, true }, { false, false, 1, false }, { true, true, 0, true } };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.fullSize) + std::to_string(c.selectPending));
        RenderSetup setup;
        setup.context.fullSizeRender = c.fullSize;
        TileLayer layer;
        layer.selectFirstPending = c.selectPending;
        // Selected beforehand, to show that selecting the first tile also clears the others, and
        // that without a pending selection this one stays.
        layer.tiles[2]->isSelected = true;
        layer.renderCached(setup.context);
        // Cleared by the render, before the message has run, so a further render does not ask for
        // the selection again.
        EXPECT_FALSE(layer.selectFirstPending);
        EXPECT_EQ(layer.panelRefreshes, 0); // nothing reaches the panels from the render thread itself
        pumpMessages();
        EXPECT_EQ(layer.panelRefreshes, c.refreshes);
        EXPECT_EQ(layer.tiles[0]->isSelected, c.firstSelected);
        EXPECT_EQ(layer.tiles[2]->isSelected, !c.firstSelected);
    }

    // A layer deleted before its messages arrive is not called.
    RenderSetup setup;
    auto layer = std::make_unique<TileLayer>();
    layer->selectFirstPending = true;
    layer->renderCached(setup.context);
    // The messages are still queued at this point, and the pump below dispatches them after the
    // layer is gone.
    layer.reset();
    pumpMessages();
}

// Two runs from the same system seed must generate the same tiles and so the same bytes.
TEST(TileRender, FirstRenderGeneratesTheTilesAndSelectsTheFirst)
{
    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview; }
        // A plain pointer into the setup's photo; the setup is declared before the owner and
        // outlives it.
        SxImageRgbaBytes* preview = nullptr;
    };

    RenderSetup setup;
    PreviewOwner owner;
    owner.preview = setup.photo.get();
    std::vector<uint8_t> firstBytes;
    for (int run = 0; run < 2; ++run)
    {
        SCOPED_TRACE(run);
        // Seeded again for each run before the layer exists, so that every draw from construction
        // to generation repeats.
        seedSystemRandom(99);
        PhotoJoiner layer;
        layer.setCallback(&owner);
        layer.setPackImageLoader(reliefOnly);
        layer.autoTileData->tileSize = 0.0f;
        layer.autoTileData->tileRatio = 0;
        ASSERT_TRUE(layer.needsTileGeneration);
        layer.renderCached(setup.context);
        EXPECT_FALSE(layer.needsTileGeneration);
        ASSERT_FALSE(layer.tiles.empty());
        pumpMessages();
        // The selection arrives by message, hence the pump before it. Exactly one tile may be
        // selected.
        EXPECT_EQ(layer.getSelectedTiles(), std::vector<PhotoJoinerPlacement*> { layer.tiles.front().get() });

        const std::vector<uint8_t> bytes = bytesOf(*layer.getOutputImage());
        if (run == 0)
            firstBytes = bytes;
        // On run 0 this compares the bytes with themselves; the check counts on run 1.
        EXPECT_EQ(bytes, firstBytes);

        // An emptied list is not generated again until generation is asked for.
        layer.tiles.clear();
        layer.markNeedsRender();
        layer.renderCached(setup.context);
        EXPECT_TRUE(layer.tiles.empty());
        pumpMessages();
    }
}
