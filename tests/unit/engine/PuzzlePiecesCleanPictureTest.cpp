// A finished puzzle picture is clean at 1:1: the colour mixes of a piece (grain, paper fade)
// never turn an opaque pixel translucent by rounding alone, so no drop shadow lands inside a
// piece, where it shows as a dark single pixel. The scene is the batch mode's: a photo-sized
// full-size render of a jigsaw layer with its random settings and its own lights, over white,
// here with a marked paper fade.

#include "DarkDots.h"
#include "JigsawGrainCache.h"
#include "JigsawScene.h"
#include "LayerRenderContext.h"
#include "PuzzlePieceDrawing.h"
#include "PuzzlePieces.h"
#include "SeededRandom.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
    constexpr int previewWidth = 600, previewHeight = 400, scale = 3;
    constexpr int width = previewWidth * scale, height = previewHeight * scale;

    struct Scene
    {
        std::unique_ptr<testing_support::PreviewOwner> owner =
            std::make_unique<testing_support::PreviewOwner>(previewWidth, previewHeight);
        SxRef<SxImageRgbaBytes> photo = testing_support::makeGeneratedPhoto(width, height);
        SxRef<SxImageRgbaBytes> below = testing_support::makeImage(width, height, packColor(255, 255, 255, 255));
        std::unique_ptr<PuzzlePiecesPro> layer;
        SxRef<SxImageRgbaBytes> picture;
    };

    // The layer's settings are drawn from the seed as a new document draws them; only the paper fade
    // is set, to a value the random settings reach.
    Scene renderScene(int seed, float paperFade)
    {
        Scene scene;
        JigsawGrainCache::clear();
        seedSystemRandom(seed);
        scene.layer = std::make_unique<PuzzlePiecesPro>();
        PuzzlePiecesPro& layer = *scene.layer;
        layer.setCallback(scene.owner.get());
        layer.setCutSheetLoader(testing_support::drawnCutSheet);
        layer.setPackImageLoader(testing_support::drawnReliefOnly);
        layer.getPuzzleData().paperFade = paperFade;

        LayerRenderContext context;
        context.inputImage = scene.below.get();
        context.baseOutputImage = scene.photo.get();
        context.bounds = { 0.0f, 0.0f, width - 1.0f, height - 1.0f };
        context.fullSizeRender = true;
        context.renderScale = static_cast<float>(scale);
        SxImageRgbaBytes* rendered = layer.renderCached(context);
        if (rendered != nullptr)
            scene.picture = SxRef<SxImageRgbaBytes>::adopt(rendered->clone());
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
        return scene;
    }

    struct Case
    {
        int seed;
        float paperFade;
    };

    const Case cases[] = { { 11, 0.15f }, { 12, 0.4f }, { 13, 0.65f } };

    std::string nameOf(const Case& c)
    {
        return "seed " + std::to_string(c.seed) + ", paper fade " + std::to_string(c.paperFade);
    }

    // The photo's fine checker (top right), whose corners are dark dots of the photo itself.
    bool inChecker(int x, int y)
    {
        return x > width * 3 / 4 - 4 && y < height / 3 + 4;
    }

    // Where a piece covers a pixel fully (255) and every pixel within two of it, row by row: the
    // inside of the pieces, away from their anti-aliased rims. The checker is left out.
    std::vector<uint8_t> firmInside(const std::vector<uint8_t>& full)
    {
        std::vector<uint8_t> inside(full.size(), 0);
        for (int y = 2; y < height - 2; ++y)
            for (int x = 2; x < width - 2; ++x)
            {
                bool firm = !inChecker(x, y);
                for (int dy = -2; dy <= 2 && firm; ++dy)
                    for (int dx = -2; dx <= 2 && firm; ++dx)
                        firm = full[static_cast<size_t>((y + dy) * width + x + dx)] != 0;
                inside[static_cast<size_t>(y * width + x)] = firm ? 1 : 0;
            }
        return inside;
    }

    // Every pixel but the checker's, row by row.
    std::vector<uint8_t> outsideTheChecker()
    {
        std::vector<uint8_t> judged(static_cast<size_t>(width) * height, 0);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                judged[static_cast<size_t>(y * width + x)] = inChecker(x, y) ? 0 : 1;
        return judged;
    }

    std::string placesOf(const testing_support::DarkDots& dots)
    {
        std::string where;
        for (const auto& xy : dots.first)
            where += " (" + std::to_string(xy[0]) + ", " + std::to_string(xy[1]) + ")";
        return where;
    }
} // namespace

// Before the shadows are cast, every pixel a piece covers fully is opaque in the piece's drawing,
// whatever its grain, exposure, colour shift and paper fade did to its colour; so the finished
// picture, judged as a user judges it at 1:1, has no dark dots inside the pieces. A shadow laid into
// the pieces made one in some twenty pixels there.
TEST(PuzzlePiecesCleanPicture, PiecesStayOpaqueBeforeTheShadowsAndShowNoDarkDots)
{
    for (const Case& c : cases)
    {
        const Scene scene = renderScene(c.seed, c.paperFade);
        ASSERT_TRUE(scene.picture) << nameOf(c);
        PuzzlePiecesPro& layer = *scene.layer;
        ASSERT_GT(layer.tiles.size(), 20u) << nameOf(c);

        // The pieces drawn again as the first batch draws them, up to the shadows.
        SxImageRgbaBytes pieces(width, height);
        SxImageAlphaFloat heights(width, height);
        const JigsawFullSizeGrain grain(static_cast<float>(scale), layer.getPuzzleData().seed);
        PuzzlePieceDrawing::Setup setup;
        setup.pieces = &pieces;
        setup.heights = &heights;
        setup.photo = scene.photo.get();
        setup.tileBackgroundColor = layer.tileBackgroundColor;
        setup.fullSizeRender = true;
        setup.fullSizeGrain = &grain;
        const PuzzlePieceDrawing drawing(setup);

        std::vector<uint8_t> full(static_cast<size_t>(width) * height, 0);
        int64_t covered = 0, translucent = 0;
        PuzzlePieceDrawing::Prepared prepared;
        for (size_t i = 0; i < layer.tiles.size(); ++i)
        {
            PuzzlePiecesPlacement& piece = layer.getPiece(i);
            ASSERT_TRUE(piece.maskImage) << nameOf(c);
            drawing.prepare(piece, *piece.maskImage, false, prepared);
            const PixelRegion& box = prepared.region;
            for (int y = box.firstRow; y <= box.lastRow; ++y)
                for (int x = box.firstColumn; x <= box.lastColumn; ++x)
                {
                    const auto p = static_cast<size_t>(y - box.firstRow) * static_cast<size_t>(box.columns()) +
                                   static_cast<size_t>(x - box.firstColumn);
                    if (prepared.coverages[p] != 255)
                        continue;
                    ++covered;
                    full[static_cast<size_t>(y * width + x)] = 1;
                    if (alphaOf(prepared.colours[p]) != 255)
                        ++translucent;
                }
        }
        EXPECT_GT(covered, int64_t { width } * height / 2) << nameOf(c);
        EXPECT_EQ(translucent, 0) << nameOf(c) << ": of " << covered << " fully covered pixels";

        const std::vector<uint8_t> inside = firmInside(full);
        const testing_support::DarkDots dots = testing_support::findDarkDots(*scene.picture, &inside);
        EXPECT_GT(dots.pixels, int64_t { width } * height / 2) << nameOf(c);
        EXPECT_LT(dots.darkShare(), 0.0001) << nameOf(c) << ": " << dots.dark << " dark pixels inside the pieces, "
                                            << dots.single << " of them single dots, first at" << placesOf(dots);
    }
}

// The pieces' anti-aliased rims lie over their drop shadows, so the picture at 1:1 shows no beads
// along them. A shadow laid over a rim's translucent pixels darkened them into a dark line one pixel
// wide on the side away from the light, broken into single dots at every step of a slanted or curved
// edge: from 470 to 3,400 of them per megapixel in these scenes, against 2 to 13 without it.
TEST(PuzzlePiecesCleanPicture, RimsShowNoDarkBeads)
{
    const std::vector<uint8_t> judged = outsideTheChecker();
    for (const Case& c : cases)
    {
        const Scene scene = renderScene(c.seed, c.paperFade);
        ASSERT_TRUE(scene.picture) << nameOf(c);
        const testing_support::DarkDots dots = testing_support::findDarkDots(*scene.picture, &judged);
        EXPECT_LT(dots.singlePerMegapixel(), 100.0) << nameOf(c) << ": " << dots.singlePerMegapixel()
                                                  << " single dots per megapixel, first at" << placesOf(dots);
    }
}
