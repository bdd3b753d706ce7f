/*
 * Exercises a layer that breaks a shape into fragments along random cracks, from its default
 * values to its rendered pixels. A FragmentRig connects the layer to a PreviewOwner, which
 * supplies the picture, and to a loader that supplies the shapes; generateFragments then fills the
 * layer's tiles, which the tests inspect through fragmentAt. Expected values are mostly recomputed
 * from the same seed, so the order of random draws is part of what is checked. The render tests go
 * through renderCached, read compositeImage and then deliver pending messages while the layer
 * still exists.
 */
#include "PhotoFragment.h"
#include "LayerCallback.h"
#include "LayerManager.h"
#include "LayerRegistry.h"
#include "LayerTestDoubles.h"
#include "PhotoFragmentCracks.h"
#include "SeededRandom.h"
#include "StaticImageLayer.h"
#include "SxPropertySet.h"

#include "MessagePump.h"
#include "TestImages.h"

#include <gtest/gtest.h>

#include <cstring>

namespace
{
    using testing_support::makeImage;
    using testing_support::pixelAt;

    // Its 400 x 300 preview sets the picture size that the expected numbers in the generation
    // tests are based on. Tests declare it before the layer or rig that points to it, so it is
    // destroyed after them.
    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        void saveUndoState() override { ++undoStates; }
        SxRef<SxImageRgbaBytes> preview = makeImage(400, 300, packColor(255, 9, 9, 9));
        int undoStates = 0;
    };

    // A white disc on black: its box above 200 is the disc's, stretched over the whole picture.
    SxRef<SxImageRgbaBytes> discShape()
    {
        auto shape = makeImage(90, 90, packColor(255, 0, 0, 0));
        // Strictly less than 40 from (45, 45) means columns and rows 6 to 84 are reached, so the
        // box above 200 is 79 pixels each way, not the full 90.
        for (int y = 0; y < 90; ++y)
            for (int x = 0; x < 90; ++x)
                if ((x - 45) * (x - 45) + (y - 45) * (y - 45) < 40 * 40)
                    storePixel(shape->getRow(y) + size_t(x) * 4, packColor(255, 255, 255, 255));
        return shape;
    }

    // A layer on the owner's preview whose shapes are the disc, remembering the names asked for.
    struct FragmentRig
    {
        explicit FragmentRig(PreviewOwner& owner)
        {
            layer.setCallback(&owner);
            // The lambda captures this rig's address, so a rig must stay where it was constructed.
            layer.setPackImageLoader(
                [this](const juce::String& group, const juce::String& name)
                {
                    // Requests for other groups get no image and are not recorded, so requested
                    // holds shape names alone.
                    if (group != "Shapes")
                        return SxRef<SxImageRgbaBytes>();
                    requested.add(name);
                    // This shape loads but has no pixel above 200, which is a different failure
                    // from a name that gives no image at all.
                    if (name == "blank")
                        return makeImage(20, 20, packColor(255, 0, 0, 0));
                    return name == "00_shape" || name == "disc" ? discShape() : SxRef<SxImageRgbaBytes>();
                });
        }
        // Runs before the members are destroyed, so the layer no longer refers to the owner when
        // its own destructor starts.
        ~FragmentRig() { layer.setCallback(nullptr); }

        PhotoFragment layer;
        juce::StringArray requested;
    };

    // Both steps fail loudly: at() throws on an index past the end, and the reference cast throws
    // if the tile is not a fragment.
    PhotoFragmentPlacement& fragmentAt(PhotoFragment& layer, size_t i)
    {
        return dynamic_cast<PhotoFragmentPlacement&>(*layer.tiles.at(i));
    }

    // The sizes are compared first, which keeps memcmp inside both buffers.
    bool sameBytes(const SxImageAlphaByte& a, const SxImageAlphaByte& b)
    {
        return a.width == b.width && a.height == b.height &&
               std::memcmp(a.data, b.data, size_t(a.width) * size_t(a.height)) == 0;
    }

    // Solid 255 except for one corner byte, which serves as a tag to recognise the outline after a
    // copy.
    SxRef<SxImageAlphaByte> makeOutline(int width, int height, uint8_t corner)
    {
        auto outline = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(width, height));
        std::memset(outline->data, 255, size_t(width) * size_t(height));
        outline->getRow(0)[0] = corner;
        return outline;
    }
} // namespace

TEST(PhotoFragment, NewLayersAndRandomisationKeepTheirRanges)
{
    // Several starting seeds are tried because a new layer draws some of its defaults at random.
    // The seed has to be set before the layer is constructed, as the draws happen there.
    for (int64_t systemSeed = 1; systemSeed <= 40; ++systemSeed)
    {
        SCOPED_TRACE(systemSeed);
        seedSystemRandom(systemSeed);
        PhotoFragment layer;
        ASSERT_NE(dynamic_cast<PhotoFragmentAutoTileData*>(layer.autoTileData.get()), nullptr);
        const PhotoFragmentAutoTileData& block = layer.fragmentData();
        EXPECT_EQ(block.edgeCurl, 0.0f);
        EXPECT_GE(block.pullToCenter, 0.25f);
        EXPECT_LT(block.pullToCenter, 0.75f);
        // tileRatio carries the crack pattern here: 0 across, 1 down, 2 between any two edges.
        EXPECT_GE(block.tileRatio, 0);
        EXPECT_LE(block.tileRatio, 2);
        EXPECT_GE(block.tileSize, 1.0f);
        EXPECT_LE(block.tileSize, 3.0f);
        EXPECT_GE(block.tileRotation, 0.0f);
        EXPECT_LE(block.tileRotation, 0.1f);
        EXPECT_EQ(block.tileShape, "00_shape");
        EXPECT_TRUE(layer.needsTileGeneration);
    }

    PhotoFragment layer;
    EXPECT_EQ(layer.getDisplayName(), "Photo Fragments");
    EXPECT_FALSE(layer.canAddTiles());
    EXPECT_NE(dynamic_cast<PhotoFragmentPlacement*>(layer.createPlacement().get()), nullptr);
    EXPECT_NE(dynamic_cast<PhotoFragment*>(layer.createInstance().get()), nullptr);

    // A reset gives fresh fields in the block the layer already has.
    const PhotoJoinerAutoTileData* block = layer.autoTileData.get();
    // Neither value is one a reset gives, so finding the defaults afterwards proves that the
    // fields were rewritten and not merely left alone.
    layer.fragmentData().edgeCurl = 0.15f;
    layer.fragmentData().tileShape = "other";
    layer.resetToDefaults();
    // The address must not change: code that holds a pointer to the block stays valid over a
    // reset.
    EXPECT_EQ(layer.autoTileData.get(), block);
    EXPECT_EQ(layer.fragmentData().edgeCurl, 0.0f);
    EXPECT_EQ(layer.fragmentData().tileShape, "00_shape");
}

TEST(PhotoFragment, FragmentsHaveAFixedCurlDepthAndShareTheirOutlineWhenCopied)
{
    PhotoFragmentPlacement fragment;
    fragment.seed = 77;
    fragment.curl = 0.4f;
    fragment.updateCorners();
    // The depth is the same fixed value although curl was set to 0.4.
    EXPECT_EQ(fragment.curlDepth, 0.75f);

    fragment.fragmentMask = makeOutline(30, 20, 0);
    fragment.customImage = makeImage(4, 4, 0);
    SxImageAlphaByte* outline = fragment.fragmentMask.get();
    {
        PhotoFragmentPlacement copy;
        copy.copyFrom(fragment);
        EXPECT_EQ(copy.fragmentMask.get(), outline);
        // One reference is the fragment's and one the copy's, so the pixels are shared and not
        // duplicated. When the inner scope ends, the count must fall back to 1.
        EXPECT_EQ(outline->getRefCount(), 2);
        EXPECT_EQ(copy.customImage.get(), fragment.customImage.get());
        EXPECT_EQ(copy.seed, 77);
    }
    EXPECT_EQ(outline->getRefCount(), 1);

    // A copy outlives its source with a usable outline.
    auto source = std::make_unique<PhotoFragmentPlacement>();
    source->fragmentMask = makeOutline(30, 20, 7);
    PhotoFragmentPlacement survivor;
    survivor.copyFrom(*source);
    source.reset();
    ASSERT_TRUE(survivor.fragmentMask);
    EXPECT_EQ(survivor.fragmentMask->getRow(0)[0], 7);
    EXPECT_EQ(survivor.fragmentMask->getRefCount(), 1);

    // A plain tile has no outline to give.
    survivor.copyFrom(PhotoJoinerPlacement());
    // The target still holds an outline from the previous copy, so this shows that copying from a
    // plain tile clears it instead of leaving a stale one.
    EXPECT_FALSE(survivor.fragmentMask);
}

TEST(PhotoFragment, SavingAndLoadingKeepsTheFieldsFragmentsAndOutlines)
{
    struct Case
    {
        const char* name;
        bool forUndo;
        bool forCopy;
    };
    for (const Case c : { Case { "file", false, false }, Case { "undo", true, false }, Case { "copy", false, true } })
    {
        SCOPED_TRACE(c.name);
        LayerSaveOptions options;
        options.forUndo = c.forUndo;
        options.forCopy = c.forCopy;
        PreviewOwner owner;
        FragmentRig source(owner);
        source.layer.fragmentData().pullToCenter = 0.3125f;
        source.layer.fragmentData().edgeCurl = 0.15f;
        source.layer.fragmentData().tileRatio = 2;
        source.layer.fragmentData().seed = 0.25f;
        source.layer.generateFragments();
        // Two fragments are the minimum, because the next line takes the outline from the one at
        // index 1.
        ASSERT_GE(source.layer.tiles.size(), 2u);
        // A gap in the middle checks that outlines are matched by index: the fragments after it
        // must not receive their neighbour's outline.
        fragmentAt(source.layer, 1).fragmentMask = {}; // one fragment has lost its outline already

        SxPropertySet set;
        source.layer.saveToPropertySet(set, options);

        FragmentRig loaded(owner);
        loaded.layer.loadFromPropertySet(set, options);
        EXPECT_EQ(loaded.layer.fragmentData().pullToCenter, 0.3125f);
        EXPECT_EQ(loaded.layer.fragmentData().edgeCurl, 0.15f);
        ASSERT_EQ(loaded.layer.tiles.size(), source.layer.tiles.size());
        for (size_t i = 0; i < loaded.layer.tiles.size(); ++i)
        {
            SCOPED_TRACE(i);
            PhotoFragmentPlacement& before = fragmentAt(source.layer, i);
            PhotoFragmentPlacement& after = fragmentAt(loaded.layer, i);
            EXPECT_EQ(after.seed, before.seed);
            // Positions and sizes are allowed a small rounding difference, while the seed above
            // has to come back exactly.
            EXPECT_NEAR(after.center.x, before.center.x, 1e-3f);
            EXPECT_NEAR(after.size.y, before.size.y, 1e-3f);
            EXPECT_EQ(after.curlDepth, 0.75f);
            ASSERT_EQ(bool(after.fragmentMask), bool(before.fragmentMask));
            // There is nothing further to compare for the fragment without an outline, and the
            // lines below would dereference null.
            if (!before.fragmentMask)
                continue;
            EXPECT_TRUE(sameBytes(*after.fragmentMask, *before.fragmentMask));
            // Snapshots and copies share the outline; a stored file carries its own.
            EXPECT_EQ(after.fragmentMask.get() == before.fragmentMask.get(), c.forUndo || c.forCopy);
        }
    }
}

TEST(PhotoFragment, OlderSetsLoadWithoutFragmentFieldsOrOutlines)
{
    PreviewOwner owner;
    FragmentRig source(owner);
    source.layer.generateFragments();
    ASSERT_FALSE(source.layer.tiles.empty());
    SxPropertySet set;
    source.layer.saveToPropertySet(set, {});
    // The key is the text of a C++ expression and is part of the stored format. It must match what
    // saving writes, character for character, or nothing is removed.
    set.removeValue("((PhotoFragmentAutoTileData *)autoTileData)->pullToCenter");
    set.removeValue("((PhotoFragmentAutoTileData *)autoTileData)->edgeCurl");
    for (size_t i = 0; i < source.layer.tiles.size(); ++i)
        set.removeValue("fragmentMask" + juce::String(i) + "_data");
    // Index 0 gets a value that can't be read as an image, while the others have no value at all.
    // Both must load as a fragment without an outline, and neither may stop the load.
    set.setValue("fragmentMask0_data", "not an image");

    FragmentRig loaded(owner);
    // Nonzero values are put in first, so the zeros expected below must come from loading. A
    // missing field becomes 0, not the 0.25 to 0.75 that a new layer would pick for pullToCenter.
    loaded.layer.fragmentData().pullToCenter = 0.5f;
    loaded.layer.fragmentData().edgeCurl = 0.5f;
    loaded.layer.loadFromPropertySet(set, {});
    EXPECT_EQ(loaded.layer.fragmentData().pullToCenter, 0.0f);
    EXPECT_EQ(loaded.layer.fragmentData().edgeCurl, 0.0f);
    ASSERT_EQ(loaded.layer.tiles.size(), source.layer.tiles.size());
    for (size_t i = 0; i < loaded.layer.tiles.size(); ++i)
        EXPECT_FALSE(fragmentAt(loaded.layer, i).fragmentMask);
}

TEST(PhotoFragment, GenerationIsReproducibleAndKeepsEveryFragmentsOutline)
{
    for (const int pattern : { 0, 1, 2 })
        for (const float seed : { 0.1f, 0.5f, 0.9f })
        {
            SCOPED_TRACE(testing::Message() << "pattern " << pattern << " seed " << seed);
            PreviewOwner owner;
            FragmentRig first(owner);
            FragmentRig second(owner);
            for (FragmentRig* rig : { &first, &second })
            {
                // The settings are made equal by hand because two new layers don't start out with
                // the same random defaults.
                PhotoFragmentAutoTileData& block = rig->layer.fragmentData();
                block.tileRatio = pattern;
                block.seed = seed;
                block.tileSizeShift = 0.4f;
                block.tileRotation = 0.3f;
                block.curl = 0.2f;
                // Cleared first, so the check after generation shows that generation itself set
                // it.
                rig->layer.selectFirstPending = false;
                rig->layer.generateFragments();
                EXPECT_TRUE(rig->layer.selectFirstPending);
            }

            ASSERT_FALSE(first.layer.tiles.empty());
            ASSERT_EQ(first.layer.tiles.size(), second.layer.tiles.size());
            int selected = 0;
            for (size_t i = 0; i < first.layer.tiles.size(); ++i)
            {
                const PhotoFragmentPlacement& a = fragmentAt(first.layer, i);
                const PhotoFragmentPlacement& b = fragmentAt(second.layer, i);
                EXPECT_EQ(a.seed, b.seed);
                EXPECT_EQ(a.center, b.center);
                EXPECT_EQ(a.orientation, b.orientation);
                EXPECT_EQ(a.curl, b.curl);
                ASSERT_TRUE(a.fragmentMask);
                EXPECT_TRUE(sameBytes(*a.fragmentMask, *b.fragmentMask));
                // A region has to be more than twenty pixels across in both directions to become a
                // fragment, so 21 is the smallest possible outline side.
                EXPECT_GE(a.fragmentMask->width, 21);
                EXPECT_GE(a.fragmentMask->height, 21);
                // A fragment is drawn at 0.8 of its outline's size: an outline 50 pixels wide
                // gives a fragment 40 wide, which opens gaps between the pieces.
                EXPECT_FLOAT_EQ(a.size.x, 0.8f * float(a.fragmentMask->width));
                EXPECT_FLOAT_EQ(a.size.y, 0.8f * float(a.fragmentMask->height));
                // With a rotation setting of 0.3 the draw spans 0.3 * 0.3 = 0.09 and is shifted
                // down by 0.045, so the turn stays within 0.045 either way. The small extra allows
                // for float rounding.
                EXPECT_LE(std::abs(a.orientation), 0.3 * 0.15 + 1e-6);
                selected += a.isSelected ? 1 : 0;
            }
            EXPECT_EQ(selected, 1);
        }
}

TEST(PhotoFragment, WithoutPushOrTurnFragmentsSitOnTheirRegionsShrunkTowardTheMiddle)
{
    PreviewOwner owner;
    FragmentRig rig(owner);
    PhotoFragmentAutoTileData& block = rig.layer.fragmentData();
    block.tileRatio = 2;
    // The layer seeds its cracks with a thousand times this value, hence the 625 used further
    // down. 0.625 is exact in binary, so the product has no rounding error.
    block.seed = 0.625f;
    // No push and no turn leave the 0.8 shrink toward the picture's middle as the one change to a
    // fragment's position.
    block.tileSizeShift = 0.0f;
    block.tileRotation = 0.0f;
    rig.layer.generateFragments();

    // The same cracks through the same stretched shape, found independently of the layer.
    SxImageAlphaByte mask(400, 300);
    const SxImageAlphaByte disc(*discShape());
    // Only the disc's box, 6 to 84 each way, is stretched over the full 400 x 300. Using the whole
    // 90 x 90 shape would leave a margin and move the cracked regions.
    SxBounds source = disc.getBoundsAbove(200);
    SxBounds destination(0, 0, 399, 299);
    mask.drawScaled(disc, source, destination, 1);
    // Seeding must come directly before drawCracks, which takes its values from this sequence; any
    // draw in between would give other cracks.
    seedTileRandom(625);
    PhotoFragmentCracks::cutCracks(mask, PhotoFragmentCracks::drawCracks(2, 400, 300));
    const auto regions = PhotoFragmentCracks::findFragmentRegions(mask);

    ASSERT_EQ(rig.layer.tiles.size(), regions.size());
    for (const auto& region : regions)
    {
        // The centre is cut to a whole pixel. A box from 100 to 150 has (150 + 100 + 1) * 0.5 =
        // 125.5, which becomes 125.
        const float cx = float(int((region.box.right + region.box.left + 1.0f) * 0.5f));
        const float cy = float(int((region.box.bottom + region.box.top + 1.0f) * 0.5f));
        // A region centred at x = 100 lies 100 left of the middle and is expected at 200 - 80 =
        // 120.
        const juce::Point<float> expected(200.0f + 0.8f * (cx - 200.0f), 150.0f + 0.8f * (cy - 150.0f));
        int matches = 0;
        for (size_t i = 0; i < rig.layer.tiles.size(); ++i)
        {
            const PhotoFragmentPlacement& fragment = fragmentAt(rig.layer, i);
            // Fragments are looked up by position, so the test doesn't depend on the layer keeping
            // them in scan order. With equal counts and exactly one match per region, the two sets
            // pair up completely.
            if (fragment.center.getDistanceFrom(expected) > 1e-3f)
                continue;
            ++matches;
            EXPECT_EQ(fragment.orientation, 0.0);
            EXPECT_TRUE(sameBytes(*fragment.fragmentMask, *region.outline));
        }
        EXPECT_EQ(matches, 1);
    }
}

TEST(PhotoFragment, AShapeNameIsAlwaysChosenAndAMissingOrBlankShapeGivesNoFragments)
{
    struct Case
    {
        const char* shape;
        const char* asked;
        bool fragments;
    };
    for (const Case c : { Case { "", "00_shape", true }, Case { "disc", "disc", true },
                          Case { "not in the pack", "not in the pack", false }, Case { "blank", "blank", false } })
    {
        SCOPED_TRACE(c.shape);
        PreviewOwner owner;
        FragmentRig rig(owner);
        rig.layer.fragmentData().tileShape = c.shape;
        // An old tile is already there, so the failing cases show that generation drops the
        // previous fragments even when it can't make new ones.
        rig.layer.tiles.push_back(std::make_unique<PhotoFragmentPlacement>());
        rig.layer.generateFragments();
        EXPECT_EQ(rig.layer.fragmentData().tileShape, c.asked);
        // The whole list is compared, so the shape must be asked for once, with no second try
        // under another name.
        EXPECT_EQ(rig.requested, juce::StringArray(c.asked));
        EXPECT_EQ(!rig.layer.tiles.empty(), c.fragments);
    }

    // Without any picture there is nothing to break.
    PhotoFragment layer;
    // This layer has neither an owner nor a loader, yet the old tile still has to go.
    layer.tiles.push_back(std::make_unique<PhotoFragmentPlacement>());
    layer.generateFragments();
    EXPECT_TRUE(layer.tiles.empty());
}

TEST(PhotoFragment, AddedFragmentsArePushedApartAndTakeTheirDrawsFromTheirSeed)
{
    struct Case
    {
        const char* name;
        bool composite;
        juce::Point<float> centre;
    };
    // Region centre (100, 50), push 0.25 away from the composite's middle, else from the preview's (400 x 300).
    for (const Case c :
         { Case { "composite 800 x 600", true, { 25.0f, -12.0f } }, Case { "no composite", false, { 75.0f, 25.0f } } })
    {
        SCOPED_TRACE(c.name);
        PreviewOwner owner;
        FragmentRig rig(owner);
        if (c.composite)
            rig.layer.compositeImage = makeImage(800, 600, 0);
        PhotoFragmentAutoTileData& block = rig.layer.fragmentData();
        block.seed = 0.5f;
        // A full shift of 1 corresponds to the push of 0.25 used in the expected centres.
        block.tileSizeShift = 1.0f;
        block.tileRotation = 0.4f;
        block.imageShift = 0.5f;
        block.curl = 0.2f;
        block.imageVariation = 0.3f;
        block.saturateShift = -0.1f;
        block.paperFadeColor = packColor(255, 1, 2, 3);
        rig.layer.tiles.clear();

        PhotoFragmentPlacement* fragment = rig.layer.addFragment(2, { 100.0f, 50.0f }, { 40.0f, 30.0f });
        ASSERT_EQ(rig.layer.tiles.size(), 1u);
        EXPECT_EQ(rig.layer.tiles.front().get(), fragment);
        // The seed comes from the place, the index and the block's seed: 100 * 50 = 5000, 3 for
        // the index 2 passed in, and 500 for 0.5, together 5503. Moving a fragment's region
        // therefore changes its draws.
        EXPECT_EQ(fragment->seed, 100 * 50 + 3 + 500);
        EXPECT_EQ(fragment->center, c.centre);
        EXPECT_EQ(fragment->size, juce::Point<float>(40.0f, 30.0f));

        // The first value of the seed's sequence turns the fragment; the corner update takes the next five
        // and the photo under it and the curl take the three after those.
        SeededRandom sequence(fragment->seed);
        // The position in this array is what matters. v[0] is the turn, v[1] the curl exponent,
        // v[5] and v[6] the photo's size and turn, v[7] the curl; v[2] to v[4] are read only to
        // keep the later ones in place. An added or removed draw in the layer shifts everything
        // after it.
        float v[8];
        for (float& value : v)
            value = sequence.nextFloat();
        // With 0.4 the turn runs from -0.06 to 0.06, centred on zero.
        EXPECT_FLOAT_EQ(float(fragment->orientation), v[0] * 0.4f * 0.3f - 0.4f * 0.15f);
        EXPECT_FLOAT_EQ(fragment->curlExponent, v[1] * 2.0f);
        EXPECT_EQ(fragment->imagePlacement.center, juce::Point<float>(200.0f, 150.0f));
        // With an image shift of 0.5 the factor lies between 1.025 and 1.075, so the photo is 410
        // to 430 wide: always a little larger than the preview's 400.
        EXPECT_FLOAT_EQ(fragment->imagePlacement.size.x, 400.0f * ((v[5] * 0.1f + 0.05f) * 0.5f + 1.0f));
        EXPECT_FLOAT_EQ(float(fragment->imagePlacement.orientation), (v[6] * 0.1f - 0.05f) * 0.5f);
        EXPECT_FLOAT_EQ(fragment->curl, v[7] * 0.2f);
        EXPECT_EQ(fragment->curlDepth, 0.75f);
        EXPECT_EQ(fragment->contrastVariation, 0.3f);
        EXPECT_EQ(fragment->saturation, -0.1f);
        EXPECT_EQ(fragment->paperFadeColor, packColor(255, 1, 2, 3));
    }
}

TEST(PhotoFragment, TheWizardsRequestMakesNewFragmentsWithAnUndoStateAndARender)
{
    PreviewOwner owner;
    FragmentRig rig(owner);
    // Cleared so that the flag checked at the end can only come from the regeneration.
    rig.layer.setNeedsRender(false);
    rig.layer.regenerateTiles(false);
    EXPECT_FALSE(rig.layer.tiles.empty());
    // Exactly one undo state is expected for the request, however many fragments it makes.
    EXPECT_EQ(owner.undoStates, 1);
    EXPECT_TRUE(rig.layer.needsRender());
}

TEST(PhotoFragment, TheRegenerationReadsNoListOfTheOpenWizard)
{
    // Answers 1 for whatever list it is asked about. In the names set below, that entry is
    // "Checkered", so a layer that consulted the lists would give itself away by switching shapes.
    struct EveryListAtTheSecondEntry : PhotoJoinerControlsView
    {
        int getWizardListSelection(const juce::String&) const override { return 1; }
    };
    PreviewOwner owner;
    FragmentRig rig(owner);
    rig.layer.setPackItemNames([](const juce::String&) { return juce::StringArray { "00_shape", "Checkered" }; });
    rig.layer.autoTileData->tileShape = "disc";
    EveryListAtTheSecondEntry lists;
    rig.layer.setControls(&lists);
    rig.layer.regenerateTiles(true);
    EXPECT_EQ(rig.layer.autoTileData->tileShape, "disc");
    EXPECT_TRUE(rig.requested.contains("disc"));
    EXPECT_FALSE(rig.requested.contains("Checkered"));
    EXPECT_FALSE(rig.layer.tiles.empty());
    // The view is declared after the rig and so is destroyed first; without this the layer would
    // be left pointing at a dead object.
    rig.layer.setControls(nullptr);
}

TEST(PhotoFragment, ARegisteredPrototypeBringsTheLayerBackFromAStoredStack)
{
    // The registry is shared by the whole process, so it is emptied before and after to keep
    // prototypes of other tests out and this one from leaking into them.
    LayerRegistry::layers().clear();
    LayerRegistry::layers().addPrototype(std::make_unique<PhotoFragment>());
    FakeApplication application;
    PreviewOwner owner;
    for (const LayerSaveOptions options : { LayerSaveOptions {}, LayerSaveOptions { true, false } })
    {
        SCOPED_TRACE(options.forUndo);
        LayerManager manager;
        // A layer at the bottom puts the fragment layer at index 1, which is where the 1 in
        // "ClassName1" comes from.
        manager.appendLayer(std::make_unique<StaticImageLayer>());
        auto made = std::make_unique<PhotoFragment>();
        // The reference stays good after the move below, because only ownership passes to the
        // manager and the object itself stays put.
        PhotoFragment& layer = *made;
        manager.appendLayer(std::move(made));
        layer.setCallback(&owner);
        layer.setPackImageLoader([](const juce::String&, const juce::String&) { return discShape(); });
        layer.generateFragments();
        ASSERT_FALSE(layer.tiles.empty());

        SxPropertySet saved;
        manager.saveLayersToPropertySet(saved, options);
        EXPECT_EQ(saved.getValue("ClassName1", {}), "PhotoFragment");

        LayerManager restored;
        restored.appendLayer(std::make_unique<StaticImageLayer>());
        restored.restoreLayersFromPropertySet(saved, &owner, options);
        // The restored stack began with one layer of its own, so a total of two means that the
        // stored bottom layer did not add another.
        ASSERT_EQ(restored.getNumLayers(), 2);
        auto* back = dynamic_cast<PhotoFragment*>(restored.getLayer(1));
        ASSERT_NE(back, nullptr);
        ASSERT_EQ(back->tiles.size(), layer.tiles.size());
        for (size_t i = 0; i < back->tiles.size(); ++i)
        {
            ASSERT_TRUE(fragmentAt(*back, i).fragmentMask);
            EXPECT_TRUE(sameBytes(*fragmentAt(*back, i).fragmentMask, *fragmentAt(layer, i).fragmentMask));
        }
        // Both layers belong to managers that are destroyed at the end of this pass, so they are
        // detached from the owner first, as FragmentRig does in its destructor.
        back->setCallback(nullptr);
        layer.setCallback(nullptr);
    }
    LayerRegistry::layers().clear();
}

namespace
{
    // A fragment of 100 x 100 at (50, 50), unturned, over the whole photo.
    PhotoFragmentPlacement makeSquareFragment(float curl, float spread, float exponent)
    {
        PhotoFragmentPlacement fragment;
        fragment.center = { 50.0f, 50.0f };
        fragment.size = { 100.0f, 100.0f };
        fragment.curl = curl;
        // The corners have to be updated before the next two lines: the update works out curl
        // values from the fragment's seed and would replace the spread and exponent given here.
        fragment.updateCorners();
        fragment.curlSpread = spread;
        fragment.curlExponent = exponent;
        return fragment;
    }

    // Takes a copy of the pixels, so a result can still be compared after the layer has rendered
    // into its picture again.
    std::vector<uint8_t> bytesOf(const SxImageRgbaBytes& image)
    {
        return { image.data, image.data + image.rowBytes() * static_cast<size_t>(image.height) };
    }

    // Callers run this while their rig is still in scope, so messages posted during the render are
    // handled before the layer goes away.
    void pumpMessages()
    {
        EXPECT_TRUE(testing_support::dispatchPendingMessages());
    }
} // namespace

TEST(PhotoFragmentRender, ReliefRisesTowardTheCornersWithTheFragmentsOwnCurl)
{
    struct Case
    {
        float curl, spread, exponent;
        juce::Point<float> point;
        float height;
    };
    // At curl 0.2 the heights are 0.7 times k to the power of 2 plus the exponent. With k = 0.5,
    // exponent 0 gives 0.7 * 0.25 = 0.175 and exponent 1 gives 0.7 * 0.125 = 0.0875. Halving the
    // spread doubles k, so 0.5 becomes 1 and the full 0.7 is reached already at u = 0.25.
    const Case cases[] = {
        { 0.2f, 1.0f, 0.0f, { 0.0f, 0.0f }, 0.7f },     // a corner: k = 1
        { 0.2f, 1.0f, 0.0f, { 25.0f, 0.0f }, 0.175f },  // u = 0.25, v = 0: k = 0.5
        { 0.2f, 1.0f, 0.0f, { 50.0f, 50.0f }, 0.0f },   // the middle
        { 0.2f, 1.0f, 0.0f, { 50.0f, 0.0f }, 0.0f },    // a middle line
        { 0.2f, 1.0f, 1.0f, { 25.0f, 0.0f }, 0.0875f }, // k cubed
        { 0.2f, 0.5f, 0.0f, { 25.0f, 0.0f }, 0.7f },    // k held at 1
        { 0.0f, 1.3f, 1.7f, { 0.0f, 0.0f }, 0.0f },     // no curl, flat whatever the render values
        { 0.0f, 1.0f, 0.0f, { 10.0f, 90.0f }, 0.0f },
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.point.x << ", " << c.point.y << " curl " << c.curl);
        const PhotoFragmentPlacement fragment = makeSquareFragment(c.curl, c.spread, c.exponent);
        EXPECT_NEAR(PhotoFragment::curlHeight(fragment, c.point), c.height, 1e-5f);
    }
}

TEST(PhotoFragmentRender, OnlyTheOutlineShowsThePhotoAndAFragmentWithoutOneShowsItsWholeQuad)
{
    PreviewOwner owner;
    // Pure red makes the photo easy to tell from neutral colours by comparing red with green.
    owner.preview = makeImage(160, 120, packColor(255, 255, 0, 0));
    LayerRenderContext context;
    context.inputImage = owner.preview.get();
    context.baseOutputImage = owner.preview.get();

    // The outline's left half is outside the fragment.
    auto outline = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(60, 40));
    // Only columns 30 to 59 are written, so the left half relies on a new mask starting out as
    // zeros.
    for (int y = 0; y < 40; ++y)
        std::memset(outline->getRow(y) + 30, 255, 30);

    for (const bool withOutline : { true, false })
        for (const bool fullSize : { false, true })
        {
            SCOPED_TRACE(testing::Message() << "outline " << withOutline << " full size " << fullSize);
            context.fullSizeRender = fullSize;
            FragmentRig rig(owner);
            // A new layer asks for generation, and the render would then replace the hand-made
            // fragment below with generated ones.
            rig.layer.needsTileGeneration = false;
            rig.layer.tiles.clear();
            auto fragment = std::make_unique<PhotoFragmentPlacement>();
            // The fragment covers x from 50 to 110 and y from 40 to 80. The outline is stretched
            // over it one to one, so its kept half begins at x = 80: the probe at 95 is inside the
            // outline, the one at 65 is outside it but still within the quad.
            fragment->center = { 80.0f, 60.0f };
            fragment->size = { 60.0f, 40.0f };
            fragment->seed = 5;
            // The photo is laid exactly over the 160 x 120 picture, so both probes would find red
            // if nothing were cut away.
            fragment->imagePlacement.center = { 80.0f, 60.0f };
            fragment->imagePlacement.size = { 160.0f, 120.0f };
            fragment->imagePlacement.updateCorners();
            fragment->paperTexture = 0.0f;
            if (withOutline)
                fragment->fragmentMask = outline;
            rig.layer.tiles.push_back(std::move(fragment));

            rig.layer.renderCached(context);
            ASSERT_TRUE(rig.layer.compositeImage);
            const SxImageRgbaBytes& picture = *rig.layer.compositeImage;
            // Red minus green is 255 for the photo's colour and 0 for any grey, so the check holds
            // whatever the brightness of the background or of a neutral shadow.
            const auto redness = [&picture](int x, int y)
            {
                const PackedColor c = pixelAt(picture, x, y);
                return int(redOf(c)) - int(greenOf(c));
            };
            EXPECT_GT(redness(95, 60), 100);
            if (withOutline)
            {
                EXPECT_LT(std::abs(redness(65, 60)), 8);
            }
            else
            {
                EXPECT_GT(redness(65, 60), 100);
            }
            pumpMessages();
        }
}

TEST(PhotoFragmentRender, TheSameSeedRendersTheSameBytesTwice)
{
    PreviewOwner owner;
    owner.preview = makeImage(200, 150, 0);
    // The colour depends on the position, so a photo that is shifted or turned differently changes
    // the bytes. Both x and y stay below 200, which keeps each channel within a byte.
    for (int y = 0; y < 150; ++y)
        for (int x = 0; x < 200; ++x)
            owner.preview->setPixel(packColor(255, uint8_t(x), uint8_t(y), uint8_t(x ^ y)), x, y);
    LayerRenderContext context;
    context.inputImage = owner.preview.get();
    context.baseOutputImage = owner.preview.get();

    std::vector<uint8_t> first;
    for (int run = 0; run < 2; ++run)
    {
        // Seeded before the rig is built, because the layer draws its remaining defaults in its
        // constructor. Without it the two runs would start from different settings.
        seedSystemRandom(99);
        FragmentRig rig(owner);
        rig.layer.fragmentData().seed = 0.375f;
        // The first render also generates the fragments, as a new layer has that request pending;
        // no separate generateFragments call is needed.
        rig.layer.renderCached(context);
        ASSERT_FALSE(rig.layer.tiles.empty());
        ASSERT_TRUE(rig.layer.compositeImage);
        const std::vector<uint8_t> bytes = bytesOf(*rig.layer.compositeImage);
        // Without this the layer could hand back its cached picture, and the comparison below
        // would prove nothing about rendering.
        rig.layer.markNeedsRender();
        rig.layer.renderCached(context);
        EXPECT_EQ(bytesOf(*rig.layer.compositeImage), bytes);
        // The first pass stores its picture and the second is compared with it, so a newly built
        // layer must match as well as a repeated render of the same one.
        if (run == 0)
            first = bytes;
        else
            EXPECT_EQ(bytes, first);
        pumpMessages();
    }
}
