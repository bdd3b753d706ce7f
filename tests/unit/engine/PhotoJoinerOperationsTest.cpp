/*
 * Exercises the edits a tile layer applies to its selected tiles: stacking, cloning, random
 * variation, curl, photo settings, light, deletion, dragging, image fitting and selection. A
 * FourTiles layer supplies four known tiles, so a test can run one operation and compare geometry,
 * order or flags with values worked out by hand. Random operations are checked by seeding the
 * shared system random, reading the coming draws and seeding it again before the operation runs.
 * Drag and image tests also attach an owner or a tool, because the layer reports changed regions
 * to the first and compares callers with the second.
 */
#include "JigsawScene.h"
#include "LayerManager.h"
#include "LayerTestDoubles.h"
#include "PhotoJoiner.h"
#include "SeededRandom.h"

#include <gtest/gtest.h>

#include <cmath>

namespace
{
    // A tile layer with four tiles A, B, C, D told apart by their seeds 0..3; the given ones selected.
    class FourTiles : public PhotoJoiner
    {
    public:
        // Tile i is centred at x 100 + 60i and is 50 + 10i wide, so D sits at x 280 with a width
        // of 80. The sizes and angles differ per tile, which lets a test notice a value taken from
        // the wrong one. The image placement is the same for all four.
        explicit FourTiles(std::initializer_list<int> selected = {})
        {
            needsTileGeneration = false;
            for (int i = 0; i < 4; ++i)
            {
                auto tile = createPlacement();
                tile->seed = i;
                tile->center = { 100.0f + 60.0f * static_cast<float>(i), 80.0f };
                tile->size = { 50.0f + 10.0f * static_cast<float>(i), 40.0f };
                tile->orientation = 0.1 * i;
                tile->imagePlacement = SxPlacement({ 150.0f, 100.0f }, { 300.0f, 200.0f }, 0.0);
                // Comes after seed, size and angle are set, since the corners and the seeded
                // render values are worked out from them.
                tile->updateCorners();
                tiles.push_back(std::move(tile));
            }
            for (int index : selected)
                tiles[static_cast<size_t>(index)]->isSelected = true;
        }

        // Turns seeds back into letters in list order. A clone keeps its source's seed, so a copy
        // of B also reads as B.
        std::string order() const
        {
            std::string names;
            for (const auto& tile : tiles)
                names += static_cast<char>('A' + tile->seed);
            return names;
        }

        // The system random draws an operation will take, without using them up.
        static std::vector<float> drawsAfterSeed(int64_t seed, int count)
        {
            // Seeds twice: once to read the draws, once to rewind, so that the operation under
            // test receives the same values. Call it directly before that operation, because
            // another system draw in between would shift the indices.
            seedSystemRandom(seed);
            std::vector<float> draws;
            for (int i = 0; i < count; ++i)
                draws.push_back(systemRandomFloat());
            seedSystemRandom(seed);
            return draws;
        }
    };
} // namespace

// The start of the list is the back. Sending B and D back moves B first (BACD) and then D (DBAC),
// so the tile handled last ends up furthest back. Bringing A and C forward gives BCDA and then
// BDAC.
TEST(PhotoJoinerOperations, StackingMovesTheSelectedTilesOneAfterTheOther)
{
    FourTiles back({ 1, 3 });
    back.sendSelectedToBack();
    EXPECT_EQ(back.order(), "DBAC");

    FourTiles front({ 0, 2 });
    front.bringSelectedToFront();
    EXPECT_EQ(front.order(), "BDAC");

    // With nothing selected both operations must leave the order alone.
    FourTiles none;
    none.sendSelectedToBack();
    none.bringSelectedToFront();
    EXPECT_EQ(none.order(), "ABCD");
}

// Copies are appended in the order of their sources, so B (1) lands at index 4 and D (3) at 5. The
// selection passes from the sources to the copies, and a following edit therefore acts on the new
// tiles.
TEST(PhotoJoinerOperations, CloneAppendsSelectedCopiesOffsetBy20)
{
    FourTiles layer({ 1, 3 });
    // A value other than the default 0, so that a copy which carried over just the geometry would
    // fail.
    layer.tiles[1]->curl = 0.7f;
    layer.cloneSelected();
    ASSERT_EQ(layer.tiles.size(), 6u);
    EXPECT_EQ(layer.order(), "ABCDBD");
    for (size_t source : { 1u, 3u })
    {
        const PhotoJoinerPlacement& copy = *layer.tiles[source == 1 ? 4 : 5];
        EXPECT_FALSE(layer.tiles[source]->isSelected);
        EXPECT_TRUE(copy.isSelected);
        EXPECT_EQ(copy.center, layer.tiles[source]->center + juce::Point<float>(20.0f, 20.0f));
        EXPECT_EQ(copy.size, layer.tiles[source]->size);
        EXPECT_EQ(copy.curl, layer.tiles[source]->curl);
        EXPECT_NE(copy.getCorner(0), layer.tiles[source]->getCorner(0)); // corners follow the move
    }
}

// Draws are indexed by tile, not by position within the selection: B reads r[1] even though A is
// not selected. Skipping the draw for unselected tiles would make a tile's result depend on what
// else is selected.
TEST(PhotoJoinerOperations, EachVariationTakesItsDrawsPerTileSelectedOrNot)
{
    const float shift = 0.8f;
    {
        SCOPED_TRACE("size");
        FourTiles layer({ 1, 3 });
        layer.selectionSizeShift = shift;
        // Four draws for the tiles and a fifth that must still be waiting afterwards.
        const std::vector<float> r = FourTiles::drawsAfterSeed(11, 5);
        layer.varySelectedSize();
        for (size_t i : { 1u, 3u })
        {
            // With shift 0.8 this is r * 0.2 + 0.9, so a draw of 0.5 leaves the size unchanged and
            // a draw of 0 shrinks it to 0.9. Both sides share one factor, which keeps the tile's
            // proportions.
            const float factor = r[i] * shift * 0.25f + 1.0f - shift * 0.125f;
            EXPECT_FLOAT_EQ(layer.tiles[i]->size.x, (50.0f + 10.0f * static_cast<float>(i)) * factor);
            EXPECT_FLOAT_EQ(layer.tiles[i]->size.y, 40.0f * factor);
        }
        EXPECT_EQ(layer.tiles[0]->size, juce::Point<float>(50.0f, 40.0f));
        EXPECT_EQ(systemRandomFloat(), r[4]); // one draw per tile, no more
    }
    {
        SCOPED_TRACE("rotation");
        FourTiles layer({ 2 });
        layer.selectionRotationShift = shift;
        // Copies the geometry before the edit; the old frame is needed later to find where the
        // image centre lay.
        const SxPlacement tileBefore = *layer.tiles[2];
        const std::vector<float> r = FourTiles::drawsAfterSeed(12, 4);
        layer.varySelectedRotation();
        // With shift 0.8 this is r * 0.4 - 0.2, centred on zero. Tile C starts at 0.2 and its
        // image at 0, so the same turn d is added to both.
        const double d = shift * r[2] * 0.5f - shift * 0.25f;
        EXPECT_NEAR(layer.tiles[2]->orientation, 0.2 + d, 1e-6);
        EXPECT_NEAR(layer.tiles[2]->imagePlacement.orientation, d, 1e-6);
        // The image's centre keeps its place in the tile's frame.
        float u = 150.0f, v = 100.0f;
        // Rewrites u and v in place, from picture coordinates to the old tile's frame. They then
        // serve as the expected values for nu and nv.
        tileBefore.pointToUnit(u, v);
        float nu = layer.tiles[2]->imagePlacement.center.x, nv = layer.tiles[2]->imagePlacement.center.y;
        layer.tiles[2]->pointToUnit(nu, nv);
        EXPECT_NEAR(nu, u, 1e-4);
        EXPECT_NEAR(nv, v, 1e-4);
        EXPECT_EQ(layer.tiles[1]->orientation, 0.1);
    }
    {
        SCOPED_TRACE("location");
        FourTiles layer({ 0 });
        layer.selectionLocationShift = shift;
        const std::vector<float> r = FourTiles::drawsAfterSeed(13, 4);
        layer.varySelectedLocation();
        // With shift 0.8 this is r * 0.24 - 0.12. A draw of 0 gives -0.12, which moves the 50 x 40
        // tile by -6 and -4.8. One draw drives both axes, and the image moves by the same distance
        // as the tile.
        const float k = shift * r[0] * 0.3f - shift * 0.15f;
        EXPECT_FLOAT_EQ(layer.tiles[0]->center.x, 100.0f + k * 50.0f);
        EXPECT_FLOAT_EQ(layer.tiles[0]->center.y, 80.0f + k * 40.0f);
        EXPECT_FLOAT_EQ(layer.tiles[0]->imagePlacement.center.x, 150.0f + k * 50.0f);
        EXPECT_FLOAT_EQ(layer.tiles[0]->imagePlacement.center.y, 100.0f + k * 40.0f);
    }
    {
        SCOPED_TRACE("image shift: two draws per tile");
        FourTiles layer({ 3 });
        layer.selectionImageShift = shift;
        // Two draws for each of four tiles, so D at index 3 owns r[6] for the offset and r[7] for
        // the angle.
        const std::vector<float> r = FourTiles::drawsAfterSeed(14, 8);
        layer.shiftSelectedImages();
        // With shift 0.8 this is r * 0.016 - 0.008 of the image size. A draw of 1 moves the 300 x
        // 200 image by 2.4 and 1.6.
        const float t = shift * r[6] * 0.02f - shift * 0.01f;
        const SxPlacement& image = layer.tiles[3]->imagePlacement;
        EXPECT_FLOAT_EQ(image.center.x, 150.0f + t * 300.0f);
        EXPECT_FLOAT_EQ(image.center.y, 100.0f + t * 200.0f);
        EXPECT_NEAR(image.orientation, shift * r[7] * 0.1f - shift * 0.05f, 1e-6);
        EXPECT_EQ(layer.tiles[0]->imagePlacement.center, juce::Point<float>(150.0f, 100.0f));
    }
}

// The selection count decides the flag: two selected tiles get a fixed curl depth, three lose it.
// The curl value itself is set in both cases.
TEST(PhotoJoinerOperations, CurlIsFixedWithTwoSelectedButNotThree)
{
    FourTiles two({ 0, 2 });
    two.setCurlOnSelected(0.4f);
    EXPECT_TRUE(two.tiles[0]->fixedCurlDepth && two.tiles[2]->fixedCurlDepth);
    EXPECT_FLOAT_EQ(two.tiles[2]->curl, 0.4f);
    EXPECT_EQ(two.tiles[1]->curl, 0.0f);

    FourTiles three({ 0, 1, 2 });
    // Sets the flag on D as well, so the test sees it cleared on the three selected tiles and left
    // as it was on the fourth.
    for (const auto& tile : three.tiles)
        tile->fixedCurlDepth = true;
    three.setCurlOnSelected(0.6f);
    EXPECT_FALSE(three.tiles[0]->fixedCurlDepth || three.tiles[1]->fixedCurlDepth || three.tiles[2]->fixedCurlDepth);
    EXPECT_TRUE(three.tiles[3]->fixedCurlDepth);
    EXPECT_FLOAT_EQ(three.tiles[1]->curl, 0.6f);
}

// The float settings go through one setter that takes a pointer to the member, while the colour
// has its own. The neighbours A and C must keep their defaults of no grain and opaque white.
TEST(PhotoJoinerOperations, PhotoSettingsGoToTheSelectedTilesOnly)
{
    FourTiles layer({ 1 });
    layer.setOnSelected(&PhotoJoinerPlacement::grain, 0.3f);
    layer.setOnSelected(&PhotoJoinerPlacement::paperFade, 0.5f);
    layer.setPaperFadeColorOnSelected(packColor(255, 10, 20, 30));
    EXPECT_FLOAT_EQ(layer.tiles[1]->grain, 0.3f);
    EXPECT_FLOAT_EQ(layer.tiles[1]->paperFade, 0.5f);
    EXPECT_EQ(layer.tiles[1]->paperFadeColor, packColor(255, 10, 20, 30));
    EXPECT_EQ(layer.tiles[0]->grain, 0.0f);
    EXPECT_EQ(layer.tiles[2]->paperFadeColor, packColor(255, 255, 255, 255));
}

TEST(PhotoJoinerOperations, LightResetLeavesOneSelectedDefaultLight)
{
    FourTiles layer;
    // An extra light and a changed ambient colour give the reset something to undo; afterwards a
    // single light must remain, however many there were.
    layer.shading->addLight(std::make_unique<SxLight>(0.2f, 0.1f, packColor(255, 1, 2, 3)));
    layer.shading->ambientLight = packColor(10, 0, 0, 0);
    layer.resetLight();
    ASSERT_EQ(layer.shading->lights.size(), 1u);
    const SxLight& light = *layer.shading->lights.front();
    EXPECT_FLOAT_EQ(light.azimuth, -0.375f);
    EXPECT_FLOAT_EQ(light.elevation, 0.5f);
    EXPECT_EQ(light.lightColor, packColor(127, 255, 255, 255));
    EXPECT_TRUE(light.selected);
    EXPECT_FLOAT_EQ(light.shadowHeight, 5.0f);
    EXPECT_FLOAT_EQ(light.shadowStrength, 0.5f);
    EXPECT_FLOAT_EQ(light.shadowRadius, 4.0f);
    EXPECT_EQ(layer.shading->ambientLight, packColor(191, 255, 255, 255));
}

// A deletion counts only when it comes from the tool stored as placementTool; the same call from
// another tool changes nothing. After B and D go, the selection falls to A, the first tile left.
TEST(PhotoJoinerOperations, PlacementToolDeletesTheSelectionAndSelectsTheFirstLeft)
{
    FourTiles layer({ 1, 3 });
    FakeTool placement, other;
    layer.placementTool = &placement;
    layer.placementsDeleted(&other);
    EXPECT_EQ(layer.order(), "ABCD");
    layer.placementsDeleted(&placement);
    EXPECT_EQ(layer.order(), "AC");
    EXPECT_TRUE(layer.tiles[0]->isSelected);
    EXPECT_FALSE(layer.tiles[1]->isSelected);

    // Deleting the whole selection leaves no first tile to select, so the empty list has to be
    // handled.
    FourTiles all({ 0, 1, 2, 3 });
    all.placementTool = &placement;
    all.placementsDeleted(&placement);
    EXPECT_TRUE(all.tiles.empty());
}

// The photo follows a finished drag that moves the tile or scales both sides. It stays put while
// the drag is running, and also when a single edge was pulled, which changes the crop rather than
// the scale.
TEST(PhotoJoinerOperations, TheFinishedDragCarriesThePhotoUnlessOneSideChanged)
{
    struct Case
    {
        const char* name;
        juce::Point<float> move;
        juce::Point<float> newSize;
        bool finished;
        bool follows;
    };
    const Case cases[] = {
        { "move", { 30.0f, -10.0f }, { 50.0f, 40.0f }, true, true },
        { "both sides doubled", { 0.0f, 0.0f }, { 100.0f, 80.0f }, true, true },
        { "still dragging", { 30.0f, -10.0f }, { 50.0f, 40.0f }, false, false },
        { "one edge", { 0.0f, 0.0f }, { 80.0f, 40.0f }, true, false },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        FourTiles layer({ 0 });
        FakeTool placement;
        layer.placementTool = &placement;
        layer.moveImageChecked = true;
        PhotoJoinerPlacement& tile = *layer.tiles[0];
        // The layer is given the old geometry separately, because the tile already holds the new
        // one when placementChanged is called.
        const SxPlacement before = tile;
        tile.center += c.move;
        tile.size = c.newSize;
        tile.updateCorners();
        layer.placementChanged(&placement, &tile, before, c.finished);

        // Doubling both sides gives max(100 / 50, 80 / 40) = 2, so the image grows from 300 to 600
        // wide. Pulling one edge to 80 would give 1.6, but the photo does not follow there and
        // stays at 300.
        const float scale = c.follows ? std::max(c.newSize.x / 50.0f, c.newSize.y / 40.0f) : 1.0f;
        EXPECT_FLOAT_EQ(tile.imagePlacement.size.x, 300.0f * scale);
        if (c.follows)
        {
            // Expresses the photo's centre in the old tile's frame and maps it back through the
            // new tile. For the plain move, (150, 100) becomes (180, 90).
            float u = 150.0f, v = 100.0f;
            before.pointToUnit(u, v);
            tile.unitToPoint(u, v);
            EXPECT_NEAR(tile.imagePlacement.center.x, u, 1e-3);
            EXPECT_NEAR(tile.imagePlacement.center.y, v, 1e-3);
        }
        else
            EXPECT_EQ(tile.imagePlacement.center, juce::Point<float>(150.0f, 100.0f));
    }
}

TEST(PhotoJoinerOperations, AFinishedDragRendersTheUnionOfBothPlacesGrownAndClippedToThePicture)
{
    struct Case
    {
        const char* name;
        juce::Point<float> move;
        // In the first case 0.15 * 80 = 12 is added on each side, turning 75..154 into 63..166. In
        // the second the margin is 0.15 * 125 = 18.75, so the right edge becomes 142.75 and the
        // left is clipped back to 0.
        SxBounds region;
    };
    // Tile A covers x 75..124, y 60..99; the union of both places grows on every side by 0.15 of its
    // larger whole-pixel side.
    const Case cases[] = {
        // The union 75..154 x 50..99 is 80 wide.
        { "inside", { 30.0f, -10.0f }, SxBounds(63.0f, 38.0f, 166.0f, 111.0f) },
        // The union is first clipped to 0..124 x 0..99, 125 wide, and clipped again once grown.
        { "at the corner", { -90.0f, -70.0f }, SxBounds(0.0f, 0.0f, 142.75f, 117.75f) },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Declared before the stack, so it outlives the stack that holds a pointer to it.
        RecordingStackOwner owner;
        LayerManager stack;
        stack.setCallback(&owner);
        // The stack owns the layer from here on; the cast only regains access to the FourTiles
        // members.
        auto* layer =
            static_cast<FourTiles*>(stack.appendLayer(std::make_unique<FourTiles>(std::initializer_list<int> { 0 })));
        // Large enough that neither expected region reaches its right or bottom edge.
        layer->compositeImage = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(400, 300));
        FakeTool placement;
        layer->placementTool = &placement;
        PhotoJoinerPlacement& tile = *layer->tiles[0];
        const SxPlacement before = tile;
        tile.center += c.move;
        tile.updateCorners();

        layer->placementChanged(&placement, &tile, before, false);
        EXPECT_EQ(owner.changes, 0) << "nothing while the drag goes on";
        layer->placementChanged(&placement, &tile, before, true);
        ASSERT_EQ(owner.changes, 1);
        ASSERT_TRUE(owner.lastRegion.has_value());
        EXPECT_NEAR(owner.lastRegion->left, c.region.left, 1e-3);
        EXPECT_NEAR(owner.lastRegion->top, c.region.top, 1e-3);
        EXPECT_NEAR(owner.lastRegion->right, c.region.right, 1e-3);
        EXPECT_NEAR(owner.lastRegion->bottom, c.region.bottom, 1e-3);
    }
}

// Averages have no value when nothing is selected, so a caller must check before reading them.
TEST(PhotoJoinerOperations, ImageResetsAndAveragesTouchOnlyTheSelection)
{
    FourTiles layer({ 1, 2 });
    EXPECT_FALSE(FourTiles().getSelectionAverages().has_value());

    layer.tiles[1]->curl = 0.2f;
    layer.tiles[2]->curl = 0.6f;
    layer.tiles[1]->paperFadeColor = packColor(255, 254, 0, 10);
    layer.tiles[2]->paperFadeColor = packColor(255, 255, 1, 20);
    const auto averages = layer.getSelectionAverages();
    ASSERT_TRUE(averages.has_value());
    EXPECT_FLOAT_EQ(averages->curl, 0.4f);
    // Channels are averaged separately and rounded down: 254 and 255 give 254, 0 and 1 give 0, 10
    // and 20 give 15.
    EXPECT_EQ(averages->paperFadeColor, packColor(255, 254, 0, 15));

    // Without an owner the preview is the last input: none here, so the size is 0 x 0.
    auto custom = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(30, 10));
    layer.tiles[1]->customImage = custom;
    // An unselected tile with its own image, there to show that the removal below passes it by.
    layer.tiles[0]->customImage = custom;
    layer.tiles[1]->imagePlacement.orientation = 0.3;
    // Bounds 0..99 count as 100 pixels. The factors are 100 / 30 and 100 / 10; the larger, 10,
    // covers the area and gives 300 x 100. The centre is (0 + 99) / 2 = 49.5, and the angle is
    // left alone.
    EXPECT_TRUE(PhotoJoiner::coverArea(layer.tiles[1]->imagePlacement, { 30, 10 }, SxBounds(0.0f, 0.0f, 99.0f, 99.0f)));
    EXPECT_EQ(layer.tiles[1]->imagePlacement.center, juce::Point<float>(49.5f, 49.5f));
    EXPECT_EQ(layer.tiles[1]->imagePlacement.size, juce::Point<float>(300.0f, 100.0f));
    EXPECT_EQ(layer.tiles[1]->imagePlacement.orientation, 0.3);
    // An image without width has no ratio to scale by, so the call reports failure.
    EXPECT_FALSE(PhotoJoiner::coverArea(layer.tiles[1]->imagePlacement, { 0, 10 }, SxBounds(0.0f, 0.0f, 9.0f, 9.0f)));

    layer.removeSelectedCustomImages();
    EXPECT_FALSE(layer.tiles[1]->customImage);
    EXPECT_TRUE(layer.tiles[0]->customImage);
    EXPECT_EQ(layer.tiles[2]->imagePlacement.center, juce::Point<float>(150.0f, 100.0f)); // had no image
}

// Tile B is fitted at its own 3:1 ratio, while C has no image and takes the preview's 1:1. A is
// not selected and keeps 300 x 200.
TEST(PhotoJoinerOperations, FittedImagesCoverThePreviewAtTheirOwnRatio)
{
    testing_support::PreviewOwner owner(100, 100);
    FourTiles layer({ 1, 2 });
    layer.setCallback(&owner);
    layer.tiles[1]->customImage = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(30, 10));
    layer.fitSelectedImages();
    EXPECT_EQ(layer.tiles[1]->imagePlacement.center, juce::Point<float>(49.5f, 49.5f));
    EXPECT_EQ(layer.tiles[1]->imagePlacement.size, juce::Point<float>(300.0f, 100.0f));
    EXPECT_EQ(layer.tiles[2]->imagePlacement.size, juce::Point<float>(100.0f, 100.0f));
    EXPECT_EQ(layer.tiles[0]->imagePlacement.size, juce::Point<float>(300.0f, 200.0f));

    // Once its image is gone, B is fitted again at the preview's ratio and shrinks from 300 to 100
    // wide.
    layer.removeSelectedCustomImages();
    EXPECT_EQ(layer.tiles[1]->imagePlacement.center, juce::Point<float>(49.5f, 49.5f));
    EXPECT_EQ(layer.tiles[1]->imagePlacement.size, juce::Point<float>(100.0f, 100.0f));
}

TEST(PhotoJoinerOperations, SelectionChangesReachTheShownControlsAndToolChangesTheirDispatch)
{
    FakeApplication application;
    application.makesControls = true;
    FourTiles layer;
    layer.selectTile(2);
    EXPECT_TRUE(application.log.empty()) << "no controls while the tab is not shown";

    layer.createAdjustPanels();
    // Drops whatever building the panels logged, so the comparison below sees just the three calls
    // that follow.
    application.log.clear();
    layer.selectTile(1);
    FakeTool placement;
    layer.placementSelectionChanged(&placement);
    layer.controlChanged(nullptr);
    EXPECT_EQ(application.log, (std::vector<std::string> { "selection", "selection", "control null" }));
    EXPECT_TRUE(layer.tiles[1]->isSelected);
    layer.destroyUI();
}

TEST(PhotoJoinerOperations, ACustomImageCoversThePreviewOnTheSelectedTilesOnly)
{
    FakeApplication application;
    // The random number in the name keeps test runs from sharing a file.
    const juce::File file =
        juce::File::createTempFile(".png").getSiblingFile("custom-" + juce::String(juce::Random().nextInt()) + ".png");
    {
        juce::Image wide(juce::Image::ARGB, 60, 20, true);
        // The enclosing block ends the stream's life, so the data is flushed and the file closed
        // before the layer reads it.
        juce::FileOutputStream out(file);
        ASSERT_TRUE(juce::PNGImageFormat().writeImageToStream(wide, out));
    }
    testing_support::PreviewOwner owner(300, 200);
    FourTiles layer({ 1, 3 });
    layer.setCallback(&owner);

    // An empty path, a relative path and a missing file must each be refused without touching the
    // selected tiles.
    for (const juce::String& refused :
         { juce::String(), juce::String("relative.png"), file.getSiblingFile("missing.png").getFullPathName() })
        EXPECT_FALSE(layer.setCustomImage(refused)) << refused;
    EXPECT_FALSE(layer.tiles[1]->customImage);

    ASSERT_TRUE(layer.setCustomImage(file.getFullPathName()));
    for (size_t i = 0; i < 4; ++i)
    {
        const PhotoJoinerPlacement& tile = *layer.tiles[i];
        if (i == 1 || i == 3)
        {
            ASSERT_TRUE(tile.customImage);
            EXPECT_EQ(tile.imageLocation, file.getFullPathName());
            // A 3:1 image covering 300 x 200: 600 x 200, centred on the preview.
            EXPECT_EQ(juce::Point<int>(tile.customImage->width, tile.customImage->height), juce::Point<int>(600, 200));
            EXPECT_EQ(tile.imagePlacement.size, juce::Point<float>(600.0f, 200.0f));
            // Centres use pixel positions: (300 - 1) / 2 = 149.5 and (200 - 1) / 2 = 99.5.
            EXPECT_EQ(tile.imagePlacement.center, juce::Point<float>(149.5f, 99.5f));
        }
        else
            EXPECT_FALSE(tile.customImage);
    }
    EXPECT_EQ(layer.tiles[1]->customImage.get(), layer.tiles[3]->customImage.get()) << "one image, shared";
    file.deleteFile();
}
