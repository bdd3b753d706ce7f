/*
 * Checks how BackgroundLayer draws a colour, the photo or a paper texture over the picture below
 * it, and how its settings are saved and loaded. The pictures are made in memory, and a loader
 * function set on the layer supplies the papers. A render takes a context with the input, the
 * photo and the bounds; giving one image as both input and photo means that the layer lies
 * directly above the photo. The largest test compares the result byte by byte with a plain
 * calculation on one thread, while the others check pixels worked out by hand.
 */
#include "BackgroundLayer.h"
#include "ColourAdjustments.h"
#include "RenderWorkers.h"
#include "Resampling.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using testing_support::makeImage;
    using testing_support::pixelAt;

    // packColor takes alpha first, then red, green and blue.
    constexpr PackedColor red = packColor(255, 255, 0, 0);
    constexpr PackedColor blue = packColor(255, 0, 0, 255);

    // A paper twice as wide as high: left half red, right half blue.
    SxRef<SxImageRgbaBytes> halfAndHalfPaper(const juce::String& group, const juce::String& item)
    {
        // Any other name gives an empty reference, which is how the case of a paper missing from
        // the pack gets its failed load.
        if (group != "ScrapbookPapers" || item != "PaperTexture_01")
            return {};
        auto paper = makeImage(200, 100, red);
        for (int y = 0; y < 100; ++y)
            for (int x = 100; x < 200; ++x)
                storePixel(paper->getRow(y) + x * 4, blue);
        return paper;
    }

    // Renders the layer directly above the photo.
    SxImageRgbaBytes* renderOver(BackgroundLayer& layer, SxImageRgbaBytes& photo, SxBounds bounds = {})
    {
        // Input and photo are the same object, so the region starts out transparent and the
        // background's own alpha reaches the result unmixed. Default bounds render the whole
        // picture.
        LayerRenderContext context;
        context.inputImage = &photo;
        context.baseOutputImage = &photo;
        context.bounds = bounds;
        return layer.renderCached(context);
    }

    // Alpha is random as well, so blending is tested at many opacities. The same seed gives the
    // same image again.
    SxRef<SxImageRgbaBytes> noiseImage(int width, int height, uint32_t seed)
    {
        auto image = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        SeededRandom random(seed);
        for (int y = 0; y < height; ++y)
        {
            uint8_t* p = image->getRow(y);
            for (int i = 0; i < width * 4; ++i)
                p[i] = static_cast<uint8_t>(random.nextFloat() * 255.0f);
        }
        return image;
    }

    // The layer and the reference calculation load the paper separately, so size and seed are
    // fixed to make both copies equal. The names are ignored, so whatever paper the settings ask
    // for is found.
    SxRef<SxImageRgbaBytes> noisyPaper(const juce::String&, const juce::String&)
    {
        return noiseImage(37, 23, 7);
    }

    // The layer's result computed with whole-image operations one after the other on one thread.
    SxRef<SxImageRgbaBytes> wholeImageReference(const BackgroundSettings& settings, const SxImageRgbaBytes& photo,
                                                const SxImageRgbaBytes& input, SxBounds region)
    {
        // The background has the photo's full size even for a small region: the paper is fitted to
        // the photo and not to the region, so a region shows the same part of the paper as a full
        // render.
        auto background = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(photo.width, photo.height));
        if (settings.styleMode == BackgroundSettings::imageStyle)
            background->copyFrom(photo);
        else if (settings.styleMode == BackgroundSettings::colorStyle)
            background->fill(settings.fillColor());
        else
        {
            const auto paper = noisyPaper({}, {});
            // Bounds name the last pixel inside them, so a width of 300 gives a right edge of 299.
            const SxBounds whole(0.0f, 0.0f, static_cast<float>(photo.width - 1), static_cast<float>(photo.height - 1));
            const SxBounds source(0.0f, 0.0f, static_cast<float>(paper->width - 1),
                                  static_cast<float>(paper->height - 1));
            // The paper spans 36 by 22 and the photo 299 by 699, so the height decides: the scale
            // is 699 / 22, about 31.8, and the paper becomes about 1144 wide, of which the photo
            // shows 299.
            SxBounds destination = source;
            destination.fitAround(whole);
            background->drawScaled(*paper, source, destination, ScaleFilter::bilinear);
            // Tinting follows scaling because both round to whole bytes, and the other order could
            // give different values.
            tintByLuminance(*background, settings.paperColor, settings.paperTintStrength);
        }
        auto output = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(photo.width, photo.height));
        region.clipTo(SxBounds(0.0f, 0.0f, static_cast<float>(photo.width - 1), static_cast<float>(photo.height - 1)));
        // Identity counts here, not content: an equal copy of the photo would be treated as
        // another layer and would show through the background.
        if (&input == &photo)
            output->fillRect(region, 0);
        else
            output->copyRegionFrom(input, region, { region.left, region.top });
        // Nothing is written outside the region, so there the layer's first result has to match
        // the pixels of a newly created image.
        output->drawOver(*background, &region);
        return output;
    }

    bool sameBytes(const SxImageRgbaBytes& a, const SxImageRgbaBytes& b)
    {
        return a.width == b.width && a.height == b.height &&
               std::memcmp(a.data, b.data, a.rowBytes() * static_cast<size_t>(a.height)) == 0;
    }
} // namespace

// The render runs in row bands on several threads; every style, input and region gives the bytes of
// the whole-image operations done one after the other, with any thread count, also at full size, where
// every background but a paper is drawn row by row without a picture of it.
TEST(BackgroundLayer, BandedRenderGivesTheBytesOfWholeImageOperations)
{
    // The thread count is shared by the whole program. The destructor puts it back even when an
    // ASSERT leaves the test early.
    struct ThreadCountReset
    {
        ~ThreadCountReset() { RenderWorkers::setThreadCount(0); }
    } reset;
    const auto photo = noiseImage(300, 700, 1);
    const auto below = noiseImage(300, 700, 2);
    // The second region has fractional edges, so the layer has to turn fractions into pixels
    // exactly as the whole-image operations do.
    const SxBounds regions[] = { SxBounds(), SxBounds(13.6f, 101.3f, 250.9f, 655.5f) };
    for (const int threads : { 1, 5 })
        for (const int style : { 0, 1, 2 })
            for (const bool overPhoto : { true, false })
                for (const SxBounds& region : regions)
                    for (const bool fullSize : { false, true })
                    {
                        SCOPED_TRACE(testing::Message()
                                     << threads << " threads, style " << style << ", over photo " << overPhoto
                                     << ", region " << region.left << ", full size " << fullSize);
                        RenderWorkers::setThreadCount(threads);
                        // A new layer for each combination keeps a background picture of the
                        // previous settings from being reused.
                        BackgroundLayer layer;
                        layer.setPackImageLoader(noisyPaper);
                        BackgroundSettings& settings = layer.getSettings();
                        settings.styleMode = style;
                        // An alpha of 200 and a strength of 0.6 leave the colour translucent, so
                        // the result depends on what lies below it.
                        settings.color = packColor(200, 30, 140, 220);
                        settings.strength = 0.6f;
                        settings.paperColor = packColor(255, 200, 40, 90);
                        settings.paperTintStrength = 0.7f;
                        // The reference is bound to the photo or the lower image itself. A copy
                        // would have another address, and the case directly above the photo would
                        // no longer be tested.
                        const SxImageRgbaBytes& input = overPhoto ? *photo : *below;
                        LayerRenderContext context;
                        context.inputImage = const_cast<SxImageRgbaBytes*>(&input);
                        context.baseOutputImage = photo.get();
                        context.bounds = region;
                        context.fullSizeRender = fullSize;
                        const auto expected = wholeImageReference(settings, *photo, input, region);
                        const SxImageRgbaBytes* result = layer.renderCached(context);
                        ASSERT_NE(result, nullptr);
                        EXPECT_TRUE(sameBytes(*result, *expected));
                        if (fullSize)
                        {
                            EXPECT_EQ(layer.getBackgroundImage(), nullptr) << "a full-size background is never kept";
                            continue;
                        }
                        // A second render of the region reuses the background picture.
                        context.bounds = region;
                        result = layer.renderCached(context);
                        // The expected bytes stay the same: drawing a translucent background onto
                        // the earlier result, without starting the region afresh, would blend it
                        // twice.
                        EXPECT_TRUE(sameBytes(*result, *expected));
                    }
}

TEST(BackgroundLayer, StylesGiveColourPhotoOrPaper)
{
    const PackedColor photoColour = packColor(255, 10, 120, 30);
    struct Case
    {
        const char* name;
        int style;
        float strength;
        juce::String paper;
        PackedColor expectedEverywhere;
    };
    // Strength scales the alpha and the fraction is cut off: 255 * 0.5 = 127.5 gives 127. A paper
    // that can't be loaded falls back to the fill colour, with the strength applied in the same
    // way.
    const Case cases[] = {
        { "default colour", 1, 1.0f, "PaperTexture_01", packColor(255, 255, 255, 255) },
        { "half strength truncates", 1, 0.5f, "PaperTexture_01", packColor(127, 255, 255, 255) },
        { "photo", 0, 1.0f, "PaperTexture_01", photoColour },
        { "empty paper name", 2, 0.5f, "", packColor(127, 255, 255, 255) },
        { "paper missing from the pack", 2, 1.0f, "NoSuchPaper", packColor(255, 255, 255, 255) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        BackgroundLayer layer;
        layer.setPackImageLoader(halfAndHalfPaper);
        layer.getSettings().styleMode = c.style;
        layer.getSettings().strength = c.strength;
        layer.getSettings().paper = c.paper;
        auto photo = makeImage(8, 6, photoColour);
        const SxImageRgbaBytes* result = renderOver(layer, *photo);
        ASSERT_NE(result, nullptr);
        for (int y = 0; y < 6; ++y)
            for (int x = 0; x < 8; ++x)
            {
                // Background and result agree because the input is the photo: translucent white
                // keeps its alpha of 127 instead of mixing with the photo's colour.
                ASSERT_EQ(pixelAt(*layer.getBackgroundImage(), x, y),
                          c.style == 0 ? photoColour : c.expectedEverywhere);
                ASSERT_EQ(pixelAt(*result, x, y), c.expectedEverywhere) << x << "," << y;
            }
    }
}

// Counted to the last pixel, the paper spans 199 by 99 and the photo 99 by 99, so the scale is 1
// and the shift (99 - 199) / 2 = -50. Paper column 100, the first blue one, lands on photo column
// 50.
TEST(BackgroundLayer, PaperCoversThePictureCentredWithItsExcessCut)
{
    BackgroundLayer layer;
    layer.setPackImageLoader(halfAndHalfPaper);
    // Paper name, strength and tint stay at their defaults, which have to select the loader's
    // paper and leave its colours as they are.
    layer.getSettings().styleMode = 2;
    auto photo = makeImage(100, 100, 0);
    const SxImageRgbaBytes* result = renderOver(layer, *photo);
    ASSERT_NE(result, nullptr);
    // Scaled to 200 x 100 and centred: the middle half of the paper shows, red on the left, blue on the right.
    for (int y : { 0, 50, 99 })
    {
        // The columns next to 50 are left out, since bilinear scaling may mix red and blue there.
        for (int x : { 0, 20, 45 })
            EXPECT_EQ(pixelAt(*result, x, y), red) << x << "," << y;
        for (int x : { 55, 80, 99 })
            EXPECT_EQ(pixelAt(*result, x, y), blue) << x << "," << y;
    }
}

// The first render makes 100 white pixels and the second recolours 3 * 3 = 9 of them. The other 91
// must survive, so the layer has to keep its output image between renders.
TEST(BackgroundLayer, ARegionRenderRewritesOnlyItsRegion)
{
    BackgroundLayer layer;
    auto photo = makeImage(10, 10, packColor(255, 1, 2, 3));
    renderOver(layer, *photo);

    // The colour is written straight through the settings reference, so the test marks the layer
    // as changed itself.
    layer.getSettings().color = red;
    layer.markNeedsRender();
    const SxImageRgbaBytes* result = renderOver(layer, *photo, SxBounds(2, 3, 4, 5));
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
        {
            const bool inside = x >= 2 && x <= 4 && y >= 3 && y <= 5;
            ASSERT_EQ(pixelAt(*result, x, y), inside ? red : packColor(255, 255, 255, 255)) << x << "," << y;
        }
}

TEST(BackgroundLayer, AboveOtherLayersTheInputShowsThroughATransparentBackground)
{
    // The input is not the photo here, so the region starts as a copy of the input. With a
    // strength of 0 the blue input must come through, and not the red photo.
    BackgroundLayer layer;
    layer.getSettings().strength = 0.0f;
    auto photo = makeImage(4, 4, red);
    auto below = makeImage(4, 4, blue);
    LayerRenderContext context;
    context.inputImage = below.get();
    context.baseOutputImage = photo.get();
    const SxImageRgbaBytes* result = layer.renderCached(context);
    EXPECT_EQ(pixelAt(*result, 3, 3), blue);
}

TEST(BackgroundLayer, SettingsPersistAndASetWithoutThemShowsThePhoto)
{
    BackgroundLayer layer;
    layer.getSettings().styleMode = 2;
    // The channels have different values, so a mix-up between them on saving or loading would be
    // noticed.
    layer.getSettings().color = packColor(128, 1, 2, 3);
    layer.getSettings().strength = 0.25f;
    layer.getSettings().paper = "PaperTexture_02";
    layer.getSettings().paperColor = packColor(255, 4, 5, 6);
    layer.getSettings().paperTintStrength = 0.75f;
    SxPropertySet set;
    layer.saveToPropertySet(set, {});
    // A colour is stored channel by channel, as decimal text under separate keys.
    EXPECT_EQ(set.getValue("backgroundColor.green"), "2");
    EXPECT_EQ(set.getValue("backgroundPaperColor.alpha"), "255");

    BackgroundLayer loaded;
    loaded.loadFromPropertySet(set, {});
    EXPECT_EQ(loaded.getSettings().styleMode, 2);
    EXPECT_EQ(loaded.getSettings().color, packColor(128, 1, 2, 3));
    EXPECT_FLOAT_EQ(loaded.getSettings().strength, 0.25f);
    EXPECT_EQ(loaded.getSettings().paper, "PaperTexture_02");
    EXPECT_EQ(loaded.getSettings().paperColor, packColor(255, 4, 5, 6));
    EXPECT_FLOAT_EQ(loaded.getSettings().paperTintStrength, 0.75f);

    // Loading replaces a new layer's white colour style even when the set is empty: absent values
    // become 0 or empty text, and style 0 is the photo.
    BackgroundLayer old;
    old.loadFromPropertySet(SxPropertySet(), {});
    EXPECT_EQ(old.getSettings().styleMode, 0);
    EXPECT_EQ(old.getSettings().color, 0u);
    EXPECT_EQ(old.getSettings().strength, 0.0f);
    EXPECT_EQ(old.getSettings().paper, "");

    // Randomizing must leave the style at the 0 that loading gave it. The reset comes last because
    // it replaces the loaded values checked above.
    old.randomizeSettings();
    EXPECT_EQ(old.getSettings().styleMode, 0);
    old.resetToDefaults();
    EXPECT_EQ(old.getSettings().styleMode, 1);
    EXPECT_EQ(old.getSettings().paper, "PaperTexture_01");
}

TEST(BackgroundLayer, ItsOwnHooksChangeNothingAndAnswerFalse)
{
    BackgroundLayer layer;
    layer.getSettings().styleMode = 2;
    layer.getSettings().strength = 0.25f;
    // Cleared beforehand, so that a hook marking the layer as changed would show up in the last
    // check.
    layer.setNeedsRender(false);
    SxPropertySet before;
    layer.saveToPropertySet(before, {});

    layer.backgroundHook();
    EXPECT_FALSE(layer.backgroundQuery());

    SxPropertySet after;
    layer.saveToPropertySet(after, {});
    EXPECT_EQ(after.getAllProperties(), before.getAllProperties());
    EXPECT_FALSE(layer.needsRender());
}
