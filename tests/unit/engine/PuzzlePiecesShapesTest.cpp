/*
 * Checks how a jigsaw layer handles its pieces, its cut-out shapes and its conform shape, and what
 * it tells its tools and the wizard's view. ShapeScene builds a fresh layer with hand-placed
 * pieces and a loader that supplies small known images, so expected sizes can be worked out by
 * hand. The tests then call the layer as a tool or the wizard would and read back order,
 * selection, masks and placements. Two fake tools count the notices they get, and a recording view
 * lists the calls that reach it. Where the layer draws random numbers, a test seeds the system
 * generator first, or accepts a range.
 */
#include "CutoutShapes.h"
#include "JigsawScene.h"
#include "LayerSaveOptions.h"
#include "LayerTestDoubles.h"
#include "PuzzlePieces.h"
#include "SeededRandom.h"
#include "SxPropertySet.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
    using testing_support::PreviewOwner;

    // An alpha image of the given size, 255 inside the box (inclusive) and 0 elsewhere.
    SxImageAlphaByte* makeShape(int width, int height, juce::Rectangle<int> filled)
    {
        // The caller owns the returned image and either adopts it into an SxRef or hands it to the
        // layer. Only the 255s are written below, so the 0 background rests on create() giving
        // cleared pixels.
        SxImageAlphaByte* image = SxImageAlphaByte::create(width, height);
        for (int y = filled.getY(); y < filled.getBottom(); ++y)
            for (int x = filled.getX(); x < filled.getRight(); ++x)
                image->data[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = 255;
        return image;
    }

    // Reads the counter at the end of a mask name, so "shapeMask12" gives 12. A name without
    // digits after the prefix would give 0.
    int shapeNumber(const juce::String& name)
    {
        EXPECT_TRUE(name.startsWith("shapeMask"));
        return name.fromFirstOccurrenceOf("shapeMask", false, false).getIntValue();
    }

    // A jigsaw layer on a 400 x 300 preview with four pieces A..D (seeds 0..3) in a row, whose pack
    // shapes are a 300 x 150 cut-out "block" and a 200 x 100 conform "band" trimmed to 100 x 60.
    class ShapeScene
    {
    public:
        ShapeScene() : owner(400, 300)
        {
            layer.setCallback(&owner);
            // The pieces are laid out by hand below, so the layer starts in the state of one whose
            // tiles are already there.
            layer.needsTileGeneration = false;
            // Stands in for the shape pack. Each call builds a new image, and an unlisted group or
            // item gives null.
            layer.setCutSheetLoader(
                [](const juce::String& group, const juce::String& item) -> SxImageAlphaByte*
                {
                    if (group == "Puzzle_Cutout" && item == "block")
                        return makeShape(300, 150, { 0, 0, 300, 150 });
                    // The filled box covers x 50..149 and y 20..79, which leaves an empty border
                    // for the trimming to remove.
                    if (group == "Puzzle_Conform" && item == "band")
                        return makeShape(200, 100, { 50, 20, 100, 60 });
                    return nullptr;
                });
            for (int i = 0; i < 4; ++i)
            {
                auto piece = layer.createPlacement();
                auto& p = static_cast<PuzzlePiecesPlacement&>(*piece);
                p.seed = i;
                // Centres run 100, 150, 200, 250 with pieces 60 wide, so neighbours overlap by 10
                // and the row spans x 70..279, y 120..179.
                p.originalCenter = { 100.0f + 50.0f * static_cast<float>(i), 150.0f };
                p.originalScale = { 60.0f, 60.0f };
                p.center = p.originalCenter;
                p.size = p.originalScale;
                // The photo starts out filling the preview. Its centre is the middle of pixels
                // 0..399 and 0..299, hence 199.5 and 149.5.
                p.imagePlacement = SxPlacement({ 199.5f, 149.5f }, { 400.0f, 300.0f }, 0.0);
                // Centre and size were set directly, so the corners have to be brought up to date
                // before the piece is used.
                p.updateCorners();
                layer.tiles.push_back(std::move(piece));
            }
            layer.placementTool = &placementTool;
            layer.layoutPlacementTool = &layoutTool;
        }

        // Spells the current tile order by seed, not by index, so a piece keeps its letter
        // wherever it moves in the list.
        std::string order() const
        {
            std::string names;
            for (const auto& tile : layer.tiles)
                names += static_cast<char>('A' + tile->seed);
            return names;
        }

        // Declared before the layer, and so destroyed after it, because the layer is given its
        // address as callback.
        PreviewOwner owner;
        PuzzlePiecesPro layer;
        FakeTool placementTool, layoutTool;
    };
} // namespace

// Follows one drag of A and C from start to finish, then puts them back. The finishing call
// changes the stacking order and marks the pieces; putting back clears the marks but keeps the new
// order.
TEST(PuzzlePiecesShapes, DraggedPiecesEndLastMarkedAndPutBackRestoresThem)
{
    ShapeScene scene;
    PuzzlePieces& layer = scene.layer;
    layer.tiles[0]->isSelected = layer.tiles[2]->isSelected = true;

    // Copied before anything moves, since both calls below pass the placement as it was when the
    // drag began.
    SxPlacement before = *layer.tiles[0];
    // With false as the last argument the drag is still under way, so the order must not change
    // yet. Index 0 therefore still means A in the finishing call.
    layer.placementChanged(&scene.placementTool, layer.tiles[0].get(), before, false);
    EXPECT_EQ(scene.order(), "ABCD");

    for (PhotoJoinerPlacement* tile : layer.getSelectedTiles())
    {
        // Position, angle and size are all changed, so that putting back has each of them to
        // restore.
        tile->center += juce::Point<float>(30.0f, 90.0f);
        tile->orientation = 0.3;
        tile->size = { 70.0f, 50.0f };
        tile->updateCorners();
    }
    layer.placementChanged(&scene.placementTool, layer.tiles[0].get(), before, true);
    // The unselected B and D close up in their old order, and A and C follow in theirs. Indexes 2
    // and 3 are the dragged pieces from here on.
    EXPECT_EQ(scene.order(), "BDAC");
    for (size_t i = 0; i < 4; ++i)
        EXPECT_EQ(layer.getPiece(i).hasTileBeenMoved, i >= 2) << i;

    EXPECT_EQ(scene.placementTool.frameRefreshes, 0);
    layer.putBackSelected();
    EXPECT_EQ(scene.placementTool.frameRefreshes, 1) << "the frame fits the pieces where they are back";
    EXPECT_EQ(scene.order(), "BDAC");
    for (size_t i : { 2u, 3u })
    {
        const PuzzlePiecesPlacement& piece = layer.getPiece(i);
        EXPECT_FALSE(piece.hasTileBeenMoved);
        EXPECT_EQ(piece.center, piece.originalCenter);
        EXPECT_EQ(piece.size, piece.originalScale);
        EXPECT_EQ(piece.orientation, 0.0);
        // The photo covers the whole puzzle (x 70..279, y 120..179) at the preview's 4:3, centred on it:
        // a union started at zero would reach the origin and move the centre.
        EXPECT_NEAR(piece.imagePlacement.center.x, 174.5f, 1.0f);
        // The middle of the row's inclusive bounds: (70 + 279) / 2 = 174.5 and (120 + 179) / 2 =
        // 149.5.
        EXPECT_NEAR(piece.imagePlacement.center.y, 149.5f, 1.0f);
        EXPECT_NEAR(piece.imagePlacement.size.x, 210.0f, 2.0f);
        // The row is 210 x 60. At 4:3 the width decides: 210 * 3 / 4 = 157.5, which more than
        // covers the 60 rows.
        EXPECT_NEAR(piece.imagePlacement.size.y, 157.5f, 2.0f);
        EXPECT_EQ(piece.imagePlacement.orientation, 0.0);
    }
    // B was not selected, so its photo still has the size of the full preview.
    EXPECT_EQ(layer.getPiece(0).imagePlacement.size, juce::Point<float>(400.0f, 300.0f));
}

// Makes the same finishing call as a piece drag, but from the layout tool. Selection alone must
// not reorder or mark a piece; the calling tool decides.
TEST(PuzzlePiecesShapes, LayoutToolDragsChangeNoPieceOrder)
{
    ShapeScene scene;
    scene.layer.tiles[0]->isSelected = true;
    SxPlacement before = *scene.layer.tiles[0];
    scene.layer.placementChanged(&scene.layoutTool, scene.layer.tiles[0].get(), before, true);
    EXPECT_EQ(scene.order(), "ABCD");
    EXPECT_FALSE(scene.layer.getPiece(0).hasTileBeenMoved);
}

TEST(PuzzlePiecesShapes, APackCutoutShapeHasItsMarginSizeAndPlace)
{
    ShapeScene scene;
    PuzzlePieces& layer = scene.layer;
    // Draws the numbers in advance and then seeds again, so the layer meets the same sequence. The
    // order of draws matters: label first, then the y position (r1), then the x position (r2). An
    // extra draw in the layer would shift both positions.
    seedSystemRandom(21);
    systemRandomFloat(); // a new shape's default label
    const float r1 = systemRandomFloat();
    const float r2 = systemRandomFloat();
    seedSystemRandom(21);
    layer.addCutoutShape("block");

    ASSERT_EQ(layer.layoutTiles.size(), 1u);
    // Refers to the shape itself and not to its slot in the list, so it can still be read after
    // the second shape is added.
    const LayoutPuzzlePiecesPlacement& shape = *layer.layoutTiles[0];
    ASSERT_TRUE(shape.shapeMask);
    // The 300 x 150 shape enlarged five times is 1500 x 750, and a margin of 10 on every side
    // makes 1520 x 770.
    EXPECT_EQ(shape.shapeMask->width, 1520);
    EXPECT_EQ(shape.shapeMask->height, 770);
    // The index is row * width + column. Row 9 is the last of the ten margin rows 0..9, and column
    // 9 below is the last margin column.
    EXPECT_EQ(shape.shapeMask->data[9 * 1520 + 500], 0);     // margin row
    EXPECT_EQ(shape.shapeMask->data[400 * 1520 + 9], 0);     // margin column
    EXPECT_EQ(shape.shapeMask->data[400 * 1520 + 500], 255); // the shape itself
    EXPECT_FLOAT_EQ(shape.size.x, 355.0f);
    // The height follows the mask with its margin, not the bare 2:1 shape: 355 * 770 / 1520 is
    // about 179.8, where 2:1 would give 177.5.
    EXPECT_FLOAT_EQ(shape.size.y, 355.0f * 770.0f / 1520.0f);
    EXPECT_FLOAT_EQ(shape.center.x, 400.0f * r2);
    EXPECT_FLOAT_EQ(shape.center.y, 300.0f * r1);
    EXPECT_TRUE(shape.isSelected);

    layer.addCutoutShape("block");
    ASSERT_EQ(layer.layoutTiles.size(), 2u);
    EXPECT_FALSE(layer.layoutTiles[0]->isSelected);
    // Compared with the first shape's number and not with a constant, because the naming counter
    // belongs to the class and other tests may have advanced it.
    EXPECT_EQ(shapeNumber(layer.layoutTiles[1]->shapeMaskFileName), shapeNumber(shape.shapeMaskFileName) + 1);
}

TEST(PuzzlePiecesShapes, ConformShapeIsTrimmedFittedNamedAndRemovedByTheEmptyEntry)
{
    ShapeScene scene;
    PuzzlePieces& layer = scene.layer;
    layer.chooseConformShape("band");
    // Held by reference, so the checks after the second choice see the layer's current data.
    const PuzzlePiecesAutoTileData& data = layer.getPuzzleData();
    ASSERT_TRUE(data.conformShape);
    EXPECT_EQ(data.conformShape->width, 100);
    EXPECT_EQ(data.conformShape->height, 60);
    EXPECT_EQ(data.conformPlacement.center, juce::Point<float>(200.0f, 150.0f));
    EXPECT_FLOAT_EQ(data.conformPlacement.size.x, 400.0f);
    // 399 * 59 / 99 + 1 is about 238.8. Plain 400 * 60 / 100 would give 240, which the tolerance
    // of 1 rejects.
    EXPECT_NEAR(data.conformPlacement.size.y, 238.0f, 1.0f); // inclusive boxes: 399 * 59 / 99 + 1
    EXPECT_TRUE(data.conformPlacement.isSelected);
    EXPECT_TRUE(layer.hasShapes());
    EXPECT_EQ(data.tileShape, "band") << "the wizard opens on the chosen entry";

    // The loader has no image under this name. Choosing it removes the conform shape and its
    // placement, while the name itself is still stored as the choice.
    layer.chooseConformShape("00_shape");
    EXPECT_EQ(data.tileShape, "00_shape");
    EXPECT_FALSE(data.conformShape);
    EXPECT_FALSE(layer.hasShapes());
    EXPECT_TRUE(layer.getPlacements(&scene.layoutTool).empty());
}

// The shorter side is drawn at random from a range and the other follows from the ratio. At 1000 x
// 500 a height of 100..175 gives a width of 200..350; at 400 x 500 a width of 275..375 gives a
// height of about 344..469.
TEST(PuzzlePiecesShapes, CustomCutoutShapesTakeTheirSizeFromTheirRatio)
{
    struct Case
    {
        int width, height;
        bool wide;
        float low, high;
    };
    for (const Case& c : { Case { 1000, 500, true, 100.0f, 175.0f }, Case { 400, 500, false, 275.0f, 375.0f } })
    {
        SCOPED_TRACE(c.width);
        // Several seeds, because the size is random and one draw would say little about the range.
        for (int64_t seed : { 1, 2, 3 })
        {
            ShapeScene scene;
            seedSystemRandom(seed);
            // The filled box is the middle half of the image, so trimming would show as a mask
            // without its empty border. adopt() takes over the image made here.
            ASSERT_TRUE(scene.layer.addCustomCutoutShape(SxRef<SxImageAlphaByte>::adopt(
                makeShape(c.width, c.height, { c.width / 4, c.height / 4, c.width / 2, c.height / 2 }))));
            ASSERT_EQ(scene.layer.layoutTiles.size(), 1u);
            const LayoutPuzzlePiecesPlacement& shape = *scene.layer.layoutTiles[0];
            const float ratio = static_cast<float>(c.width) / static_cast<float>(c.height);
            if (c.wide)
            {
                EXPECT_GE(shape.size.y, c.low);
                EXPECT_LE(shape.size.y, c.high);
                EXPECT_FLOAT_EQ(shape.size.x, shape.size.y * ratio);
            }
            else
            {
                EXPECT_GE(shape.size.x, c.low);
                EXPECT_LE(shape.size.x, c.high);
                EXPECT_FLOAT_EQ(shape.size.y, shape.size.x / ratio);
            }
            // The user's image is the mask as it is, scaled, without a margin.
            EXPECT_EQ(std::max(shape.shapeMask->width, shape.shapeMask->height), 3000);
            // 1000 x 500 becomes 3000 x 1500 and 400 x 500 becomes 2400 x 3000. The multiplication
            // has to come first, since 500 / 1000 is 0 in integers.
            EXPECT_NEAR(std::min(shape.shapeMask->width, shape.shapeMask->height),
                        3000 * std::min(c.width, c.height) / std::max(c.width, c.height), 1);
            EXPECT_TRUE(shape.isSelected);
        }
    }
}

TEST(PuzzlePiecesShapes, ShapeNamesCountAcrossListAndFileAndARefusedShapeChangesNothing)
{
    ShapeScene scene;
    PuzzlePieces& layer = scene.layer;
    layer.chooseConformShape("band");
    // Kept only to compare addresses: the same pointer afterwards shows that the refused images
    // did not replace the shape.
    const SxImageAlphaByte* conform = layer.getPuzzleData().conformShape.get();

    // An image without a single filled pixel is refused, and so is an empty reference. Both must
    // leave list, conform shape and selection as they were.
    EXPECT_FALSE(layer.addCustomCutoutShape(SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(300, 200))));
    EXPECT_FALSE(layer.setCustomConformShape(SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(300, 200))));
    EXPECT_FALSE(layer.addCustomCutoutShape({}));
    EXPECT_TRUE(layer.layoutTiles.empty());
    EXPECT_EQ(layer.getPuzzleData().conformShape.get(), conform);
    EXPECT_TRUE(layer.getPuzzleData().conformPlacement.isSelected);

    layer.addCutoutShape("block");
    ASSERT_TRUE(layer.addCustomCutoutShape(SxRef<SxImageAlphaByte>::adopt(makeShape(300, 200, { 50, 50, 100, 80 }))));
    ASSERT_EQ(layer.layoutTiles.size(), 2u);
    const int first = shapeNumber(layer.layoutTiles[0]->shapeMaskFileName);
    EXPECT_EQ(shapeNumber(layer.layoutTiles[1]->shapeMaskFileName), first + 1);
    // The name is asked of the class, not of this layer, and continues after the two shapes just
    // added: list and file shapes share one counter.
    EXPECT_EQ(PuzzlePieces::nextShapeMaskName(), "shapeMask" + juce::String(first + 2));
    // Adding a cut-out shape moves the selection to it, away from the conform placement.
    EXPECT_FALSE(layer.getPuzzleData().conformPlacement.isSelected);

    ASSERT_TRUE(layer.setCustomConformShape(SxRef<SxImageAlphaByte>::adopt(makeShape(200, 400, { 20, 40, 100, 200 }))));
    const PuzzlePiecesAutoTileData& data = layer.getPuzzleData();
    ASSERT_TRUE(data.conformShape);
    EXPECT_EQ(data.conformShape->height, 3000);
    // The longer side is brought to 3000, so 200 x 400 becomes 1500 x 3000.
    EXPECT_NEAR(data.conformShape->width, 1500, 1);
    EXPECT_TRUE(data.conformPlacement.isSelected);
    // The selection passes the other way too: a new conform shape deselects every cut-out shape.
    EXPECT_FALSE(layer.layoutTiles[0]->isSelected || layer.layoutTiles[1]->isSelected);
}

TEST(PuzzlePiecesShapes, TheWizardOpensOnTheListEntryOfTheFirstCutoutShape)
{
    ShapeScene scene;
    PuzzlePieces& layer = scene.layer;
    EXPECT_EQ(layer.getOpeningCutoutShape(), "") << "no cut-out shape";
    layer.chooseConformShape("band");
    EXPECT_EQ(layer.getOpeningCutoutShape(), "") << "a conform shape is no cut-out shape";

    layer.addCutoutShape("block");
    ASSERT_TRUE(layer.addCustomCutoutShape(SxRef<SxImageAlphaByte>::adopt(makeShape(300, 200, { 50, 50, 100, 80 }))));
    EXPECT_EQ(layer.layoutTiles[0]->listedShape, "block");
    EXPECT_EQ(layer.layoutTiles[1]->listedShape, "") << "a shape from a file is no list entry";
    EXPECT_EQ(layer.getOpeningCutoutShape(), "block");

    // With "block" gone the shape from the file comes first, and its empty listedShape is what the
    // wizard gets.
    layer.layoutTiles.erase(layer.layoutTiles.begin());
    EXPECT_EQ(layer.getOpeningCutoutShape(), "") << "the first shape came from a file";
}

// Delete can be repeated because the selection moves on each time: first to the remaining cut-out
// shape, then to the conform placement, which the last call removes.
TEST(PuzzlePiecesShapes, DeletingTheLastCutoutSelectsTheConformPlacement)
{
    ShapeScene scene;
    PuzzlePieces& layer = scene.layer;
    layer.chooseConformShape("band");
    layer.addCutoutShape("block");
    layer.addCutoutShape("block");
    ASSERT_FALSE(layer.getPuzzleData().conformPlacement.isSelected);
    // Two cut-out shapes and the conform placement, all of which the layout tool can reach.
    EXPECT_EQ(layer.getPlacements(&scene.layoutTool).size(), 3u);

    // Adding left the second shape selected, so the selection is turned round to delete the first.
    layer.layoutTiles[0]->isSelected = true;
    layer.layoutTiles[1]->isSelected = false;
    layer.placementsDeleted(&scene.layoutTool);
    ASSERT_EQ(layer.layoutTiles.size(), 1u);
    EXPECT_TRUE(layer.layoutTiles[0]->isSelected);
    EXPECT_FALSE(layer.getPuzzleData().conformPlacement.isSelected);

    layer.placementsDeleted(&scene.layoutTool);
    EXPECT_TRUE(layer.layoutTiles.empty());
    EXPECT_TRUE(layer.getPuzzleData().conformShape);
    EXPECT_TRUE(layer.getPuzzleData().conformPlacement.isSelected);

    layer.placementsDeleted(&scene.layoutTool);
    EXPECT_FALSE(layer.getPuzzleData().conformShape);
    EXPECT_EQ(scene.order(), "ABCD"); // the pieces are not the layout tool's
}

TEST(PuzzlePiecesShapes, InvertTurnsOnlySelectedShapes)
{
    ShapeScene scene;
    PuzzlePieces& layer = scene.layer;
    layer.chooseConformShape("band");
    layer.addCutoutShape("block");
    layer.invertSelectedShapes();
    // Pixel 0 lies in the cut-out mask's empty margin, so inverting turns it from 0 to 255. The
    // trimmed conform shape is filled right into its corner, so there the same pixel goes from 255
    // to 0.
    EXPECT_EQ(layer.layoutTiles[0]->shapeMask->data[0], 255);
    EXPECT_EQ(layer.getPuzzleData().conformShape->data[0], 255); // not selected: still the shape

    layer.layoutTiles[0]->isSelected = false;
    layer.getPuzzleData().conformPlacement.isSelected = true;
    layer.invertSelectedShapes();
    EXPECT_EQ(layer.getPuzzleData().conformShape->data[0], 0);
    EXPECT_EQ(layer.layoutTiles[0]->shapeMask->data[0], 255);
}

TEST(PuzzlePiecesShapes, ApplyDropsThePiecesAndKeepsTheShapes)
{
    ShapeScene scene;
    PuzzlePieces& layer = scene.layer;
    layer.chooseConformShape("band");
    layer.addCutoutShape("block");
    layer.cutPreviewActive = true;
    // With false, as for a changed setting, the pieces stay and the cut preview goes on. With
    // true, as for Apply, the pieces go, the preview ends and new tiles are asked for.
    layer.regenerateTiles(false);
    EXPECT_EQ(layer.tiles.size(), 4u);
    EXPECT_TRUE(layer.cutPreviewActive);

    layer.regenerateTiles(true);
    EXPECT_TRUE(layer.tiles.empty());
    EXPECT_FALSE(layer.cutPreviewActive);
    EXPECT_TRUE(layer.needsTileGeneration && layer.selectFirstPending);
    EXPECT_EQ(layer.layoutTiles.size(), 1u);
    EXPECT_TRUE(layer.getPuzzleData().conformShape);
    EXPECT_EQ(layer.getCurrentTool(), &scene.placementTool);

    // Puts the layer back into the open wizard's state, to show that wizardUpdated() also ends the
    // preview and returns to the placement tool.
    layer.cutPreviewActive = true;
    layer.setCurrentTool(&scene.layoutTool);
    layer.wizardUpdated();
    EXPECT_FALSE(layer.cutPreviewActive);
    EXPECT_EQ(layer.getCurrentTool(), &scene.placementTool);
}

namespace
{
    // The wizard's view as the layer reaches it through its controls: it writes down what it hears.
    class RecordingWizardView : public LayerControls, public PuzzlePiecesWizardView
    {
    public:
        // The list belongs to the application, so what was heard can still be read after the view
        // is destroyed.
        explicit RecordingWizardView(std::vector<std::string>& heard) : heard(heard) {}
        void imageListItemChosen(juce::Component*, int index) override
        {
            heard.push_back("list " + std::to_string(index));
        }
        void customShapeLoaded(SxRef<SxImageAlphaByte> image, juce::Component*) override
        {
            // The width is enough to tell which image arrived; an empty reference is written down
            // as 0.
            heard.push_back("shape " + std::to_string(image ? image->width : 0));
        }
        // A fixed answer, so a test can tell a name taken from the view from one already stored in
        // the layer.
        juce::String getChosenConformShape() const override { return "band"; }
        void layoutSelectionChanged() override { heard.push_back("selection"); }

    private:
        std::vector<std::string>& heard;
    };

    // Supplies the recording view when the layer asks for its controls, and keeps the list of what
    // that view heard.
    class WizardApplication : public FakeApplication
    {
    public:
        std::unique_ptr<LayerControls> createLayerControls(Layer&) override
        {
            return std::make_unique<RecordingWizardView>(heard);
        }
        std::vector<std::string> heard;
    };
} // namespace

// Runs each action on a fresh scene and counts how often both tools were told that their
// placements were replaced. The count covers the whole action, so a preparing step such as adding
// "block" must not add to it.
TEST(PuzzlePiecesShapes, EveryDropOfPiecesOrShapesMakesTheToolsForgetThem)
{
    struct Case
    {
        const char* name;
        std::function<void(ShapeScene&)> act;
        int told;
    };
    const Case cases[] = {
        { "the wizard's Apply", [](ShapeScene& scene) { scene.layer.regenerateTiles(true); }, 1 },
        { "a setting of the open wizard",
          [](ShapeScene& scene)
          {
              scene.layer.cutPreviewActive = true;
              scene.layer.regenerateTiles(false);
          },
          0 },
        { "Delete on a cut-out shape",
          [](ShapeScene& scene)
          {
              scene.layer.addCutoutShape("block");
              // The shape just added is already selected, so Delete acts on it at once.
              scene.layer.placementsDeleted(&scene.layoutTool);
          },
          1 },
        { "Delete on the conform placement",
          [](ShapeScene& scene)
          {
              scene.layer.chooseConformShape("band");
              scene.layer.getPuzzleData().conformPlacement.isSelected = true;
              scene.layer.placementsDeleted(&scene.layoutTool);
          },
          1 },
        { "Delete with no shape selected",
          [](ShapeScene& scene)
          {
              scene.layer.addCutoutShape("block");
              scene.layer.layoutTiles[0]->isSelected = false;
              // Nothing is selected, so nothing is dropped and the tools may keep what they hold.
              scene.layer.placementsDeleted(&scene.layoutTool);
          },
          0 },
        { "a stored state",
          [](ShapeScene& scene)
          {
              SxPropertySet stored;
              scene.layer.saveToPropertySet(stored, LayerSaveOptions());
              // Loading a state builds pieces and shapes anew even when it equals the current one,
              // so the tools are told once.
              scene.layer.loadFromPropertySet(stored, LayerSaveOptions());
          },
          1 },
        { "a new photo", [](ShapeScene& scene) { scene.layer.imageChanged(nullptr, true); }, 1 },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        ShapeScene scene;
        c.act(scene);
        EXPECT_EQ(scene.placementTool.replacements, c.told);
        EXPECT_EQ(scene.layoutTool.replacements, c.told);
    }
}

TEST(PuzzlePiecesShapes, TheOpenWizardsViewHearsTheLayersChoicesAndApplyLeavesTheToolMode)
{
    // Declared before the scene so that it outlives the layer, whose view writes into this
    // object's list.
    WizardApplication application;
    ShapeScene scene;
    PuzzlePieces& layer = scene.layer;
    layer.createAdjustPanels();
    ASSERT_NE(dynamic_cast<PuzzlePiecesWizardView*>(layer.getLayerControls()), nullptr);

    // Opening: the first of two cut-out shapes alone is selected, then the cut preview begins.
    layer.chooseConformShape("band");
    layer.addCutoutShape("block");
    layer.addCutoutShape("block");
    // Together with the next line this selects more than the first shape should leave, so
    // selectFirstShape() has something to clear.
    layer.layoutTiles[1]->isSelected = true;
    layer.getPuzzleData().conformPlacement.isSelected = true;
    layer.selectFirstShape();
    EXPECT_TRUE(layer.layoutTiles[0]->isSelected);
    EXPECT_FALSE(layer.layoutTiles[1]->isSelected);
    EXPECT_FALSE(layer.getPuzzleData().conformPlacement.isSelected);
    layer.beginCutPreview();
    EXPECT_TRUE(layer.cutPreviewActive);
    EXPECT_EQ(layer.getCurrentTool(), &scene.layoutTool);

    // Choices and loaded shapes go to the view; the layout tool's selection only while the wizard is open.
    layer.imageListItemChosen(nullptr, 4);
    layer.setCustomShape(makeShape(7, 5, { 0, 0, 7, 5 }), nullptr);
    layer.placementSelectionChanged(&scene.placementTool);
    layer.placementSelectionChanged(&scene.layoutTool);
    // Three entries for four calls: the placement tool's selection change is not passed on.
    EXPECT_EQ(application.heard, (std::vector<std::string> { "list 4", "shape 7", "selection" }));

    // A wizard setting takes the view's conform choice as the shape name; Apply leaves the tool mode once.
    layer.getPuzzleData().tileShape = "00_shape";
    layer.regenerateTiles(false);
    EXPECT_EQ(layer.getPuzzleData().tileShape, "band");
    EXPECT_EQ(application.toolModeEnds, 0);
    layer.regenerateTiles(true);
    EXPECT_EQ(application.toolModeEnds, 1);
    application.heard.clear();
    // Apply ended the cut preview, so the same call that was heard above now goes nowhere.
    layer.placementSelectionChanged(&scene.layoutTool);
    EXPECT_TRUE(application.heard.empty()) << "the wizard is closed";

    // Without a view a loaded shape is dropped and nothing else changes.
    layer.destroyUI();
    // The layer takes the raw image even with no view to pass it to. The two cut-out shapes from
    // the opening remain the whole list.
    layer.setCustomShape(makeShape(7, 5, { 0, 0, 7, 5 }), nullptr);
    EXPECT_EQ(layer.layoutTiles.size(), 2u);
}
