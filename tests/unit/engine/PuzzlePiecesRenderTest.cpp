#include "JigsawGrainCache.h"
#include "LayerCallback.h"
#include "PuzzlePieces.h"
#include "RenderWorkers.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

#include "MessagePump.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

namespace
{
    using testing_support::makeImage;
    using testing_support::pixelAt;

    constexpr int width = 160;
    constexpr int height = 120;

    SxRef<SxImageRgbaBytes> makePhoto()
    {
        auto photo = makeImage(width, height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                photo->setPixel(packColor(255, static_cast<uint8_t>(x * 3), static_cast<uint8_t>(y * 2),
                                          static_cast<uint8_t>((x * y) & 0xFF)),
                                x, y);
        return photo;
    }

    // A round piece shape inside the 10-pixel margin every cut mask has.
    SxRef<SxImageAlphaByte> roundMask(int w, int h, uint8_t inside)
    {
        auto mask = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(w, h));
        const float rx = w * 0.5f - 10.0f, ry = h * 0.5f - 10.0f;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                const float dx = (x + 0.5f - w * 0.5f) / rx, dy = (y + 0.5f - h * 0.5f) / ry;
                mask->getRow(y)[x] = dx * dx + dy * dy <= 1.0f ? inside : 0;
            }
        return mask;
    }

    std::unique_ptr<PuzzlePiecesPlacement> makePiece(juce::Point<float> centre, int seed, uint8_t inside = 255)
    {
        auto piece = std::make_unique<PuzzlePiecesPlacement>();
        piece->center = centre;
        piece->size = { 46.0f, 40.0f };
        piece->seed = seed;
        piece->maskImage = roundMask(46, 40, inside);
        piece->imagePlacement.center = { width * 0.5f, height * 0.5f };
        piece->imagePlacement.size = { static_cast<float>(width), static_cast<float>(height) };
        piece->imagePlacement.updateCorners();
        piece->contrastVariation = 0.4f;
        piece->colorVariation = 0.3f;
        piece->saturation = 0.2f;
        piece->curl = 0.3f;
        piece->grain = 0.2f;
        piece->paperFade = 0.3f;
        piece->updateCorners();
        return piece;
    }

    // A jigsaw layer with a fixed look and a grid of pieces, the last one laid onto the first.
    class PiecesLayer : public PuzzlePiecesPro
    {
    public:
        PiecesLayer()
        {
            seedSystemRandom(77);
            randomizeSettings();
            autoTileData->seed = 0.4f;
            autoTileData->tileSize = 0.3f;
            needsTileGeneration = false;
            int seed = 100;
            for (int row = 0; row < 3; ++row)
                for (int column = 0; column < 4; ++column)
                    tiles.push_back(makePiece({ 22.0f + column * 38.0f, 22.0f + row * 36.0f }, ++seed));
            tiles.push_back(makePiece({ 34.0f, 30.0f }, ++seed));
        }

        void updateUI() override { ++panelRefreshes; }

        int panelRefreshes = 0;
    };

    struct RenderSetup
    {
        SxRef<SxImageRgbaBytes> photo = makePhoto();
        LayerRenderContext context;

        RenderSetup()
        {
            context.inputImage = photo.get();
            context.baseOutputImage = photo.get();
            context.bounds = { 0.0f, 0.0f, width - 1.0f, height - 1.0f };
        }

        // Renders the layer at twice the preview's size, as a full-size render does, its pieces scaled
        // up for it; they stay so until backToPreview.
        const SxImageRgbaBytes* renderFullSize(PiecesLayer& layer)
        {
            LayerRenderContext fullContext = context;
            fullContext.inputImage = fullContext.baseOutputImage = fullPhoto.get();
            fullContext.fullSizeRender = true;
            fullContext.renderScale = 2.0f;
            for (const auto& tile : layer.tiles)
                tile->rescale({ 2.0f * width, 2.0f * height }, { width * 1.0f, height * 1.0f }, 0);
            layer.markNeedsRender();
            return layer.renderCached(fullContext);
        }

        // The pieces scaled back to the preview and the layer marked, as the application leaves a
        // full-size render.
        static void backToPreview(PiecesLayer& layer)
        {
            for (const auto& tile : layer.tiles)
                tile->rescale({ width * 1.0f, height * 1.0f }, { 2.0f * width, 2.0f * height }, 0);
            layer.markNeedsRender();
        }

        SxRef<SxImageRgbaBytes> fullPhoto = makeImage(2 * width, 2 * height, packColor(255, 90, 90, 90));
    };

    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        return { image.data, image.data + image.rowBytes() * static_cast<size_t>(image.height) };
    }

    void pumpMessages()
    {
        EXPECT_TRUE(testing_support::dispatchPendingMessages());
    }

    struct ThreadCountScope
    {
        explicit ThreadCountScope(int count) { RenderWorkers::setThreadCount(count); }
        ~ThreadCountScope() { RenderWorkers::setThreadCount(0); }
    };

    SxRef<SxImageRgbaBytes> copyOf(const SxImageRgbaBytes& image)
    {
        return SxRef<SxImageRgbaBytes>::adopt(image.clone());
    }

    // After a region render: inside the region (less its 2-pixel rim) the picture equals the whole
    // render, elsewhere the picture before. Returns how many pixels inside changed.
    int expectRegionRedrawn(const SxImageRgbaBytes& now, const SxBounds& region, const SxImageRgbaBytes& whole,
                            const SxImageRgbaBytes& before)
    {
        int changedInside = 0;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                const bool inside = x >= region.left + 2.0f && x <= region.right - 2.0f && y >= region.top + 2.0f &&
                                    y <= region.bottom - 2.0f;
                const PackedColor pixel = pixelAt(now, x, y);
                const PackedColor expected = pixelAt(inside ? whole : before, x, y);
                if (pixel != expected)
                {
                    ADD_FAILURE() << (inside ? "inside " : "outside ") << x << "," << y;
                    return changedInside;
                }
                changedInside += inside && pixel != pixelAt(before, x, y);
            }
        return changedInside;
    }

    // The test layer drawn whole with every piece moved by (3, 2), then the pieces put back.
    void renderDisplaced(PiecesLayer& layer, RenderSetup& setup)
    {
        for (const auto& tile : layer.tiles)
            tile->center += juce::Point<float>(3.0f, 2.0f);
        setup.context.bounds = { 0.0f, 0.0f, width - 1.0f, height - 1.0f };
        layer.renderCached(setup.context);
        for (const auto& tile : layer.tiles)
            tile->center -= juce::Point<float>(3.0f, 2.0f);
    }
} // namespace

TEST(PuzzlePiecesRender, SameBytesTwiceAndWithOneTwoOrEightRenderThreads)
{
    for (const bool fullSize : { false, true })
    {
        SCOPED_TRACE(fullSize ? "full size" : "preview");
        RenderSetup setup;
        setup.context.fullSizeRender = fullSize;
        std::vector<uint8_t> reference;
        for (const int threads : { 1, 2, 8 })
        {
            const ThreadCountScope scope(threads);
            PiecesLayer layer;
            const std::vector<uint8_t> once = bytesOf(*layer.renderCached(setup.context));
            layer.markNeedsRender();
            EXPECT_EQ(bytesOf(*layer.renderCached(setup.context)), once) << threads << " threads, again";
            if (reference.empty())
                reference = once;
            EXPECT_EQ(once, reference) << threads << " threads";
        }
        // The pieces were drawn: the output is not the photo.
        EXPECT_NE(reference, bytesOf(*setup.photo));
        pumpMessages();
    }
}

TEST(PuzzlePiecesRender, ProLayerShowsPiecesOnTransparentGroundAndNothingWithoutPieces)
{
    RenderSetup setup;
    PiecesLayer layer;
    layer.tiles.resize(1);
    layer.renderCached(setup.context);
    const SxImageRgbaBytes& composite = *layer.compositeImage;
    EXPECT_EQ(alphaOf(pixelAt(composite, 22, 22)), 255);
    EXPECT_EQ(pixelAt(composite, 150, 110), 0u);
    // Over the photo layer alone the ground of the output is transparent too.
    EXPECT_EQ(pixelAt(*layer.getOutputImage(), 150, 110), 0u);
    EXPECT_EQ(pixelAt(*layer.getOutputImage(), 22, 22), pixelAt(composite, 22, 22));

    // Without pieces: nothing over the photo layer, the layers below as they are otherwise.
    PiecesLayer empty;
    empty.tiles.clear();
    const SxImageRgbaBytes* output = empty.renderCached(setup.context);
    EXPECT_EQ(bytesOf(*output), bytesOf(*makeImage(width, height, 0)));
    const auto background = makeImage(width, height, packColor(255, 30, 60, 90));
    setup.context.inputImage = background.get();
    empty.markNeedsRender();
    EXPECT_EQ(bytesOf(*empty.renderCached(setup.context)), bytesOf(*background));
    pumpMessages();
}

TEST(PuzzlePiecesRender, APieceIsLiftedOnlyWhereBothMasksAreAbove199)
{
    for (const uint8_t value : { 199, 200 })
    {
        PiecesLayer layer;
        layer.tiles.clear();
        layer.tiles.push_back(makePiece({ 50.0f, 50.0f }, 1, value));
        layer.tiles.push_back(makePiece({ 62.0f, 55.0f }, 2, 255));
        RenderSetup setup;
        layer.renderCached(setup.context);
        EXPECT_FALSE(layer.overlapsEarlierPiece(0));
        EXPECT_EQ(layer.overlapsEarlierPiece(1), value > 199) << int(value);
        pumpMessages();
    }
}

// Overlaps are remembered between renders: every move, turn or resize of a piece and every new
// mask must be seen by the next render, also a change back to a place seen before.
TEST(PuzzlePiecesRender, ALiftedPieceFollowsItsMovesTurnsResizesAndNewMasksBetweenRenders)
{
    struct Case
    {
        const char* edit;
        std::function<void(PuzzlePiecesPlacement&)> apart;
        std::function<void(PuzzlePiecesPlacement&)> onTop;
    };
    const auto place = [](juce::Point<float> centre, juce::Point<float> size, double orientation)
    {
        return [=](PuzzlePiecesPlacement& piece)
        {
            piece.center = centre;
            piece.size = size;
            piece.orientation = orientation;
        };
    };
    const Case cases[] = {
        { "moved", place({ 80.0f, 50.0f }, { 46.0f, 40.0f }, 0.0), place({ 62.0f, 55.0f }, { 46.0f, 40.0f }, 0.0) },
        { "resized", place({ 80.0f, 50.0f }, { 46.0f, 40.0f }, 0.0), place({ 80.0f, 50.0f }, { 92.0f, 80.0f }, 0.0) },
        { "turned", place({ 50.0f, 80.0f }, { 80.0f, 40.0f }, 0.0),
          place({ 50.0f, 80.0f }, { 80.0f, 40.0f }, juce::MathConstants<double>::halfPi) },
        { "cut again", [](PuzzlePiecesPlacement& piece) { piece.maskImage = roundMask(80, 40, 150); },
          [](PuzzlePiecesPlacement& piece) { piece.maskImage = roundMask(80, 40, 255); } },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.edit);
        PiecesLayer layer;
        layer.tiles.clear();
        layer.tiles.push_back(makePiece({ 50.0f, 50.0f }, 1));
        layer.tiles.push_back(makePiece({ 62.0f, 55.0f }, 2));
        PuzzlePiecesPlacement& piece = layer.getPiece(1);
        piece.maskImage = roundMask(80, 40, 255);
        RenderSetup setup;
        for (const bool onTop : { false, true, false })
        {
            (onTop ? c.onTop : c.apart)(piece);
            layer.markNeedsRender();
            layer.renderCached(setup.context);
            EXPECT_EQ(layer.overlapsEarlierPiece(1), onTop);
        }
        // A mask that no piece has any more is let go at the next render.
        const SxRef<SxImageAlphaByte> replaced = piece.maskImage;
        piece.maskImage = roundMask(80, 40, 255);
        layer.markNeedsRender();
        layer.renderCached(setup.context);
        EXPECT_EQ(replaced->getRefCount(), 1);
        pumpMessages();
    }
}

TEST(PuzzlePiecesRender, ARegionRenderEqualsTheFullRenderInsideTheRegionAndKeepsTheRest)
{
    RenderSetup setup;
    PiecesLayer reference;
    reference.renderCached(setup.context);
    const SxRef<SxImageRgbaBytes> full = copyOf(*reference.compositeImage);

    // Most pieces, the middle, each corner, two edges, one piece's box, a strip across.
    const SxBounds regions[] = { { 10.0f, 14.0f, 150.0f, 98.0f },   { 0.0f, 0.0f, 60.0f, 50.0f },
                                 { 100.0f, 0.0f, 159.0f, 40.0f },   { 0.0f, 80.0f, 45.0f, 119.0f },
                                 { 110.0f, 75.0f, 159.0f, 119.0f }, { 60.0f, 0.0f, 100.0f, 119.0f },
                                 { 0.0f, 45.0f, 159.0f, 70.0f },    { 52.0f, 40.0f, 102.0f, 84.0f } };
    for (const int threads : { 1, 2, 3, 8 })
        for (const SxBounds& region : regions)
        {
            SCOPED_TRACE(testing::Message() << threads << " threads, region from " << region.left << "," << region.top);
            const ThreadCountScope scope(threads);
            // The same layer, first drawn with its pieces elsewhere, then the pieces put back and only a
            // region drawn again.
            PiecesLayer layer;
            renderDisplaced(layer, setup);
            const SxRef<SxImageRgbaBytes> before = copyOf(*layer.compositeImage);
            setup.context.bounds = region;
            layer.markNeedsRender();
            layer.renderCached(setup.context);
            EXPECT_GT(expectRegionRedrawn(*layer.compositeImage, region, *full, *before), 200);
            pumpMessages();
        }
}

// Region renders reuse the layer's working images and picture buffers: each of several in a row
// still redraws its own region as the whole render has it and keeps the rest as the one before left it.
TEST(PuzzlePiecesRender, RegionRendersInARowEachRedrawOnlyTheirRegion)
{
    RenderSetup setup;
    PiecesLayer reference;
    reference.renderCached(setup.context);
    const SxRef<SxImageRgbaBytes> full = copyOf(*reference.compositeImage);

    const SxBounds regions[] = { { 10.0f, 14.0f, 90.0f, 70.0f },
                                 { 50.0f, 40.0f, 150.0f, 110.0f },
                                 { 0.0f, 30.0f, 159.0f, 60.0f } };
    for (const int threads : { 1, 3 })
    {
        SCOPED_TRACE(testing::Message() << threads << " threads");
        const ThreadCountScope scope(threads);
        PiecesLayer layer;
        renderDisplaced(layer, setup);
        for (const SxBounds& region : regions)
        {
            SCOPED_TRACE(testing::Message() << "region from " << region.left << "," << region.top);
            const SxRef<SxImageRgbaBytes> before = copyOf(*layer.compositeImage);
            setup.context.bounds = region;
            layer.markNeedsRender();
            layer.renderCached(setup.context);
            EXPECT_GT(expectRegionRedrawn(*layer.compositeImage, region, *full, *before), 100);
        }
        // A whole render after them equals the reference everywhere.
        setup.context.bounds = { 0.0f, 0.0f, width - 1.0f, height - 1.0f };
        layer.markNeedsRender();
        layer.renderCached(setup.context);
        EXPECT_EQ(bytesOf(*layer.compositeImage), bytesOf(*full));
        pumpMessages();
    }
}

TEST(PuzzlePiecesRender, MessagesAndImagesAfterPreviewAndFullSizeRenders)
{
    RenderSetup setup;
    PiecesLayer layer;
    layer.panelRefreshes = 0;
    layer.selectFirstPending = true;
    layer.tiles[0]->isSelected = false;
    layer.tiles[3]->isSelected = true;
    layer.renderCached(setup.context);
    pumpMessages();
    EXPECT_EQ(layer.panelRefreshes, 1);
    EXPECT_TRUE(layer.tiles[0]->isSelected);
    EXPECT_FALSE(layer.tiles[3]->isSelected);
    EXPECT_FALSE(layer.selectFirstPending);

    // A full-size render posts nothing and leaves the layer without a composite image.
    const SxImageRgbaBytes* fullOutput = setup.renderFullSize(layer);
    ASSERT_NE(fullOutput, nullptr);
    EXPECT_EQ(fullOutput->width, 2 * width);
    EXPECT_FALSE(layer.compositeImage);
    pumpMessages();
    EXPECT_EQ(layer.panelRefreshes, 1);

    // The next preview makes its own picture and grain again.
    RenderSetup::backToPreview(layer);
    layer.renderCached(setup.context);
    ASSERT_TRUE(layer.compositeImage);
    EXPECT_EQ(layer.compositeImage->width, width);
    EXPECT_NE(layer.compositeImage.get(), layer.getOutputImage());
    const JigsawGrainCache::Grains grains = JigsawGrainCache::forRender(width, height, 1.0f, 0.4f);
    EXPECT_EQ(grains.images[0]->width, width);
    pumpMessages();
}

TEST(PuzzlePiecesRender, APreviewAfterAFullSizeRenderHasTheGrainOfTheCurrentSeed)
{
    // A new seed alone keeps the previews' grain; a full-size render in between makes the next
    // preview's grain from the seed it rendered with, as a first preview with that seed has it.
    JigsawGrainCache::clear();
    RenderSetup setup;
    PiecesLayer layer;
    layer.renderCached(setup.context);
    layer.autoTileData->seed = 0.7f;
    ASSERT_NE(setup.renderFullSize(layer), nullptr);
    RenderSetup::backToPreview(layer);
    const SxImageRgbaBytes* after = layer.renderCached(setup.context);
    ASSERT_NE(after, nullptr);
    const std::vector<uint8_t> afterBytes = bytesOf(*after);

    JigsawGrainCache::clear();
    PiecesLayer fresh;
    fresh.autoTileData->seed = 0.7f;
    const SxImageRgbaBytes* first = fresh.renderCached(setup.context);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(bytesOf(*first) == afterBytes);
    pumpMessages();
    JigsawGrainCache::clear();
}

TEST(PuzzlePiecesRender, CutPreviewShowsTheWashedPhotoCutByDarkLinesWithShapesInRed)
{
    RenderSetup setup;
    PiecesLayer layer;
    layer.cutPreviewActive = true;
    layer.renderCached(setup.context);
    ASSERT_TRUE(layer.compositeImage);
    // The washed-out photo: 35 % photo over white.
    const PackedColor washed = pixelAt(*layer.compositeImage, 40, 40);
    EXPECT_EQ(alphaOf(washed), 255);
    EXPECT_GT(greenOf(washed), 150);

    // A cut template of vertical cut lines every 20 pixels.
    layer.cutPreviewMask = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            layer.cutPreviewMask->getRow(y)[x] = x % 20 == 0 ? 0 : 255;
    auto shape = std::make_unique<LayoutPuzzlePiecesPlacement>();
    shape->center = { 120.0f, 60.0f };
    shape->size = { 20.0f, 20.0f };
    shape->shapeMask = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(4, 4));
    std::fill(shape->shapeMask->data, shape->shapeMask->data + 16, uint8_t(255));
    layer.layoutTiles.push_back(std::move(shape));

    const SxImageRgbaBytes& output = *layer.renderSecondPass(setup.context);
    EXPECT_EQ(pixelAt(output, 40, 40), packColor(255, 0, 0, 0));
    EXPECT_EQ(pixelAt(output, 41, 40), pixelAt(*layer.compositeImage, 41, 40));
    const PackedColor red = pixelAt(output, 121, 61);
    EXPECT_GT(redOf(red), 150);
    EXPECT_LT(greenOf(red), redOf(red) / 2);

    // With a conform shape over the left half, the right half stays darker.
    auto& data = layer.getPuzzleData();
    data.conformShape = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(2, 2));
    std::fill(data.conformShape->data, data.conformShape->data + 4, uint8_t(255));
    data.conformPlacement.center = { 40.0f, 60.0f };
    data.conformPlacement.size = { 80.0f, 120.0f };
    layer.layoutTiles.clear();
    const SxImageRgbaBytes& conformed = *layer.renderSecondPass(setup.context);
    const PackedColor inside = pixelAt(conformed, 41, 40);
    const PackedColor outside = pixelAt(conformed, 101, 40);
    EXPECT_GT(greenOf(inside), 150);
    EXPECT_LT(greenOf(outside), 60);
    EXPECT_EQ(pixelAt(conformed, 100, 40), packColor(255, 0, 0, 0));
    pumpMessages();
}

TEST(PuzzlePiecesRender, TheFirstRenderAfterACutRequestCutsAndSelectsTheFirstPieceOnce)
{
    // A sheet of square cells between dark lines.
    const auto gridSheet = [](const juce::String&, const juce::String&)
    {
        SxImageAlphaByte* sheet = SxImageAlphaByte::create(2600, 2600);
        for (int y = 0; y < 2600; ++y)
            for (int x = 0; x < 2600; ++x)
                sheet->getRow(y)[x] = (x % 260 < 4 || y % 260 < 4) ? 0 : 255;
        return sheet;
    };
    struct Owner : LayerCallback
    {
        SxRef<SxImageRgbaBytes> preview = makePhoto();
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
    } owner;
    RenderSetup setup;
    PiecesLayer layer;
    layer.setCallback(&owner);
    layer.setCutSheetLoader(gridSheet);
    layer.getPuzzleData().tileRatio = 0;
    layer.tiles.clear();
    layer.needsTileGeneration = true;
    layer.panelRefreshes = 0;
    layer.renderCached(setup.context);
    EXPECT_FALSE(layer.needsTileGeneration);
    ASSERT_GT(layer.tiles.size(), 4u);
    for (const auto& tile : layer.tiles)
        tile->isSelected = false;
    pumpMessages();
    EXPECT_TRUE(layer.tiles[0]->isSelected);
    EXPECT_EQ(layer.panelRefreshes, 1);

    layer.tiles[0]->isSelected = false;
    layer.markNeedsRender();
    layer.renderCached(setup.context);
    pumpMessages();
    EXPECT_FALSE(layer.tiles[0]->isSelected);
    EXPECT_EQ(layer.panelRefreshes, 2);

    // While the wizard is open the cut shows as darker lines over the washed-out photo (thin at
    // this small size).
    layer.cutPreviewActive = true;
    layer.markNeedsRender();
    layer.renderCached(setup.context);
    ASSERT_TRUE(layer.cutPreviewMask);
    const SxImageRgbaBytes& preview = *layer.renderSecondPass(setup.context);
    int dark = 0, washed = 0;
    for (int x = 0; x < width; ++x)
    {
        const PackedColor p = pixelAt(preview, x, 60);
        dark += greenOf(p) + 10 < greenOf(pixelAt(*layer.compositeImage, x, 60));
        washed += greenOf(p) == greenOf(pixelAt(*layer.compositeImage, x, 60));
    }
    EXPECT_GT(dark, 2);
    EXPECT_GT(washed, width / 2);
    pumpMessages();
}

TEST(PuzzlePiecesRender, NumbersOfADamagedOrHostileSetAreBoundedBeforeTheyReachTheRender)
{
    // Each stored number is held to its slider's range, and one that is not a finite float gives the
    // value a missing key gives.
    const struct
    {
        const char* key;
        const char* stored;
        std::function<float(const PuzzlePieces&)> read;
        float expected;
    } cases[] = {
        { "bevelSize", "1e300", [](const PuzzlePieces& l) { return l.bevelSize; }, 1.0f },
        { "paperTextureScale", "inf", [](const PuzzlePieces& l) { return l.paperTextureScale; }, 0.5f },
        { "paperTexture", "-7", [](const PuzzlePieces& l) { return l.paperTexture; }, 0.0f },
        { "dropShadowHeight", "-1e300", [](const PuzzlePieces& l) { return l.dropShadowHeight; }, 0.0f },
        { "dropShadowStrength", "nan", [](const PuzzlePieces& l) { return l.dropShadowStrength; }, 0.0f },
        { "autoTileData->paperTexture", "3.5", [](const PuzzlePieces& l) { return l.autoTileData->paperTexture; },
          1.0f },
        { "autoTileData->paperTextureScale", "1e39",
          [](const PuzzlePieces& l) { return l.autoTileData->paperTextureScale; }, 0.5f },
        { "autoTileData->curl", "-inf", [](const PuzzlePieces& l) { return l.autoTileData->curl; }, 0.0f },
    };

    RenderSetup setup;
    PiecesLayer stored;
    SxPropertySet set;
    stored.saveToPropertySet(set, {});
    for (const auto& c : cases)
        set.setString(c.key, c.stored);

    PiecesLayer layer;
    layer.loadFromPropertySet(set, {});
    for (const auto& c : cases)
        EXPECT_EQ(c.read(layer), c.expected) << c.key << " stored as " << c.stored;

    // The largest bevel still draws the pieces.
    layer.bevelSize = 1.0f;
    const SxImageRgbaBytes* output = layer.renderCached(setup.context);
    ASSERT_NE(output, nullptr);
    EXPECT_EQ(alphaOf(pixelAt(*output, 22, 22)), 255);
    pumpMessages();
}
