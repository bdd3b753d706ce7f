/*
 * Checks how a jigsaw layer turns the bright regions of a cut template into pieces, each with a
 * mask, a placement, a seed and a share of the photo. Some tests hand createPiecesFromTemplate a
 * template drawn in memory; others let the layer build its own from a cut sheet, either through
 * createPuzzleMasks or as a first render does. Two layers given equal settings are compared field
 * by field and mask byte by mask byte, so the order of cutting and rescaling can be varied while
 * the result must stay the same. Where geometry matters, mask pixels are mapped back to template
 * coordinates and counted inside or outside the expected outline. The remaining tests cover the
 * cut-out shapes, the silhouette lists, odd settings and the rendered picture.
 */
#include "CutTemplate.h"
#include "CutoutShapes.h"
#include "LayerCallback.h"
#include "PuzzlePieces.h"
#include "SeededRandom.h"
#include "ShapeSilhouettes.h"

#include "JigsawScene.h"
#include "MessagePump.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <vector>

namespace
{
    using testing_support::makeImage;
    using Ref = SxRef<SxImageAlphaByte>;

    // Gives a layer the preview photo that its cut is measured against. The tests declare the
    // owner ahead of the layers that point to it, so it is destroyed after them.
    class PreviewOwner : public LayerCallback
    {
    public:
        PreviewOwner(int width, int height) : preview(makeImage(width, height, packColor(255, 9, 9, 9))) {}
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview;
    };

    Ref filled(int width, int height, uint8_t value)
    {
        Ref image = Ref::adopt(SxImageAlphaByte::create(width, height));
        // Fills the image as one block of width * height bytes, which relies on rows following
        // each other without padding. The mask comparisons with memcmp rely on the same layout.
        std::memset(image->data, value, static_cast<size_t>(width) * static_cast<size_t>(height));
        return image;
    }

    // A template of square cells `cell` pixels apart, separated by dark lines 4 pixels wide.
    Ref gridTemplate(int width, int height, int cell)
    {
        Ref image = filled(width, height, 255);
        // With cell = 100, columns 0 to 3 are dark and 4 to 99 bright, so a cell is 96 x 96
        // pixels. The template starts with a dark line at its left and top; at 800 x 800 the last
        // cells run right up to the other two edges.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if (x % cell < 4 || y % cell < 4)
                    image->getRow(y)[x] = 0;
        return image;
    }

    // A disc of the given size inside the standard 10-pixel margin.
    Ref discShape(int side)
    {
        Ref disc = filled(side, side, 0);
        // The radius is half the side and distances are taken from pixel centres (the + 0.5), so
        // the disc is symmetric and reaches all four sides of its square.
        const float r = static_cast<float>(side) / 2.0f;
        for (int y = 0; y < side; ++y)
            for (int x = 0; x < side; ++x)
                if (std::hypot(static_cast<float>(x) + 0.5f - r, static_cast<float>(y) + 0.5f - r) < r)
                    disc->getRow(y)[x] = 255;
        // The margin is added here, not drawn: the 300-pixel disc is scaled to 1500 and gets 10
        // empty pixels on each side, which makes 1520.
        return Ref::adopt(makeListedCutoutShape(*disc));
    }

    // The block must be filled before anything cuts, since the cut reads its settings from there.
    // Two layers made with the same seed are therefore expected to give identical pieces.
    std::unique_ptr<PuzzlePieces> makeLayer(float seed)
    {
        auto layer = std::make_unique<PuzzlePieces>();
        layer->setCutSheetLoader(testing_support::drawnCutSheet);
        PuzzlePiecesAutoTileData& block = layer->getPuzzleData();
        block.seed = seed;
        // This holds the index of the cut style, as the test of odd settings shows by filling it
        // from its style column.
        block.tileRatio = 0;
        block.tileSize = 0.5f;
        block.imageShift = 0.6f;
        block.curl = 0.3f;
        return layer;
    }

    // The context a preview (or a full-size) render over `image` hands the layer.
    LayerRenderContext renderOver(SxImageRgbaBytes* image, bool fullSizeRender)
    {
        LayerRenderContext context;
        context.inputImage = image;
        context.baseOutputImage = image;
        context.fullSizeRender = fullSizeRender;
        return context;
    }

    // Cuts the pieces as the layer's first render in that context does.
    void cutAsFirstRender(PuzzlePieces& layer, LayerRenderContext& context)
    {
        layer.ensureCompositeImage(context);
        layer.cutPiecesForRender(context);
    }

    // Where each piece's mask covers the template, as (x, y) of the template: at the cut size the mask
    // lies on the piece's rectangle pixel for pixel. scale = template size / image size.
    template <typename Visit> void forEachMaskPixel(const PuzzlePiecesPlacement& piece, float scale, Visit&& visit)
    {
        const SxImageAlphaByte& mask = *piece.maskImage;
        // Takes the rectangle's corner from image to template pixels; rounding absorbs the small
        // float error of the remap. For centre 150, width 120 and scale 1 the left is 90, so mask
        // column 10, the first one past the margin, lands on template column 100.
        const int left = juce::roundToInt((piece.center.x - piece.size.x / 2.0f) * scale);
        const int top = juce::roundToInt((piece.center.y - piece.size.y / 2.0f) * scale);
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
                if (mask.getRow(y)[x] != 0)
                    visit(left + x, top + y);
    }

    // Compares floats for exact equality on purpose: equal inputs must give equal pieces, not
    // merely close ones. An ASSERT in here only leaves this helper, so the calling test carries on
    // after it.
    void expectSamePieces(const PuzzlePieces& a, const PuzzlePieces& b)
    {
        // Checked first because the loop indexes both layers with the count of the first.
        ASSERT_EQ(a.tiles.size(), b.tiles.size());
        for (size_t i = 0; i < a.tiles.size(); ++i)
        {
            SCOPED_TRACE(i);
            const PuzzlePiecesPlacement& p = a.getPiece(i);
            const PuzzlePiecesPlacement& q = b.getPiece(i);
            // A different seed means a different piece, so the comparison stops here instead of
            // listing each field that follows from it.
            ASSERT_EQ(p.seed, q.seed);
            EXPECT_EQ(p.center, q.center);
            EXPECT_EQ(p.size, q.size);
            EXPECT_EQ(p.orientation, q.orientation);
            EXPECT_EQ(p.imagePlacement.center, q.imagePlacement.center);
            EXPECT_EQ(p.imagePlacement.size, q.imagePlacement.size);
            EXPECT_EQ(p.imagePlacement.orientation, q.imagePlacement.orientation);
            EXPECT_EQ(p.originalCenter, q.originalCenter);
            EXPECT_EQ(p.originalScale, q.originalScale);
            EXPECT_EQ(p.curl, q.curl);
            EXPECT_EQ(p.isSelected, q.isSelected);
            EXPECT_EQ(p.puzzlePieceFileName, q.puzzlePieceFileName);
            ASSERT_TRUE(p.maskImage && q.maskImage);
            // Both dimensions must agree before the memcmp below, which reads the first mask's
            // byte count from both buffers.
            ASSERT_EQ(p.maskImage->width, q.maskImage->width);
            ASSERT_EQ(p.maskImage->height, q.maskImage->height);
            EXPECT_EQ(0,
                      std::memcmp(p.maskImage->data, q.maskImage->data,
                                  static_cast<size_t>(p.maskImage->width) * static_cast<size_t>(p.maskImage->height)));
        }
    }
} // namespace

TEST(PieceExtraction, RegionsBecomePiecesWithMasksOnTheirRectangles)
{
    struct Case
    {
        const char* name;
        SxBounds region;
        uint8_t value;
        juce::Point<float> centre;
        juce::Point<float> size;
        uint8_t maskValue;
    };
    // The bounds include their last pixel: 100 to 199 is 100 pixels, plus a margin of 10 on each
    // side gives 120, and the centre is 90 + 60 = 150. The single pixel gives 1 + 20 = 21 with
    // half of it rounded down, so its centre is 20 + 10 = 30.
    const Case cases[] = {
        { "100 x 100 block", { 100.0f, 40.0f, 199.0f, 139.0f }, 255, { 150.0f, 90.0f }, { 120.0f, 120.0f }, 255 },
        { "one pixel at the threshold", { 30.0f, 20.0f, 30.0f, 20.0f }, 100, { 30.0f, 20.0f }, { 21.0f, 21.0f }, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PuzzlePieces layer;
        // The background of 99 lies one below the lowest value that belongs to a region, so only
        // the filled rectangle may become a piece.
        Ref cutTemplate = filled(300, 200, 99);
        cutTemplate->fillRect(c.region, c.value);
        layer.createPiecesFromTemplate(*cutTemplate, { 300, 200 });

        ASSERT_EQ(layer.tiles.size(), 1u);
        const PuzzlePiecesPlacement& piece = layer.getPiece(0);
        // The frames of template and image coincide here, up to the rounding of the remap.
        EXPECT_NEAR(piece.center.x, c.centre.x, 1e-3f);
        EXPECT_NEAR(piece.center.y, c.centre.y, 1e-3f);
        EXPECT_EQ(piece.size, c.size);
        EXPECT_EQ(piece.originalCenter, piece.center);
        EXPECT_EQ(piece.originalScale, c.size);
        EXPECT_TRUE(piece.isSelected);
        // The number in the name is the order in which regions were cut. Later tests use it to
        // detect shuffling and to match a piece with its region.
        EXPECT_EQ(piece.puzzlePieceFileName, "puzzlePieceFileName0");
        const SxImageAlphaByte& mask = *piece.maskImage;
        ASSERT_EQ(mask.width, static_cast<int>(c.size.x));
        ASSERT_EQ(mask.height, static_cast<int>(c.size.y));
        for (int y = 0; y < mask.height; ++y)
            for (int x = 0; x < mask.width; ++x)
            {
                // The outer 10 pixels on every side must stay 0. A template value of 100 arrives
                // in the mask as 1, which still counts as covered because coverage is tested as
                // non-zero.
                const bool inside = x >= 10 && y >= 10 && x < mask.width - 10 && y < mask.height - 10;
                ASSERT_EQ(mask.getRow(y)[x], inside ? c.maskValue : 0) << x << ", " << y;
            }
    }

    // A template with no pixel at the threshold must give an empty list of pieces.
    PuzzlePieces layer;
    Ref dark = filled(300, 200, 99);
    layer.createPiecesFromTemplate(*dark, { 300, 200 });
    EXPECT_TRUE(layer.tiles.empty());
}

TEST(PieceExtraction, PieceSeedsAndPhotoJitterFollowTheBlock)
{
    PreviewOwner owner(400, 300);
    PuzzlePieces layer;
    layer.setCallback(&owner);
    layer.getPuzzleData().seed = 0.5f;
    layer.getPuzzleData().imageShift = 0.0f;
    juce::Point<float> centre { 100.0f, 50.0f };
    juce::Point<float> size { 60.0f, 40.0f };
    const PuzzlePiecesPlacement& still = layer.addPiece(0, centre, size);
    // Pins the seed that follows from block seed 0.5 and index 0; a change in how seeds are
    // derived shows up here.
    EXPECT_EQ(still.seed, 5501);
    // Without image shift the photo lies exactly on the preview: centred at 400 / 2 and 300 / 2,
    // at full size and unturned.
    EXPECT_EQ(still.imagePlacement.center, juce::Point<float>(200.0f, 150.0f));
    EXPECT_EQ(still.imagePlacement.size, juce::Point<float>(400.0f, 300.0f));
    EXPECT_EQ(still.imagePlacement.orientation, 0.0);

    layer.getPuzzleData().imageShift = 1.0f;
    for (int i = 0; i < 50; ++i)
    {
        centre = { 10.0f * static_cast<float>(i), 33.0f };
        const PuzzlePiecesPlacement& moved = layer.addPiece(i, centre, size);
        // The growth is read back from the width, and the height must have grown by the same
        // factor so the photo keeps its proportions. At full shift the width lies from 400 up to,
        // but not including, 440.
        const float grow = moved.imagePlacement.size.x / 400.0f;
        EXPECT_GE(grow, 1.0f);
        EXPECT_LT(grow, 1.1f);
        EXPECT_FLOAT_EQ(moved.imagePlacement.size.y / 300.0f, grow);
        EXPECT_LE(std::abs(moved.imagePlacement.orientation), 0.05);
    }
}

TEST(PieceExtraction, TheSameInputsGiveTheSameShuffledPieces)
{
    PreviewOwner owner(1400, 933);
    auto first = makeLayer(0.25f);
    auto second = makeLayer(0.25f);
    for (auto* layer : { first.get(), second.get() })
    {
        // The cut measures itself against the callback's preview, so the callback is set first.
        // Both layers share one owner and thus one picture size.
        layer->setCallback(&owner);
        layer->createPuzzleMasks();
    }
    // Enough pieces are needed for the comparison and the shuffle check below to mean something.
    ASSERT_GT(first->tiles.size(), 20u);
    expectSamePieces(*first, *second);
    EXPECT_TRUE(first->selectFirstPending);
    EXPECT_TRUE(first->moveImageChecked);
    // After a full cut exactly one piece is left selected.
    EXPECT_EQ(std::count_if(first->tiles.begin(), first->tiles.end(), [](const auto& t) { return t->isSelected; }), 1);

    // Shuffled: the file names (the cut order) no longer run in order.
    int inPlace = 0;
    for (size_t i = 0; i < first->tiles.size(); ++i)
        inPlace += first->getPiece(i).puzzlePieceFileName == "puzzlePieceFileName" + juce::String(i);
    // A random order leaves about one piece in its own place on average, so half of them is a very
    // loose bound that still catches an unshuffled list.
    EXPECT_LT(inPlace, static_cast<int>(first->tiles.size()) / 2);

    // Every piece lies on the preview photo and carries its share of it.
    for (size_t i = 0; i < first->tiles.size(); ++i)
    {
        const PuzzlePiecesPlacement& piece = first->getPiece(i);
        EXPECT_GT(piece.center.x, -60.0f);
        EXPECT_LT(piece.center.x, 1460.0f);
        EXPECT_GT(piece.center.y, -60.0f);
        EXPECT_LT(piece.center.y, 993.0f);
        // The photo is only ever enlarged by the jitter, so its width on a piece is never below
        // the preview's 1400.
        EXPECT_GE(piece.imagePlacement.size.x, 1400.0f);
    }
}

TEST(PieceExtraction, ACutShowsTheMoveImageFlagInTheShownControlsOnceTheMessageArrives)
{
    class RecordingControls : public PhotoJoinerControlsView
    {
    public:
        explicit RecordingControls(std::vector<bool>& record) : shown(record) {}
        void showMoveImageChecked(bool checked) override { shown.push_back(checked); }
        // Refers to the test's own vector, so the record can still be read after the controls are
        // deleted.
        std::vector<bool>& shown;
    };
    // What is taken away between the cut, which posts the message, and the moment the message is
    // delivered.
    enum class Before
    {
        nothing,
        controlsGo,
        panelsGo,
        layerGoes
    };
    struct Case
    {
        const char* what;
        Before before;
        std::vector<bool> shown;
    };
    PreviewOwner owner(300, 200);
    for (const Case& c : { Case { "shown controls", Before::nothing, { true } },
                           Case { "controls deleted before the message", Before::controlsGo, {} },
                           Case { "panels torn down before the message", Before::panelsGo, {} },
                           Case { "layer deleted before the message", Before::layerGoes, {} } })
    {
        SCOPED_TRACE(c.what);
        std::vector<bool> shown;
        auto controls = std::make_unique<RecordingControls>(shown);
        // Declared after the controls, so at the end of each round the layer goes first and does
        // not outlive controls it still points to.
        auto layer = makeLayer(0.25f);
        layer->setCallback(&owner);
        layer->setControls(controls.get());
        // Sets the flag at once but leaves the controls alone; they are told only when the message
        // queue runs.
        layer->createPuzzleMasks();
        EXPECT_TRUE(layer->moveImageChecked);
        EXPECT_TRUE(shown.empty()) << "shown only on the message thread's turn";

        // In the first branch the layer is left holding the controls' address, in the last the
        // message outlives its sender. Neither may be reached when the message is delivered.
        if (c.before == Before::controlsGo)
            controls.reset();
        else if (c.before == Before::panelsGo)
            layer->destroyUI();
        else if (c.before == Before::layerGoes)
            layer.reset();
        // The queue is run after the deletion, so a message that arrives too late must do nothing:
        // the record stays empty in every case but the first.
        EXPECT_TRUE(testing_support::dispatchPendingMessages());
        EXPECT_EQ(shown, c.shown);
    }
}

TEST(PieceExtraction, AFullSizeFirstCutEqualsAPreviewCutScaledUp)
{
    PreviewOwner owner(1400, 933);
    // Exactly twice the preview in both directions (1400 to 2800, 933 to 1866), so scaling loses
    // nothing and the float fields can be compared exactly.
    const auto full = makeImage(2800, 1866, packColor(255, 1, 2, 3));

    auto saved = makeLayer(0.75f);
    saved->setCallback(&owner);
    LayerRenderContext preview = renderOver(owner.preview.get(), false);
    cutAsFirstRender(*saved, preview);
    // Carries the finished preview pieces over to the full size; the other layer is never rescaled
    // and must arrive at the same numbers in its first render.
    saved->rescaleToImage(owner.preview.get(), full.get());

    auto batch = makeLayer(0.75f);
    // The full-size render still needs the preview, because the pieces must come out as if they
    // had been cut on it.
    batch->setCallback(&owner);
    LayerRenderContext fullSize = renderOver(full.get(), true);
    cutAsFirstRender(*batch, fullSize);

    // A cut in a render must clear the flag that asked for it.
    EXPECT_FALSE(batch->needsTileGeneration);
    ASSERT_GT(batch->tiles.size(), 20u);
    expectSamePieces(*saved, *batch);

    // The pieces spread over the whole full-size picture, and each shows the whole photo.
    SxBounds spread;
    // Collects the union of the pieces' rectangles. Pieces left in preview coordinates would end
    // near 1400 and fail the bound of 2700, which allows 100 pixels from the edge of 2800.
    for (size_t i = 0; i < batch->tiles.size(); ++i)
    {
        spread.addBounds(batch->getPiece(i).getBounds());
        EXPECT_GE(batch->getPiece(i).imagePlacement.size.x, 2800.0f);
    }
    EXPECT_LT(spread.left, 100.0f);
    EXPECT_GT(spread.right, 2700.0f);
    EXPECT_LT(spread.top, 100.0f);
    EXPECT_GT(spread.bottom, 1766.0f);

    // A layer that already has pieces keeps them.
    const int32_t firstSeed = batch->getPiece(0).seed;
    // Raises the flag again and changes the seed, so a renewed cut would give other piece seeds.
    // Since the layer already has pieces, the call must leave them as they are.
    batch->needsTileGeneration = true;
    batch->getPuzzleData().seed = 0.1f;
    batch->cutPiecesForRender(fullSize);
    EXPECT_EQ(batch->getPiece(0).seed, firstSeed);
}

TEST(PieceExtraction, PiecesFirstCutInASaveComeBackAsThePreviewCut)
{
    // The order of a save: the layer is carried to the full size before its first render cuts it.
    PreviewOwner owner(1400, 933);
    // The factors are about 0.42857 across and 0.42872 down, neither exact in floating point.
    // Going to this size and back must nevertheless restore the preview's numbers exactly.
    const auto full = makeImage(600, 400, packColor(255, 1, 2, 3));
    auto onPreview = makeLayer(0.75f);
    onPreview->setCallback(&owner);
    LayerRenderContext preview = renderOver(owner.preview.get(), false);
    cutAsFirstRender(*onPreview, preview);

    auto saved = makeLayer(0.75f);
    saved->setCallback(&owner);
    // Rescales a layer that has no pieces yet, so only its later cut can bring them to the full
    // size.
    saved->rescaleToImage(owner.preview.get(), full.get());
    LayerRenderContext fullSize = renderOver(full.get(), true);
    cutAsFirstRender(*saved, fullSize);
    ASSERT_GT(saved->tiles.size(), 20u);
    // The photo is at most 1.1 times the picture's width, so 660 for 600 pixels, while a placement
    // still in preview pixels would be at least 1400.
    EXPECT_LT(saved->getPiece(0).imagePlacement.size.x, 700.0f) << "cut at the full size";
    // Takes its arguments in the same order as rescaleToImage, preview first, but carries the
    // pieces back the other way.
    saved->rescaleFromImage(owner.preview.get(), full.get());

    expectSamePieces(*onPreview, *saved);
}

TEST(PieceExtraction, ACutOutShapeBecomesOnePieceAndCutsItsNeighbours)
{
    struct Case
    {
        const char* name;
        Ref mask;
        bool round;
        int imageSide;
        // The template may be larger than the image: 800 over 200 gives a scale of 4, so a shape
        // of 70 image pixels covers 280 template pixels.
        int templateSide;
        int cell; // grid cells of the template; 0 for one bright area
        float shapeSize;
        int margin; // the empty border of the mask
    };
    const Case cases[] = {
        { "disc over four cells", discShape(300), true, 200, 800, 200, 70.0f, 10 },
        { "square on one bright area", Ref::adopt(makeListedCutoutShape(*filled(300, 300, 255))), false, 1400, 5000, 0,
          355.0f, 10 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PuzzlePieces layer;
        auto shape = std::make_unique<LayoutPuzzlePiecesPlacement>();
        shape->shapeMask = c.mask;
        shape->center = { c.imageSide / 2.0f, c.imageSide / 2.0f };
        shape->size = { c.shapeSize, c.shapeSize };
        // The corners follow from centre and size, so they are updated after both are set and
        // before the cut uses the shape.
        shape->updateCorners();
        layer.layoutTiles.push_back(std::move(shape));

        Ref cutTemplate = c.cell > 0 ? gridTemplate(c.templateSide, c.templateSide, c.cell)
                                     : filled(c.templateSide, c.templateSide, 255);
        layer.createPiecesFromTemplate(*cutTemplate, { c.imageSide, c.imageSide });
        ASSERT_GE(layer.tiles.size(), 2u);

        // In template pixels: the shape's rectangle and the shape proper inside its margin.
        const float scale = static_cast<float>(c.templateSide) / static_cast<float>(c.imageSide);
        const float half = c.shapeSize * scale / 2.0f;
        // Leaves out the mask's empty border. For the disc, half is 140 and inner is 140 * 1500 /
        // 1520, about 138.2.
        const float inner = half * static_cast<float>(c.mask->width - 2 * c.margin) / static_cast<float>(c.mask->width);
        // Measures from the template's centre to a pixel's centre. The larger of the two offsets
        // makes "closer than r" a square, as hypot makes it a disc, so one set of limits serves
        // both shapes.
        const auto distance = [&](int x, int y)
        {
            const float dx = static_cast<float>(x) + 0.5f - c.templateSide / 2.0f;
            const float dy = static_cast<float>(y) + 0.5f - c.templateSide / 2.0f;
            return c.round ? std::hypot(dx, dy) : std::max(std::abs(dx), std::abs(dy));
        };

        // The piece under the shape's centre is the shape: nothing of it reaches past the shape's rectangle,
        // and no other piece reaches into the shape.
        int shapePieces = 0;
        for (size_t i = 0; i < layer.tiles.size(); ++i)
        {
            // The limits leave 2 pixels outside and 3 inside for the soft edge of the scaled mask.
            int outside = 0, inside = 0, centre = 0;
            forEachMaskPixel(layer.getPiece(i), scale,
                             [&](int x, int y)
                             {
                                 const float d = distance(x, y);
                                 outside += d > half + 2.0f;
                                 inside += d < inner - 3.0f;
                                 centre += d < 2.0f;
                             });
            // A piece that covers the centre is the shape and must have nothing outside; any other
            // piece must have nothing inside. The disc's centre lies on a crossing of grid lines,
            // so the shape has to join four cells into one piece.
            shapePieces += centre > 0;
            EXPECT_EQ(centre > 0 ? outside : inside, 0);
        }
        EXPECT_EQ(shapePieces, 1);
    }
}

// The cut around a cut-out shape lies within the shape's rectangle: a loaded
// shape that reaches its image's edge is not cut along that edge, and the
// template outside its rectangle is left whole.
TEST(PieceExtraction, ALoadedShapeReachingItsImageEdgeIsCutOnlyInsideItsRectangle)
{
    // The left half of the image is the shape: it reaches the left, top and bottom edges.
    Ref halfFilled = filled(300, 300, 0);
    for (int y = 0; y < 300; ++y)
        std::fill_n(halfFilled->getRow(y), 150, uint8_t(255));
    const int imageSide = 1400, templateSide = 5000;
    const float shapeSize = 355.0f;
    PuzzlePieces layer;
    auto shape = std::make_unique<LayoutPuzzlePiecesPlacement>();
    // A loaded shape gets no margin, so its filled half really touches the mask's border on three
    // sides.
    shape->shapeMask = Ref::adopt(makeCustomCutoutShape(*halfFilled));
    shape->center = { imageSide / 2.0f, imageSide / 2.0f };
    shape->size = { shapeSize, shapeSize };
    shape->updateCorners();
    layer.layoutTiles.push_back(std::move(shape));

    Ref cutTemplate = filled(templateSide, templateSide, 255);
    layer.createPiecesFromTemplate(*cutTemplate, { imageSide, imageSide });
    ASSERT_FALSE(layer.tiles.empty());

    // Which template pixels some piece covers.
    const float scale = static_cast<float>(templateSide) / static_cast<float>(imageSide);
    // One flag for each of the 5000 x 5000 template pixels. Whatever no piece covers in the end
    // has been cut away, as the template was bright throughout.
    std::vector<bool> covered(static_cast<size_t>(templateSide) * templateSide, false);
    for (size_t i = 0; i < layer.tiles.size(); ++i)
        forEachMaskPixel(layer.getPiece(i), scale,
                         [&](int x, int y)
                         {
                             // The coordinates come from rounded rectangles and are used as an
                             // index, so those beyond the template are dropped.
                             if (x >= 0 && y >= 0 && x < templateSide && y < templateSide)
                                 covered[static_cast<size_t>(y) * templateSide + x] = true;
                         });

    const float centre = templateSide / 2.0f;
    const float half = shapeSize * scale / 2.0f;
    int cutOutside = 0, cutInside = 0, cutInShape = 0;
    for (int y = 0; y < templateSide; ++y)
        for (int x = 0; x < templateSide; ++x)
        {
            if (covered[static_cast<size_t>(y) * templateSide + x])
                continue;
            const float dx = static_cast<float>(x) + 0.5f - centre;
            const float dy = static_cast<float>(y) + 0.5f - centre;
            const float d = std::max(std::abs(dx), std::abs(dy));
            cutOutside += d > half + 1.0f;
            cutInside += d < half - 1.0f;
            // The shape fills the left half of its rectangle and its only inner edge runs at dx =
            // 0. The pixel of slack keeps that cut from being counted as damage to the shape.
            cutInShape += d < half - 1.0f && dx < -1.0f;
        }
    EXPECT_EQ(cutOutside, 0) << "nothing is cut outside the shape's rectangle";
    // The rectangle is about 1268 pixels high, so even a cut one pixel wide gives about twice the
    // 633 asked for.
    EXPECT_GT(cutInside, static_cast<int>(half)) << "the shape's right edge is cut along its whole height";
    EXPECT_EQ(cutInShape, 0) << "the shape itself stays whole";
}

TEST(PieceExtraction, AConformShapeKeepsOnlyWhatLiesInsideIt)
{
    PuzzlePieces layer;
    Ref disc = filled(200, 200, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x)
            if (std::hypot(static_cast<float>(x) - 99.5f, static_cast<float>(y) - 99.5f) < 100.0f)
                disc->getRow(y)[x] = 255;
    PuzzlePiecesAutoTileData& block = layer.getPuzzleData();
    block.conformShape = disc;
    // Centred on the template and 500 pixels wide, the 200-pixel disc is enlarged 2.5 times to a
    // radius of 250.
    block.conformPlacement = SxPlacement({ 400.0f, 400.0f }, { 500.0f, 500.0f }, 0.0);

    Ref cutTemplate = gridTemplate(800, 800, 100);
    layer.createPiecesFromTemplate(*cutTemplate, { 800, 800 });
    ASSERT_GT(layer.tiles.size(), 10u);
    // The disc spans 150 to 650 in each direction, which touches at most 6 x 6 of the 64 cells, so
    // cells wholly outside must have vanished.
    EXPECT_LT(layer.tiles.size(), 49u);
    // Nothing lies outside the disc of radius 250 beyond its soft edge (one shape pixel, 2.5 template pixels).
    size_t clipped = 0;
    for (size_t i = 0; i < layer.tiles.size(); ++i)
    {
        int beyond = 0, area = 0;
        forEachMaskPixel(layer.getPiece(i), 1.0f,
                         [&](int x, int y)
                         {
                             ++area;
                             beyond += std::hypot(static_cast<float>(x) + 0.5f - 400.0f,
                                                  static_cast<float>(y) + 0.5f - 400.0f) > 254.0f;
                         });
        EXPECT_EQ(beyond, 0);
        // A whole cell has 96 * 96 = 9216 pixels, so fewer than 8100 means that the disc has
        // trimmed it.
        clipped += area < 90 * 90;
    }
    EXPECT_GT(clipped, 0u);

    // Moves the shape far off the template. Nothing can remain, and the pieces of the first cut
    // must be gone as well, since the list ends up empty.
    block.conformPlacement = SxPlacement({ 5000.0f, 5000.0f }, { 100.0f, 100.0f }, 0.0);
    Ref again = gridTemplate(800, 800, 100);
    layer.createPiecesFromTemplate(*again, { 800, 800 });
    EXPECT_TRUE(layer.tiles.empty());
}

TEST(PieceExtraction, ListedCutOutShapesKeepAMarginAndLoadedOnesNone)
{
    struct Case
    {
        const char* name;
        bool custom;
        int width, height;
        int expectedWidth, expectedHeight;
    };
    // Listed shapes are brought to 1500 on the longer side, up or down, before 20 is added: 3000 x
    // 1500 becomes 1500 x 750, then 1520 x 770. Loaded ones are brought to 3000 with nothing
    // added.
    const Case cases[] = {
        { "listed, wide", false, 3000, 1500, 1520, 770 },
        { "listed, small and tall", false, 100, 300, 520, 1520 },
        { "loaded, wide", true, 1000, 500, 3000, 1500 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const Ref source = filled(c.width, c.height, 255);
        const Ref shape = Ref::adopt(c.custom ? makeCustomCutoutShape(*source) : makeListedCutoutShape(*source));
        ASSERT_TRUE(shape);
        EXPECT_EQ(shape->width, c.expectedWidth);
        EXPECT_EQ(shape->height, c.expectedHeight);
        for (int y = 0; y < shape->height; ++y)
            for (int x = 0; x < shape->width; ++x)
            {
                const int m = c.custom ? 0 : 10;
                const bool margin = x < m || y < m || x >= shape->width - m || y >= shape->height - m;
                ASSERT_EQ(shape->getRow(y)[x], margin ? 0 : 255) << x << ", " << y;
            }
    }
    // An empty source gives a null reference, so a caller has to test the result before using it.
    EXPECT_FALSE(Ref::adopt(makeCustomCutoutShape(SxImageAlphaByte())));
}

TEST(PieceExtraction, ShapeListsHoldSilhouettesAndThumbnailsInTheSameOrder)
{
    using ShapeSilhouettes::Group;
    struct Case
    {
        Group group;
        int longerSide;
    };
    for (const Case& c : { Case { Group::cutout, 1500 }, Case { Group::conform, 2400 } })
    {
        const auto names = ShapeSilhouettes::getNames(c.group);
        ASSERT_GE(names.size(), 6u);
        for (size_t i = 0; i < names.size(); ++i)
        {
            SCOPED_TRACE(names[i]);
            const auto thumbnail = ShapeSilhouettes::drawThumbnail(c.group, i);
            EXPECT_EQ(thumbnail.width, 130);
            EXPECT_EQ(thumbnail.height, 130);
            // The first conform entry is checked for its thumbnail and name only; no silhouette is
            // asked of it.
            if (c.group == Group::conform && i == 0)
            {
                EXPECT_EQ(names[i], "00_shape");
                continue;
            }
            const auto shape = ShapeSilhouettes::drawShape(c.group, i);
            EXPECT_EQ(std::max(shape.width, shape.height), c.longerSide);
            // White on black, with anti-aliased edges, and never touching the border.
            const auto [low, high] = std::minmax_element(shape.pixels.begin(), shape.pixels.end());
            EXPECT_EQ(*low, 0);
            EXPECT_EQ(*high, 255);
            // Counts only values well away from black and white, so a hard-edged drawing cannot
            // pass.
            const size_t soft = static_cast<size_t>(
                std::count_if(shape.pixels.begin(), shape.pixels.end(), [](uint8_t v) { return v > 20 && v < 235; }));
            EXPECT_GT(soft, 0u);
            // These are the first width entries of the pixel array, that is, the top row.
            for (int x = 0; x < shape.width; ++x)
                ASSERT_EQ(shape.pixels[static_cast<size_t>(x)], 0);
        }
    }
    EXPECT_EQ(ShapeSilhouettes::getNames(Group::cutout).front(), "Heart");
}

TEST(PieceExtraction, OddStoredSettingsAndMissingSheetsCutSafely)
{
    struct Case
    {
        const char* name;
        int style;
        float tileSize;
        float seed;
        // When false, the loader hands back null, and the layer must end the cut without pieces.
        bool sheetPresent;
        bool expectPieces;
    };
    // Converting NaN, or a float far beyond the integer range such as 1e30, to an integer is
    // undefined in C++. Such settings must still lead to pieces with finite centres.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        { "style beyond the list", 17, 0.5f, 0.3f, true, true },
        { "negative piece size", 1, -3.0f, 0.3f, true, true },
        { "piece size not a number", 3, nan, 0.3f, true, true },
        { "seed not a number", 0, 0.5f, nan, true, true },
        { "seed beyond every integer", -2, 0.5f, 1e30f, true, true },
        { "missing sheet", 0, 0.5f, 0.3f, false, false },
    };
    PreviewOwner owner(300, 200);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        PuzzlePieces layer;
        layer.setCallback(&owner);
        // A plain grid of cells serves every style here; larger than any style's overlaps.
        layer.setCutSheetLoader([&](const juce::String&, const juce::String&)
                                { return c.sheetPresent ? gridTemplate(2600, 2600, 260).detach() : nullptr; });
        PuzzlePiecesAutoTileData& block = layer.getPuzzleData();
        block.tileRatio = c.style;
        block.tileSize = c.tileSize;
        block.seed = c.seed;
        layer.createPuzzleMasks();
        EXPECT_EQ(!layer.tiles.empty(), c.expectPieces);
        for (const auto& tile : layer.tiles)
            ASSERT_TRUE(std::isfinite(tile->center.x) && std::isfinite(tile->center.y));
    }
}

TEST(PieceExtraction, AnUncutLayerRendersAtFullSizeAsAPreviewCutThenSaved)
{
    PreviewOwner owner(160, 120);
    // A gradient makes every preview pixel different, and the values fit a byte: x ends at 159 and
    // y * 2 at 238. The full-size photo is one flat colour, so pixels taken from the wrong image
    // would show.
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            owner.preview->setPixel(packColor(255, static_cast<uint8_t>(x), static_cast<uint8_t>(y * 2), 90), x, y);
    const auto full = makeImage(320, 240, packColor(255, 120, 60, 30));
    const auto render = [&](PuzzlePiecesPro& layer, SxImageRgbaBytes& input, bool fullSize)
    {
        LayerRenderContext context;
        context.inputImage = context.baseOutputImage = &input;
        context.fullSizeRender = fullSize;
        // Matches the ratio of the two pictures, 320 to 160. The bounds on the next line include
        // the last pixel, hence the - 1.
        context.renderScale = fullSize ? 2.0f : 1.0f;
        context.bounds = { 0.0f, 0.0f, input.width - 1.0f, input.height - 1.0f };
        // Without this the second render of the same layer could be answered from its cache.
        layer.markNeedsRender();
        return layer.renderCached(context);
    };
    const auto makeUncut = [&]
    {
        // Reseeds the shared random source before each layer is built, so the renders of the first
        // layer do not shift what the second one draws.
        seedSystemRandom(5);
        auto layer = std::make_unique<PuzzlePiecesPro>();
        layer->setCallback(&owner);
        layer->setCutSheetLoader(testing_support::drawnCutSheet);
        layer->getPuzzleData().seed = 0.6f;
        layer->getPuzzleData().tileRatio = 1;
        layer->getPuzzleData().imageShift = 0.5f;
        return layer;
    };

    auto saved = makeUncut();
    render(*saved, *owner.preview, false);
    saved->rescaleToImage(owner.preview.get(), full.get());
    // The picture is borrowed from the layer, so the layer stays alive and is not rendered again
    // until the comparison is done.
    const SxImageRgbaBytes* savedPicture = render(*saved, *full, true);

    auto batch = makeUncut();
    const SxImageRgbaBytes* batchPicture = render(*batch, *full, true);

    ASSERT_TRUE(savedPicture != nullptr && batchPicture != nullptr);
    ASSERT_EQ(batchPicture->width, 320);
    ASSERT_EQ(batchPicture->height, 240);
    EXPECT_EQ(0, std::memcmp(savedPicture->data, batchPicture->data, savedPicture->rowBytes() * 240));
    // Delivers what the cuts have posted while both layers still exist, so that nothing is left
    // over for another test.
    EXPECT_TRUE(testing_support::dispatchPendingMessages());
}

TEST(PieceExtraction, EveryStylesPieceMasksEqualTheirFloodFills)
{
    // The template of each style's test sheet, cut into pieces; each region found again by a
    // raster scan and a flood fill from its first pixel gives the same mask byte for byte.
    for (int style = 0; style < 6; ++style)
    {
        SCOPED_TRACE(style);
        const CutTemplateSettings settings { style, 0.3f, 0.1f, 1401, 934 };
        const Ref cutTemplate =
            Ref::adopt(buildCutTemplate(settings, testing_support::drawnCutSheet("", getCutSheetName(style))));
        ASSERT_TRUE(cutTemplate);
        PuzzlePieces layer;
        // The layer gets a clone, so the scan below reads the template as it was built, whatever
        // the cut does to its own.
        layer.createPiecesFromTemplate(*Ref::adopt(cutTemplate->clone()), { 1401, 934 });
        ASSERT_GT(layer.tiles.size(), 4u);
        // Pieces are looked up by name, which makes the check independent of their order in the
        // list.
        std::map<juce::String, const PuzzlePiecesPlacement*> byName;
        for (size_t i = 0; i < layer.tiles.size(); ++i)
            byName[layer.getPiece(i).puzzlePieceFileName] = &layer.getPiece(i);

        const int w = cutTemplate->width, h = cutTemplate->height;
        SxImageAlphaByte found(w, h), fill(w, h);
        size_t regions = 0;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
            {
                // Skips dark pixels and regions already handled, so each region is entered exactly
                // once, at its first pixel in raster order.
                if (cutTemplate->getRow(y)[x] < 100 || found.getRow(y)[x] != 0)
                    continue;
                SxBounds box = cutTemplate->floodFill(fill, x, y);
                // The box includes its last pixel, so the size is the difference + 1, plus 2 * 10
                // of margin. A region from 100 to 199 gives 99 + 21 = 120.
                SxImageAlphaByte expected(int(box.right - box.left) + 21, int(box.bottom - box.top) + 21);
                // The copy gets its own bounds, so box stays as it was for the two calls after it.
                SxBounds copied = box;
                expected.copyRegionFrom(fill, copied, { 10.0f, 10.0f });
                found.unite(fill, box);
                // Empties the scratch image for the next region. Boxes of interlocking pieces
                // overlap, so leftovers would be copied into a neighbour's expected mask.
                fill.fillRect(box, 0);

                // Region numbers follow the raster scan and must agree with the layer's own
                // numbering. The counter moves on here, which is why the messages print regions -
                // 1.
                const auto piece = byName.find("puzzlePieceFileName" + juce::String(regions++));
                ASSERT_NE(piece, byName.end()) << "region " << regions - 1;
                const SxImageAlphaByte& mask = *piece->second->maskImage;
                ASSERT_EQ(mask.width, expected.width);
                ASSERT_EQ(mask.height, expected.height);
                ASSERT_EQ(0, std::memcmp(mask.data, expected.data, size_t(mask.width) * size_t(mask.height)))
                    << "region " << regions - 1;
            }
        // The loop proves that every region has its piece; equal counts prove that there are no
        // further pieces.
        EXPECT_EQ(regions, layer.tiles.size());
    }
}
