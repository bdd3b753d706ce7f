/*
 * Drives the tile wizards by moving their sliders, pressing their controls and choosing from their
 * lists, then compares three places: the data block, the values the panel shows and the requests
 * the delegate received. A moved slider writes its field and then asks for a regeneration, while
 * reset and grid write several fields, bring the sliders up to date and ask once. A Rig joins one
 * wizard with its block, delegate and panel, filled with known values before the panel is fetched.
 * Random values are predicted by seeding the system generator, drawing from it, and seeding it
 * again with the same number before the wizard draws.
 */
#include "FakeHost.h"
#include "GenericImageList.h"
#include "ImageChooser.h"
#include "MessagePump.h"
#include "PhotoFragmentAutoTileData.h"
#include "PhotoFragmentTilesWizard.h"
#include "PhotoJoinerAutoTileData.h"
#include "PhotoJoinerGenerateTilesWizard.h"
#include "PhotoStripsAutoTileData.h"
#include "PhotoTileAutoTileData.h"
#include "SeededRandom.h"
#include "SegmentController.h"
#include "SxColorPicker.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxLabelSliderPro.h"
#include "SxPropertySet.h"
#include "SxSliderComposites.h"
#include "TestImageStore.h"
#include "TileWizardPanels.h"
#include "ToolCallbacks.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    const PackedColor white = packColor(255, 255, 255, 255);

    // What the wizard asked of its layer, with the block as it was at each request.
    struct RecordingDelegate : PhotoJoinerGenerateTilesDelegate
    {
        explicit RecordingDelegate(const PhotoJoinerAutoTileData& block) : block(block) {}
        void regenerateTiles(bool apply) override
        {
            applies.push_back(apply);
            seen.push_back(block.tileSize + block.extraTiles * 10.0f);
        }
        const PhotoJoinerAutoTileData& block;
        // One entry per request, so comparing with { false } checks two things at once: exactly
        // one request was made, and it did not ask to apply.
        std::vector<bool> applies;
        std::vector<float> seen;
    };

    // Counts the chooser's requests and answers none.
    struct CountingChooser : ImageChooser
    {
        // The count belongs to the test and not to the chooser, which is handed over to
        // ImageChooser and has been replaced by the time the count is read.
        explicit CountingChooser(int& count) : count(count) {}
        void choose(const juce::File&, Callback) override { ++count; }
        int& count;
    };

    // Answers every request with the file.
    struct AnsweringChooser : ImageChooser
    {
        explicit AnsweringChooser(juce::File file) : file(std::move(file)) {}
        // Answers before choose() returns, so the test can check the result right after the call
        // without handling messages.
        void choose(const juce::File&, Callback onChosen) override { onChosen(file); }
        juce::File file;
    };

    // The block as its saved keys, to tell whether anything of it changed.
    juce::String savedForm(const PhotoJoinerAutoTileData& block)
    {
        SxPropertySet set;
        // The text can only tell of fields that this call writes; a field left out of the saved
        // keys would change without being seen.
        block.saveToPropertySet(set);
        return set.createXml()->toString();
    }

    // The wizard's source of item names. Index 1 is "Checkered" and 2 is "Vertical_Stripes", 7
    // lies past the end, and any other group is empty.
    juce::StringArray shapeNames(const juce::String& group)
    {
        return group == "Shapes" ? juce::StringArray { "00_shape", "Checkered", "Vertical_Stripes" }
                                 : juce::StringArray();
    }

    // Sets only fields that the four kinds of block have in common, so the tests set pullToCenter,
    // edgeCurl and the border fields themselves. The numbers differ from the fixed values that the
    // presets are expected to write: a curl of 0.5 becoming 0.1 shows a write, and an extraTiles
    // still at 0.44 shows that it was left alone.
    template <typename Block> void fill(Block& block)
    {
        block.tileRatio = 2;
        block.tileSize = 0.33f;
        block.extraTiles = 0.44f;
        block.tileSizeShift = block.seed = block.imageVariation = block.colorVariation = 0.5f;
        block.imageShift = block.saturateShift = block.tileRotation = block.curl = block.photoShift = 0.5f;
        block.paperTexture = block.grain = block.paperFade = 0.5f;
        block.paperTextureScale = 0.7f;
        block.paperFadeColor = packColor(255, 10, 20, 30);
        block.tileShape = "Checkered";
    }

    // The thumbnails of the shape list, so that it can show a shape by name.
    struct ShapeThumbnails : TestImageStore
    {
        // The file names are those of shapeNames() with ".png" added. The two have to stay in
        // step, since a shape is shown by its name.
        ShapeThumbnails()
        {
            for (const char* name : { "00_shape.png", "Checkered.png", "Vertical_Stripes.png" })
                putPackImage("Thumbnail_Shapes", name, juce::Image(juce::Image::ARGB, 4, 4, true));
        }
    };

    // A wizard ready to be driven, with short ways to reach its controls. The tests change the
    // block through it or behind its back and read the panel to see which of the two is up to
    // date.
    template <typename Wizard, typename Block> struct Rig
    {
        Rig()
        {
            // Block and names are in place before the popover is fetched, because the tests expect
            // its lists and chips to show the block's values without a further call.
            fill(block);
            wizard.setItemNames(shapeNames);
            wizard.setAutoTileData(&block);
            panel = wizard.getPopover();
        }
        // Throws if the control of that name is not an SxSlider, so a changed type ends the test
        // instead of passing unseen.
        SxSlider& slider(const char* name) const { return dynamic_cast<SxSlider&>(*panel->findControl(name)); }
        // Reads the panel's side of a value. The block's side is read from its field, and the two
        // differ when a field was changed without a refresh.
        double shown(const char* name) const { return slider(name).innerSlider->getValue(); }
        // Goes straight to the wizard, past the panel's own choice of what it passes on.
        void press(const char* name) const { wizard.controlChanged(panel->findControl(name)); }
        SxColorPicker& picker(const char* name) const
        {
            return dynamic_cast<SxColorPicker&>(*panel->findControl(name));
        }

        // The order of these members matters. The host comes first and goes last, the delegate
        // refers to the block and the wizard to the delegate, so each is built after what it uses
        // and destroyed before it.
        FakeHost host;
        ShapeThumbnails thumbnails;
        Block block;
        RecordingDelegate delegate { block };
        // Mutable because press() is const and still has to call controlChanged on the wizard.
        mutable Wizard wizard { &delegate };
        // Not owned by the rig.
        TileWizardPanel* panel = nullptr;
    };

    // Moves the slider as the user does: a value, then the end of the drag for a captioned row.
    void move(SxSlider& slider, double value)
    {
        // The synchronous notification runs the listeners before setValue returns, so the block
        // can be checked on the next line.
        slider.innerSlider->setValue(value, juce::sendNotificationSync);
        // Setting a value by code involves no drag, so its end is reported by hand for a row of
        // this kind.
        if (auto* row = dynamic_cast<SxLabelSliderPro*>(&slider))
            row->sliderDragEnded(row->innerSlider);
    }

    // Each slider of the table, moved, writes its field and asks for one regeneration without apply.
    template <typename TestRig, size_t count>
    void expectEachSliderWritesItsField(TestRig& rig, const std::pair<const char*, float*> (&bound)[count])
    {
        // The array comes in by reference, which lets the compiler deduce its length, and each
        // pointer leads into the live block, so the value read after the move is the current one.
        for (const auto& [name, field] : bound)
        {
            SCOPED_TRACE(name);
            // Cleared for each slider, so the single entry checked below belongs to this slider
            // alone.
            rig.delegate.applies.clear();
            // No field is given 0.37 by fill(), so a slider that does not write would leave its
            // old value and fail.
            move(rig.slider(name), 0.37);
            EXPECT_FLOAT_EQ(*field, 0.37f);
            EXPECT_EQ(rig.delegate.applies, std::vector<bool> { false });
        }
    }
} // namespace

// The messages the panels posted are handled before the next test, so none is left when the runner ends.
class TileWizard : public testing::Test
{
protected:
    void TearDown() override { dispatchPendingMessages(); }
};

// Covers the 15 sliders of this wizard, then the aspect list and the chip, which have shown the
// block's values since the rig was built.
TEST_F(TileWizard, EachSliderWritesItsFieldThenAsksForOneRegeneration)
{
    Rig<PhotoJoinerGenerateTilesWizard, PhotoJoinerAutoTileData> rig;
    PhotoJoinerAutoTileData& b = rig.block;
    const std::pair<const char*, float*> bound[] = {
        { "photoSizeSlider", &b.tileSize },
        { "sizeShiftSliderPro", &b.tileSizeShift },
        { "extraTilesSlider", &b.extraTiles },
        { "seedSliderPro", &b.seed },
        { "rotationSliderPro", &b.tileRotation },
        { "variationSliderPro", &b.imageVariation },
        { "colorSliderPro", &b.colorVariation },
        { "saturateShiftSlider", &b.saturateShift },
        { "sizeChangeSliderPro", &b.imageShift },
        { "curlSlider", &b.curl },
        { "photoShiftSlider", &b.photoShift },
        { "paperTextureSlider", &b.paperTexture },
        { "paperTextureScaleSlider", &b.paperTextureScale },
        { "grainSlider", &b.grain },
        { "paperFadeSlider", &b.paperFade },
    };
    expectEachSliderWritesItsField(rig, bound);
    EXPECT_EQ(rig.panel->findList("aspectImageList")->getSelectedIndex(), 2) << "the block's aspect";
    EXPECT_EQ(rig.picker("paperFadeColorPicker").getColor(), packColor(255, 10, 20, 30));
}

TEST_F(TileWizard, ResetAndGridGiveTheirValuesShowThemAndKeepTheRest)
{
    Rig<PhotoJoinerGenerateTilesWizard, PhotoJoinerAutoTileData> rig;
    PhotoJoinerAutoTileData& b = rig.block;
    // The two draws foretell the wizard's, which has to make them in the same order: first the
    // volume, halved, then the seed. Exchanging them in the wizard would fail the test although
    // both values stay random.
    seedSystemRandom(41);
    const float volume = systemRandomFloat() * 0.5f;
    const float seed = systemRandomFloat();
    seedSystemRandom(41);
    rig.press("resetImageButton");
    EXPECT_FLOAT_EQ(b.extraTiles, volume);
    EXPECT_FLOAT_EQ(b.seed, seed);
    for (const float zero : { b.tileSizeShift, b.imageVariation, b.colorVariation, b.saturateShift, b.imageShift,
                              b.tileRotation, b.photoShift })
        EXPECT_EQ(zero, 0.0f);
    EXPECT_FLOAT_EQ(b.curl, 0.1f);
    EXPECT_FLOAT_EQ(b.paperTexture, 0.1f);
    EXPECT_FLOAT_EQ(b.grain, 0.4f);
    EXPECT_FLOAT_EQ(b.paperFade, 0.15f);
    EXPECT_EQ(b.paperFadeColor, white);
    // Block and chip now differ on purpose: the field is white and the chip still holds the colour
    // from fill(). The press of the chip further down relies on this.
    EXPECT_EQ(rig.picker("paperFadeColorPicker").getColor(), packColor(255, 10, 20, 30)) << "the chip keeps its colour";
    // From here to the shape come the fields that reset must not touch, still with the numbers of
    // fill().
    EXPECT_FLOAT_EQ(b.tileSize, 0.33f);
    EXPECT_EQ(b.tileRatio, 2);
    EXPECT_FLOAT_EQ(b.paperTextureScale, 0.7f);
    EXPECT_EQ(b.tileShape, "Checkered");
    // Compared with a tolerance because the value comes from a float: 0.1f widened to double is
    // slightly more than 0.1.
    EXPECT_NEAR(rig.shown("curlSlider"), 0.1, 1e-6) << "the scroller's sliders show the reset";
    EXPECT_NEAR(rig.shown("grainSlider"), 0.4, 1e-6);
    EXPECT_EQ(rig.delegate.applies, std::vector<bool> { false });

    // Neither preset writes 0.6, so finding it after the grid shows that curl was left alone and
    // not merely set again.
    b.curl = 0.6f;
    rig.press("gridImageButton");
    EXPECT_FLOAT_EQ(b.extraTiles, 0.9f);
    EXPECT_NE(b.seed, seed);
    EXPECT_FLOAT_EQ(b.curl, 0.6f) << "the grid keeps the look";
    EXPECT_NEAR(rig.shown("extraTilesSlider"), 0.9, 1e-6);
    EXPECT_EQ(rig.delegate.applies, (std::vector<bool> { false, false }));

    // The picker's colour comes back into the block on Apply, the only request with apply set.
    rig.press("paperFadeColorPicker");
    // The press alone has already put the chip's colour back into the block, with a request of its
    // own. That makes three requests without apply, and the Apply button adds the fourth.
    EXPECT_EQ(b.paperFadeColor, packColor(255, 10, 20, 30));
    // A bare component with the right name will do, since the wizard tells controls apart by their
    // names.
    juce::Component apply("applyButton");
    rig.wizard.controlChanged(&apply);
    EXPECT_EQ(rig.delegate.applies, (std::vector<bool> { false, false, false, true }));
}

TEST_F(TileWizard, ShapeChoicesSetTheirPresetOnlyForAShapeThatExists)
{
    Rig<PhotoJoinerGenerateTilesWizard, PhotoJoinerAutoTileData> rig;
    PhotoJoinerAutoTileData& b = rig.block;
    GenericImageList* shapes = rig.panel->findList("shapeImageList");
    // Index 0 is the "00_shape" entry and 7 lies past the three names. Neither brings a preset,
    // yet both still ask for a regeneration.
    for (const int index : { 0, 7 })
    {
        rig.wizard.imageListItemChosen(shapes, index);
        EXPECT_FLOAT_EQ(b.extraTiles, 0.44f) << index;
        EXPECT_FLOAT_EQ(b.tileSize, 0.33f) << index;
    }
    rig.wizard.imageListItemChosen(shapes, 1);
    EXPECT_FLOAT_EQ(b.extraTiles, 0.8f);
    EXPECT_FLOAT_EQ(b.tileSize, 0.05f);
    EXPECT_NEAR(rig.shown("extraTilesSlider"), 0.8, 1e-6);
    EXPECT_EQ(b.tileShape, "Checkered") << "the layer writes the shape when it regenerates";
    rig.wizard.imageListItemChosen(rig.panel->findList("aspectImageList"), 4);
    EXPECT_EQ(b.tileRatio, 4);
    // Two choices without a preset, one with it and one aspect make four requests.
    EXPECT_EQ(rig.delegate.applies, std::vector<bool>(4, false));
}

TEST_F(TileWizard, SecondImageAsksTheChooserOnceAndEscapeTakesThePlainKeyOnly)
{
    Rig<PhotoJoinerGenerateTilesWizard, PhotoJoinerAutoTileData> rig;
    int requests = 0;
    // The chooser stays current until it is replaced and refers to the local counter, so it has to
    // be taken out again before the test returns.
    ImageChooser::replaceCurrent(std::make_unique<CountingChooser>(requests));
    juce::Component second("secondImageButton");
    rig.wizard.controlChanged(&second);
    ImageChooser::replaceCurrent(nullptr);
    EXPECT_EQ(requests, 1);
    EXPECT_TRUE(rig.delegate.applies.empty());

    // Gives the wizard a parent, since leaving it is how the effect of Escape shows. The wizard
    // stays a member of the rig and is not deleted by being removed.
    juce::Component parent;
    parent.addChildComponent(rig.wizard);
    for (const int modifier :
         { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        // Returning false leaves the key to others, and the wizard must still be in its parent.
        EXPECT_FALSE(rig.wizard.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, modifier, 0))) << modifier;
        EXPECT_EQ(rig.wizard.getParentComponent(), &parent) << modifier;
    }
    EXPECT_TRUE(rig.wizard.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(rig.wizard.getParentComponent(), nullptr);
}

// Two kinds of input that must leave the block as it was: controls with names the panel does not
// have, which still cause one regeneration each, and a chosen file, a dropped file and a picked
// segment, which cause none.
TEST_F(TileWizard, NamesThePanelLacksOnlyRegenerateAndWhatComesFromOutsideIsNotKept)
{
    Rig<PhotoJoinerGenerateTilesWizard, PhotoJoinerAutoTileData> rig;
    const juce::String before = savedForm(rig.block);
    // A control of the host that bears one of these names changes nothing before its regeneration.
    for (const char* name : { "tileRatioSegementController", "deleteSecondImageButton", "someHostControl" })
    {
        rig.delegate.applies.clear();
        juce::Component control(name);
        rig.wizard.controlChanged(&control);
        EXPECT_EQ(savedForm(rig.block), before) << name;
        EXPECT_EQ(rig.delegate.applies, std::vector<bool> { false }) << name;
    }

    // A second image chosen, an image file dropped and a segment picked keep nothing and ask nothing.
    rig.delegate.applies.clear();
    // Only a path is needed; the test does not create the file.
    const juce::File photo = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("second.png");
    ImageChooser::replaceCurrent(std::make_unique<AnsweringChooser>(photo));
    juce::Component second("secondImageButton");
    rig.wizard.controlChanged(&second);
    ImageChooser::replaceCurrent(nullptr);
    rig.wizard.imageFileDropped(photo);
    SegmentController row;
    row.setSize(120, 26);
    // The wizard is made the row's callback, so the click below reaches it the way a real segment
    // row would report it.
    row.callback = &rig.wizard;
    for (const char* segment : { "1:1", "4:3", "3:2" })
        row.addSegment(segment);
    row.buildButtons();
    row.buttonClicked(row.getButtons()[2]);
    // Without this a click that went nowhere would also leave the block unchanged, and the two
    // checks that follow would prove nothing.
    ASSERT_EQ(row.getSelectedIndex(), 2) << "the row took the click";
    EXPECT_EQ(savedForm(rig.block), before);
    EXPECT_TRUE(rig.delegate.applies.empty());
}

// This wizard has the same buttons as the one above but other values: reset leaves extraTiles
// alone, the grid gives 0.6 instead of 0.9, and the shape preset gives a tileSize of 0.1 instead
// of 0.05.
TEST_F(TileWizard, TheMosaicWizardUsesItsOwnPresetsAndBindsTheBorderGroup)
{
    Rig<GenerateTilesWizard, PhotoTileAutoTileData> rig;
    PhotoTileAutoTileData& b = rig.block;
    b.borderShape = "2_ZigZag";
    b.borderColor = packColor(255, 200, 0, 0);
    // The border was changed after the rig had fetched the panel, so the popover is asked for
    // again to show it. The rig goes on using the panel it already has, which therefore has to
    // stay alive.
    rig.wizard.createPopover();
    EXPECT_EQ(rig.picker("borderColorPicker").getColor(), packColor(255, 200, 0, 0));
    move(rig.slider("pullToCenterSlider"), 0.4);
    EXPECT_FLOAT_EQ(b.pullToCenter, 0.4f);
    move(rig.slider("borderSizeSlider"), 0.3);
    EXPECT_FLOAT_EQ(b.borderSize, 0.3f);

    // Grain is drawn at random here, so a single press could fall into the range by luck; twenty
    // presses must all land from 0.125 up to, but not including, 0.375.
    for (int round = 0; round < 20; ++round)
    {
        b.extraTiles = 0.44f;
        rig.press("resetImageButton");
        EXPECT_FLOAT_EQ(b.extraTiles, 0.44f);
        EXPECT_GE(b.grain, 0.125f);
        EXPECT_LT(b.grain, 0.375f);
    }
    EXPECT_FLOAT_EQ(b.curl, 0.25f);
    EXPECT_FLOAT_EQ(b.pullToCenter, 0.25f);
    EXPECT_FLOAT_EQ(b.borderSize, 0.3f) << "the border keeps its values";

    // Both fields start from the same value, which shows that the grid empties the centre pull and
    // leaves the photo shift.
    b.photoShift = 0.5f;
    b.pullToCenter = 0.5f;
    rig.press("gridImageButton");
    EXPECT_FLOAT_EQ(b.extraTiles, 0.6f);
    EXPECT_EQ(b.pullToCenter, 0.0f);
    EXPECT_FLOAT_EQ(b.photoShift, 0.5f);

    b.pullToCenter = 0.5f;
    rig.wizard.imageListItemChosen(rig.panel->findList("shapeImageList"), 1);
    EXPECT_FLOAT_EQ(b.extraTiles, 0.8f);
    EXPECT_FLOAT_EQ(b.tileSize, 0.1f);
    EXPECT_EQ(b.pullToCenter, 0.0f);

    // A copy, so the comparison below is with the values from before the choice. The wizard must
    // not write the border fields when a border is chosen.
    const PhotoTileAutoTileData before = b;
    rig.wizard.imageListItemChosen(rig.panel->findList("borderImageList"), 3);
    EXPECT_EQ(b.borderShape, before.borderShape);
    EXPECT_EQ(b.borderSize, before.borderSize);

    // Changes only the chip, so it is ahead of the block. Apply leaves the block at 200, and
    // pressing the chip brings over the 100.
    rig.picker("borderColorPicker").setColor(packColor(255, 100, 0, 0));
    juce::Component apply("applyButton");
    rig.wizard.controlChanged(&apply);
    EXPECT_EQ(b.borderColor, packColor(255, 200, 0, 0)) << "Apply copies only the exposure colour";
    rig.press("borderColorPicker");
    EXPECT_EQ(b.borderColor, packColor(255, 100, 0, 0));
}

// After detach() the panel still exists and its controls can be used, but nothing they do may
// reach the block or the delegate. A slider, a button and a list are tried because each enters the
// wizard by its own path.
TEST_F(TileWizard, ADetachedWizardWritesNothingAndAsksNothing)
{
    Rig<PhotoJoinerGenerateTilesWizard, PhotoJoinerAutoTileData> rig;
    rig.wizard.detach();
    const float before = rig.block.curl;
    move(rig.slider("curlSlider"), 0.9);
    rig.press("resetImageButton");
    rig.wizard.imageListItemChosen(rig.panel->findList("shapeImageList"), 1);
    EXPECT_EQ(rig.block.curl, before);
    EXPECT_TRUE(rig.delegate.applies.empty());
}

TEST_F(TileWizard, TheStripWizardBindsCentrePullAndEdgeCurlAndNeverPhotoShift)
{
    Rig<PhotoStripsTilesWizard, PhotoStripsAutoTileData> rig;
    PhotoStripsAutoTileData& b = rig.block;
    const std::pair<const char*, float*> own[] = {
        { "edgeCurlSlider", &b.edgeCurl },
        { "pullToCenterSlider", &b.pullToCenter },
    };
    expectEachSliderWritesItsField(rig, own);
    // Moves whatever sliders the panel holds, without naming them, so a slider bound to photoShift
    // under any name would turn its 0.5 into 0.9.
    juce::Array<juce::Component*> controls;
    sx::collectDescendants(*rig.panel, controls);
    for (juce::Component* control : controls)
        if (auto* slider = dynamic_cast<SxSlider*>(control))
            move(*slider, 0.9);
    EXPECT_FLOAT_EQ(b.photoShift, 0.5f);
    EXPECT_EQ(rig.panel->findList("aspectImageList")->getSelectedIndex(), 2) << "the block's layout";
    // The block stores a shape name, and "Checkered" has to be found again as entry 1 of the list.
    EXPECT_EQ(rig.panel->findList("shapeImageList")->getSelectedIndex(), 1) << "the block's shape";
}

TEST_F(TileWizard, TheStripResetGivesItsValuesWithOneDrawAndReselectsTheShape)
{
    Rig<PhotoStripsTilesWizard, PhotoStripsAutoTileData> rig;
    PhotoStripsAutoTileData& b = rig.block;
    // Not set by fill(). Starting from 0.5 makes both the new pull of 0.25 and the emptied edge
    // curl visible as changes.
    b.pullToCenter = b.edgeCurl = 0.5f;
    GenericImageList* shapes = rig.panel->findList("shapeImageList");
    // Puts the list out of step with the block, which still says "Checkered", so that reset has
    // something to put right.
    shapes->setSelectedIndex(2);
    seedSystemRandom(41);
    const float seed = systemRandomFloat();
    const float next = systemRandomFloat();
    seedSystemRandom(41);
    rig.press("resetImageButton");
    EXPECT_FLOAT_EQ(b.seed, seed);
    // The generator must now stand at its second value. Had reset drawn twice, this would be the
    // third, and without a draw it would be the first.
    EXPECT_FLOAT_EQ(systemRandomFloat(), next) << "one draw only";
    for (const float zero : { b.tileSizeShift, b.imageVariation, b.colorVariation, b.saturateShift, b.imageShift,
                              b.tileRotation, b.edgeCurl, b.paperFade })
        EXPECT_EQ(zero, 0.0f);
    const std::pair<const char*, float> shown[] = {
        { "pullToCenterSlider", 0.25f }, { "curlSlider", 0.15f },      { "edgeCurlSlider", 0.0f },
        { "paperTextureSlider", 0.2f },  { "grainSlider", 0.125f },    { "paperFadeSlider", 0.0f },
        { "extraTilesSlider", 0.44f },   { "photoSizeSlider", 0.33f }, { "paperTextureScaleSlider", 0.7f },
    };
    // The tolerance admits a value rounded to two decimals, such as 0.125 shown as 0.13. The exact
    // values are checked on the block below.
    for (const auto& [name, value] : shown)
        EXPECT_NEAR(rig.shown(name), value, 0.006) << name;
    EXPECT_FLOAT_EQ(b.pullToCenter, 0.25f);
    EXPECT_FLOAT_EQ(b.curl, 0.15f);
    EXPECT_FLOAT_EQ(b.paperTexture, 0.2f);
    EXPECT_FLOAT_EQ(b.grain, 0.125f);
    EXPECT_EQ(b.paperFadeColor, white);
    EXPECT_EQ(rig.picker("paperFadeColorPicker").getColor(), packColor(255, 10, 20, 30)) << "the chip keeps its colour";
    EXPECT_FLOAT_EQ(b.photoShift, 0.5f);
    EXPECT_EQ(b.tileRatio, 2);
    EXPECT_EQ(b.tileShape, "Checkered");
    EXPECT_EQ(shapes->getSelectedIndex(), 1) << "the block's shape is shown again";
    EXPECT_EQ(rig.panel->findList("aspectImageList")->getSelectedIndex(), 2);
    EXPECT_EQ(rig.delegate.applies, std::vector<bool> { false });
}

// Here the grid sets the volume to 0, where the two wizards above get 0.9 and 0.6. The seed has to
// be the first number drawn after seeding.
TEST_F(TileWizard, TheStripGridEmptiesVolumeAndPullWithANewSeed)
{
    Rig<PhotoStripsTilesWizard, PhotoStripsAutoTileData> rig;
    PhotoStripsAutoTileData& b = rig.block;
    b.pullToCenter = b.edgeCurl = 0.5f;
    seedSystemRandom(7);
    const float seed = systemRandomFloat();
    seedSystemRandom(7);
    rig.press("gridImageButton");
    EXPECT_FLOAT_EQ(b.seed, seed);
    for (const float zero : { b.extraTiles, b.tileSizeShift, b.imageShift, b.tileRotation, b.pullToCenter })
        EXPECT_EQ(zero, 0.0f);
    for (const float kept : { b.photoShift, b.edgeCurl, b.curl, b.imageVariation })
        EXPECT_FLOAT_EQ(kept, 0.5f);
    EXPECT_NEAR(rig.shown("extraTilesSlider"), 0.0, 1e-6);
    EXPECT_NEAR(rig.shown("pullToCenterSlider"), 0.0, 1e-6);
    EXPECT_EQ(rig.delegate.applies, std::vector<bool> { false });
}

TEST_F(TileWizard, TheStripListsSetNoPresetAndRefreshNothing)
{
    Rig<PhotoStripsTilesWizard, PhotoStripsAutoTileData> rig;
    PhotoStripsAutoTileData& b = rig.block;
    // A value changed behind the panel shows whether the panel is refreshed.
    b.curl = 0.9f;
    for (const int index : { 1, 2 })
    {
        rig.wizard.imageListItemChosen(rig.panel->findList("shapeImageList"), index);
        EXPECT_FLOAT_EQ(b.extraTiles, 0.44f) << index;
        EXPECT_FLOAT_EQ(b.tileSize, 0.33f) << index;
    }
    EXPECT_EQ(b.tileShape, "Checkered") << "the layer writes the shape when it regenerates";
    rig.wizard.imageListItemChosen(rig.panel->findList("aspectImageList"), 1);
    EXPECT_EQ(b.tileRatio, 1);
    EXPECT_NEAR(rig.shown("curlSlider"), 0.5, 1e-6) << "no refresh";
    // Two shapes and one layout, each with a request of its own.
    EXPECT_EQ(rig.delegate.applies, std::vector<bool>(3, false));
}

// The table has 13 sliders and none for size, volume or photo shift, whose values from fill() must
// survive all the moves. The seed is bound under the name seedSlider.
TEST_F(TileWizard, TheFragmentWizardBindsItsShorterTableAndNeverThePhotoFields)
{
    Rig<PhotoFragmentTilesWizard, PhotoFragmentAutoTileData> rig;
    PhotoFragmentAutoTileData& b = rig.block;
    const std::pair<const char*, float*> bound[] = {
        { "sizeShiftSliderPro", &b.tileSizeShift },
        { "seedSlider", &b.seed },
        { "rotationSliderPro", &b.tileRotation },
        { "variationSliderPro", &b.imageVariation },
        { "colorSliderPro", &b.colorVariation },
        { "saturateShiftSlider", &b.saturateShift },
        { "sizeChangeSliderPro", &b.imageShift },
        { "curlSlider", &b.curl },
        { "pullToCenterSlider", &b.pullToCenter },
        { "paperTextureSlider", &b.paperTexture },
        { "paperTextureScaleSlider", &b.paperTextureScale },
        { "grainSlider", &b.grain },
        { "paperFadeSlider", &b.paperFade },
    };
    expectEachSliderWritesItsField(rig, bound);
    EXPECT_FLOAT_EQ(b.tileSize, 0.33f);
    EXPECT_FLOAT_EQ(b.extraTiles, 0.44f);
    EXPECT_FLOAT_EQ(b.photoShift, 0.5f);
    EXPECT_EQ(b.edgeCurl, 0.0f);
    EXPECT_EQ(rig.panel->findList("aspectImageList")->getSelectedIndex(), 2) << "the block's photo style";

    // A photo style sets the pattern and regenerates at once; the sliders are not refreshed.
    rig.delegate.applies.clear();
    b.curl = 0.8f;
    rig.wizard.imageListItemChosen(rig.panel->findList("aspectImageList"), 1);
    EXPECT_EQ(b.tileRatio, 1);
    // 0.37 is what the table run left in the slider; the 0.8 written behind the panel must not
    // appear.
    EXPECT_NEAR(rig.shown("curlSlider"), 0.37, 1e-6);
    EXPECT_EQ(rig.delegate.applies, std::vector<bool> { false });
    EXPECT_EQ(b.tileShape, "Checkered");
}

// Reset and grid are pressed one after the other on the same block, so the grid's checks start
// from what reset left behind.
TEST_F(TileWizard, TheFragmentResetDrawsOnceAndTheGridEmptiesTheVolume)
{
    Rig<PhotoFragmentTilesWizard, PhotoFragmentAutoTileData> rig;
    PhotoFragmentAutoTileData& b = rig.block;
    seedSystemRandom(7);
    const float seed = systemRandomFloat();
    const float next = systemRandomFloat();
    seedSystemRandom(7);
    rig.press("resetImageButton");
    EXPECT_FLOAT_EQ(b.seed, seed);
    EXPECT_FLOAT_EQ(systemRandomFloat(), next) << "one draw only";
    for (const float zero : { b.tileSizeShift, b.imageVariation, b.colorVariation, b.saturateShift, b.imageShift,
                              b.tileRotation, b.paperFade })
        EXPECT_EQ(zero, 0.0f);
    // Has no slider in this wizard's table, so the block is the only place to check it.
    EXPECT_FLOAT_EQ(b.edgeCurl, 0.15f);
    EXPECT_EQ(b.paperFadeColor, white);
    EXPECT_EQ(rig.picker("paperFadeColorPicker").getColor(), packColor(255, 10, 20, 30)) << "the chip keeps its colour";
    const std::pair<const char*, double> shown[] = {
        { "pullToCenterSlider", 0.3 }, { "curlSlider", 0.2 },      { "paperTextureSlider", 0.25 },
        { "grainSlider", 0.125 },      { "paperFadeSlider", 0.0 }, { "paperTextureScaleSlider", 0.7 },
    };
    for (const auto& [name, value] : shown)
        EXPECT_NEAR(rig.shown(name), value, 1e-6) << name;
    EXPECT_FLOAT_EQ(b.extraTiles, 0.44f);
    EXPECT_FLOAT_EQ(b.tileSize, 0.33f);
    EXPECT_FLOAT_EQ(b.photoShift, 0.5f);
    EXPECT_EQ(b.tileRatio, 2);
    EXPECT_EQ(b.tileShape, "Checkered");
    EXPECT_EQ(rig.delegate.applies, std::vector<bool> { false });

    b.curl = 0.6f;
    rig.press("gridImageButton");
    EXPECT_EQ(b.extraTiles, 0.0f);
    EXPECT_NE(b.seed, seed);
    // The grid gives a centre pull of 0.15 where reset gave 0.3; unlike the strip grid it does not
    // go down to 0. Slider and field are both checked, because the panel has to be refreshed after
    // the write.
    EXPECT_NEAR(rig.shown("pullToCenterSlider"), 0.15, 1e-6);
    EXPECT_FLOAT_EQ(b.pullToCenter, 0.15f);
    EXPECT_FLOAT_EQ(b.curl, 0.6f) << "the grid keeps the look";
    EXPECT_FLOAT_EQ(b.photoShift, 0.5f);
    EXPECT_EQ(rig.delegate.applies, (std::vector<bool> { false, false }));
}
