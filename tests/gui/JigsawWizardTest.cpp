/*
 * Exercises the jigsaw wizard in widening surroundings: first alone in a plain holder, then inside
 * its slide-in on a fake host, and last in the real main component with a photo open. In the small
 * tests a control's event reaches the wizard, which may write the shared auto tile block and then
 * call its delegate, so the block's fields and the recorded call list are the evidence. In the
 * large tests the jigsaw layer takes the delegate's place, and the evidence is its pieces, its cut
 * preview flag, the tool mode and the undo history. Clicks, timers and slides need a running
 * message loop, so a test pumps messages until a condition holds before it checks the result.
 * Wizards and slide-ins on the main component delete themselves after leaving, which is why they
 * are watched through safe pointers.
 */
#include "FakeHost.h"
#include "GenericImageList.h"
#include "JigsawPanels.h"
#include "LayerApplication.h"
#include "LayerManager.h"
#include "MessagePump.h"
#include "ProgramWindowFixture.h"
#include "PuzzlePieces.h"
#include "PuzzlePiecesControls.h"
#include "PuzzlePiecesWizard.h"
#include "PuzzlePiecesWizardPopoverUI.h"
#include "PuzzleSlideInComponent.h"
#include "ResourcePack.h"
#include "ScriptedChooser.h"
#include "SeededRandom.h"
#include "SxComponentTree.h"
#include "SxLabelSliderPro.h"
#include "SxPlacementTool.h"
#include "SxRoundRectangleButton.h"
#include "SxScaleToFillImageButton.h"
#include "SxScroller.h"
#include "SxThreeImageButton.h"
#include "TestFiles.h"
#include "TestImageStore.h"
#include "TestPhotos.h"

#include <array>
#include <cstring>
#include <gtest/gtest.h>
#include <set>

using namespace testing_support;

namespace
{
    // Every call the wizard makes of its layer, in order.
    struct RecordingDelegate : PuzzlePiecesWizardDelegate
    {
        // The flag is kept in the text, so an expected "regenerate" also proves that apply was
        // false.
        void regenerateTiles(bool apply) override { calls.push_back(apply ? "regenerate apply" : "regenerate"); }
        void wizardUpdated() override { calls.push_back("wizardUpdated"); }
        // Stores the sender's name rather than its address, so the record stays readable after a
        // sender that lived on the stack is gone.
        void controlChanged(juce::Component* sender) override
        {
            calls.push_back("control " + sender->getName().toStdString());
        }
        void imageListItemChosen(juce::Component* list, int index) override
        {
            calls.push_back("list " + list->getName().toStdString() + " " + std::to_string(index));
        }
        // Keeps the image in a reference handle, so its pixels can be read after the wizard's call
        // has returned.
        void setCustomShape(SxImageAlphaByte* image, juce::Component* sender) override
        {
            shape = SxRef<SxImageAlphaByte>::adopt(image);
            shapeSender = sender;
            calls.push_back("shape");
        }
        // The wizard asks for this name when it builds its popover, so a test sets the field
        // before the popover is created.
        juce::String getOpeningCutoutShape() const override { return openingCutout; }
        std::vector<std::string> calls;
        juce::String openingCutout;
        SxRef<SxImageAlphaByte> shape;
        // Tells which button asked for the shape; the test compares the address and does not look
        // inside.
        juce::Component* shapeSender = nullptr;
    };

    juce::Component& named(juce::Component& root, const juce::String& name)
    {
        juce::Component* found = sx::findDescendantByName(root, name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }

    // Thumbnails of the cut-out list, each of one colour.
    const std::array<juce::Colour, 3> cutoutThumbnailColours { juce::Colour(0xffe02020), juce::Colour(0xff2040e0),
                                                               juce::Colour(0xff20c040) };
    // Puts three flat pictures into the pack group of the cut-out list. Because each picture has
    // one colour, a single pixel is enough to tell which item a button shows.
    void putCutoutThumbnails(TestImageStore& pictures)
    {
        const char* names[] = { "Heart.png", "Star.png", "Circle.png" };
        // Names and colours share an index, and the tests rely on that order: 0 is the red Heart,
        // 1 the blue Star, 2 the green Circle.
        for (size_t i = 0; i < cutoutThumbnailColours.size(); ++i)
        {
            // The image is made without clearing its memory, so the fill that follows must cover
            // its whole area.
            juce::Image picture(juce::Image::ARGB, 40, 40, false);
            picture.clear(picture.getBounds(), cutoutThumbnailColours[i]);
            pictures.putPackImage("Thumbnail_Puzzle_Cutout", names[i], picture);
        }
    }

    // The wizard in a bare holder, with a recorder as its delegate. Members are destroyed in
    // reverse order, so the wizard, declared last, goes first while the holder, block, delegate
    // and host it works with still exist.
    class JigsawWizard : public testing::Test
    {
    protected:
        JigsawWizard()
        {
            // The holder gets its size before the wizard joins it. Nothing here sizes the wizard
            // itself; the first test expects it to have taken these 253 by 500 pixels from its
            // parent.
            holder.setBounds(0, 0, 253, 500);
            holder.addAndMakeVisible(wizard);
            wizard.setAutoTileData(&block);
        }

        FakeHost host;
        RecordingDelegate delegate;
        PuzzlePiecesAutoTileData block;
        juce::Component holder;
        PuzzlePiecesWizard wizard { &delegate };
    };
} // namespace

// Pins the layout from the outside in: wizard, panel, main tab, scroller, scrolled content and
// then each control. A shifted constant therefore fails at the level where it was changed.
TEST_F(JigsawWizard, ThePanelFillsTheWizardAndShowsItsControlsInAVerticalScroller)
{
    EXPECT_EQ(wizard.getBounds(), juce::Rectangle<int>(0, 0, 253, 500));
    PuzzlePiecesWizardPopoverUI& panel = *wizard.getPopover();
    EXPECT_EQ(panel.getBounds(), wizard.getLocalBounds());
    EXPECT_EQ(panel.getMainTab().getBounds(), wizard.getLocalBounds());

    SxScroller& scroller = panel.getScroller();
    // The scroller starts 8 pixels down and is 490 high, so it ends at 498 and leaves 2 of the
    // panel's 500 pixels below it.
    EXPECT_EQ(scroller.getBounds(), juce::Rectangle<int>(0, 8, 253, 490));
    EXPECT_EQ(scroller.getViewedComponent(), &panel.getScrollerInside());
    // The content is 10 pixels narrower than the 253 of the scroller, which leaves room for the 8
    // pixel scroll bar and 2 more, so nothing has to scroll sideways.
    EXPECT_EQ(panel.getScrollerInside().getBounds().getWidth(), 243);
    EXPECT_TRUE(scroller.isVerticalScrollBarShown());
    EXPECT_FALSE(scroller.isHorizontalScrollBarShown());
    EXPECT_EQ(scroller.getScrollBarThickness(), 8);
    EXPECT_FALSE(scroller.dragsHorizontally);

    // Positions are relative to the scrolled content, not to the wizard. The widest row, the size
    // slider, ends at 235 and so fits the content width of 243.
    const std::pair<const char*, juce::Rectangle<int>> placed[] = {
        { "puzzleShapeImageList", { 180, 34, 50, 50 } },   { "puzzleSizeSlider", { 0, 96, 235, 24 } },
        { "addShapeImageList", { 102, 153, 24, 24 } },     { "addCustomShapeButton", { 189, 153, 24, 24 } },
        { "conformShapeImageList", { 102, 218, 24, 24 } }, { "addCustomShapeButton2", { 189, 218, 24, 24 } },
        { "inverseButton", { 151, 278, 24, 24 } },         { "inverseLabel", { 64, 284, 85, 24 } },
        { "applyButton", { 50, 333, 150, 24 } },
    };
    for (const auto& [name, bounds] : placed)
    {
        // The lookup finds a descendant at whatever depth, so the parent is checked separately;
        // without that, bounds relative to some inner container could match by accident.
        juce::Component& control = named(panel.getScrollerInside(), name);
        EXPECT_EQ(control.getParentComponent(), &panel.getScrollerInside()) << name;
        EXPECT_EQ(control.getBounds(), bounds) << name;
    }
    EXPECT_EQ(panel.puzzleShapeImageList.columns, 2);
    EXPECT_EQ(panel.addShapeImageList.columns, 3);
    EXPECT_TRUE(panel.conformShapeImageList.popUp);
    EXPECT_EQ(panel.conformShapeImageList.title, "Conform Shape");
}

// The shape named by the delegate must show in three places that have to agree: the list's
// selected index, the picture on its main button and the frame around the chosen cell.
TEST_F(JigsawWizard, TheCutoutListShowsTheCutoutShapeInEffectAndNoneWithoutOne)
{
    TestImageStore pictures;
    putCutoutThumbnails(pictures);
    // The fixture's own wizard was built before the pictures were put in the store, so the test
    // builds a second one after them. It is also declared after the store and is therefore
    // destroyed before it.
    PuzzlePiecesWizard opened(&delegate);
    holder.addAndMakeVisible(opened);
    opened.setAutoTileData(&block);
    GenericImageList& list = opened.getPopover()->addShapeImageList;
    ASSERT_EQ(list.getItemNames(), juce::StringArray({ "Heart", "Star", "Circle" }));
    ASSERT_NE(list.getMainButton(), nullptr);
    ASSERT_NE(list.getSelectionFrame(), nullptr);
    // Checks the whole visible state for one index, where -1 stands for no selection: no picture
    // on the button and a hidden frame.
    const auto shows = [&](int index)
    {
        EXPECT_EQ(list.getSelectedIndex(), index);
        const juce::Image picture = list.getMainButton()->getNormalImage();
        EXPECT_EQ(picture.isValid(), index >= 0) << "the chooser's picture";
        // The cast to an unsigned index is valid only behind this test, since -1 would turn into a
        // huge number. Any pixel inside the 40 by 40 picture would serve, as it has one colour.
        if (index >= 0 && picture.isValid())
            EXPECT_EQ(picture.getPixelAt(10, 10), cutoutThumbnailColours[static_cast<size_t>(index)]);
        EXPECT_EQ(list.getSelectionFrame()->isVisible(), index >= 0);
        // The frame sits 3 pixels up and left of its cell, so a cell at (10, 10) would have its
        // frame at (7, 7).
        if (index >= 0)
            EXPECT_EQ(list.getSelectionFrame()->getPosition(),
                      list.getCells()[static_cast<size_t>(index)]->getPosition() - juce::Point<int>(3, 3));
    };
    {
        SCOPED_TRACE("a fresh document");
        shows(-1);
    }

    // The lower case "star" still finds item 1, so the match ignores case. Names that give -1
    // stand between the ones that match, so a selection left over from the case before would be
    // noticed.
    const struct
    {
        const char* inEffect;
        int shown;
    } cases[] = {
        { "Star", 1 }, { "", -1 }, { "star", 1 }, { "Heart", 0 }, { "NotInThePack", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.inEffect);
        delegate.openingCutout = c.inEffect;
        // The new name counts only from here on: creating the popover asks the delegate again,
        // while changing the field alone does nothing.
        opened.createPopover();
        shows(c.shown);
    }
}

// Shows how the wizard sorts events by the sender's name. The invert button is passed on as a
// control change, and a name the wizard does not know ends in a plain regenerate.
TEST_F(JigsawWizard, EachSenderTakesItsRowOfTheHandlerTable)
{
    struct Row
    {
        const char* sender;
        std::vector<std::string> calls;
    };
    const Row rows[] = {
        { "inverseButton", { "control inverseButton" } }, { "tileRatioSegementController", { "regenerate" } },
        { "paperFadeColorPicker", { "regenerate" } },     { "deleteSecondImageButton", { "regenerate" } },
        { "puzzleSizeSlider", { "regenerate" } },         { "someOtherControl", { "regenerate" } },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.sender);
        delegate.calls.clear();
        // A bare component with nothing but a name is enough, which shows that the choice depends
        // neither on the sender's type nor on its place in the panel.
        juce::Component sender(row.sender);
        wizard.controlChanged(&sender);
        EXPECT_EQ(delegate.calls, row.calls);
    }

    // The size slider writes the block before the report.
    wizard.getPopover()->puzzleSizeSlider.innerSlider->setValue(0.37, juce::sendNotificationSync);
    // The notification is synchronous, so the block is already written when setValue returns. The
    // slider works in double and the block in float, hence the comparison with float tolerance.
    EXPECT_FLOAT_EQ(block.tileSize, 0.37f);

    // A style choice writes the block and redraws; the shape lists go to the layer; others are ignored.
    delegate.calls.clear();
    wizard.imageListItemChosen(&wizard.getPopover()->puzzleShapeImageList, 3);
    // The list index is stored as it is: item 3 gives a tile ratio of 3.
    EXPECT_EQ(block.tileRatio, 3);
    wizard.imageListItemChosen(&wizard.getPopover()->addShapeImageList, 2);
    wizard.imageListItemChosen(&wizard.getPopover()->conformShapeImageList, 0);
    // This list belongs to no part of the wizard and carries a name the wizard does not handle.
    // The exact call list below would reveal any report made for it.
    GenericImageList stranger;
    stranger.setName("backgroundPaperImageList");
    wizard.imageListItemChosen(&stranger, 1);
    EXPECT_EQ(delegate.calls,
              (std::vector<std::string> { "regenerate", "list addShapeImageList 2", "list conformShapeImageList 0" }));
}

// The same table reached through the button listener, where Apply differs: it calls nobody at once
// but starts a timer. The second half covers what the wizard hears without acting on it.
TEST_F(JigsawWizard, AButtonItHearsTakesTheHandlerTableAndADroppedFileOrSegmentChangesNothing)
{
    struct Row
    {
        const char* button;
        std::vector<std::string> calls;
    };
    // Apply has to stay last. The wait below also ends when the apply timer runs, so with Apply
    // earlier the wait for a later row would end before its click had been handled.
    const Row rows[] = {
        { "inverseButton", { "control inverseButton" } },
        { "deleteSecondImageButton", { "regenerate" } },
        { "applyButton", {} },
    };
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.button);
        delegate.calls.clear();
        juce::TextButton button(row.button);
        button.addListener(&wizard);
        // The click is posted as a message, so nothing has happened yet when this call returns.
        button.triggerClick();
        EXPECT_TRUE(dispatchMessagesUntil(
            [&] { return !delegate.calls.empty() || wizard.isTimerRunning(PuzzlePiecesWizard::applyTimer); }));
        EXPECT_EQ(delegate.calls, row.calls);
    }
    EXPECT_TRUE(wizard.isTimerRunning(PuzzlePiecesWizard::applyTimer)) << "Apply re-cuts only after its delay";
    // Stops the delayed re-cut, which could otherwise fire during a later wait and add a call of
    // its own to the record.
    wizard.stopTimer(PuzzlePiecesWizard::applyTimer);

    delegate.calls.clear();
    // Seeds the generator, draws its first number as the expected value, then seeds it again so
    // that the wizard draws the same one. This also pins that the wizard's seed is the first
    // number drawn.
    seedSystemRandom(31);
    const float expectedSeed = systemRandomFloat();
    seedSystemRandom(31);
    juce::TextButton grid("gridImageButton");
    grid.addListener(&wizard);
    grid.triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !delegate.calls.empty(); }));
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "regenerate" });
    EXPECT_FLOAT_EQ(block.seed, expectedSeed);

    // A shape file dropped on a custom-shape button that reports to the wizard is not taken.
    TemporaryFolder folder;
    PngSpec spec;
    writeFile(folder / "shape.png", encodePng(spec));
    delegate.calls.clear();
    // The seed and the shape name set next serve as markers: a drop or segment change that ran
    // through the normal handler could alter either, and the checks at the end compare both.
    const float seed = block.seed;
    block.tileShape = "Heart";
    auto& button = wizard.getPopover()->addCustomShapeButton;
    // Both settings are needed for a fair test: the button must accept dropped images, and it must
    // report them to the wizard.
    button.acceptsImageDrops = true;
    button.dropCallback = &wizard;
    const juce::StringArray dropped { juce::String((folder / "shape.png").string()) };
    // Proves that the button itself would take this file, so the lack of any effect afterwards is
    // the wizard's doing and not a refused drag.
    ASSERT_TRUE(button.isInterestedInFileDrag(dropped));
    button.filesDropped(dropped, 4, 4);
    wizard.segmentChanged(1, &button);
    // Lets posted work run first; otherwise the checks that nothing happened could pass only
    // because it had not happened yet.
    EXPECT_TRUE(dispatchPendingMessages());
    EXPECT_FALSE(wizard.isTimerRunning(PuzzlePiecesWizard::customShapeTimer));
    EXPECT_TRUE(delegate.calls.empty());
    EXPECT_EQ(block.seed, seed);
    EXPECT_EQ(block.tileShape, "Heart");
}

// Both buttons draw a new seed and regenerate once, and both clear the size shift, image shift and
// rotation. Beyond that they differ: the grid clears only the extra tiles, while the reset leaves
// those alone and returns the colour, paper and curl fields to their defaults.
TEST_F(JigsawWizard, ResetAndGridTakeANewSeedFromTheSystemGeneratorAndClearTheirFields)
{
    const PackedColor grey = packColor(255, 9, 9, 9);
    for (const char* name : { "resetImageButton", "gridImageButton" })
    {
        SCOPED_TRACE(name);
        // Every field starts at 0.9, a value neither button writes, so a changed field can be told
        // from an untouched one. Filling them inside the loop keeps the second pass from
        // inheriting the results of the first.
        for (float* field : { &block.extraTiles, &block.tileSizeShift, &block.imageVariation, &block.colorVariation,
                              &block.saturateShift, &block.imageShift, &block.tileRotation, &block.paperFade,
                              &block.curl, &block.paperTexture, &block.grain })
            *field = 0.9f;
        // A colour other than the white that reset writes, for the same reason.
        block.paperFadeColor = grey;
        seedSystemRandom(77);
        const float expectedSeed = systemRandomFloat();
        seedSystemRandom(77);
        delegate.calls.clear();
        juce::Component sender(name);
        wizard.controlChanged(&sender);

        EXPECT_FLOAT_EQ(block.seed, expectedSeed);
        EXPECT_EQ(delegate.calls, std::vector<std::string> { "regenerate" });
        EXPECT_EQ(block.tileSizeShift, 0.0f);
        EXPECT_EQ(block.imageShift, 0.0f);
        EXPECT_EQ(block.tileRotation, 0.0f);
        // Picks the expected value for each field below. Curl, for example, must be 0.2 after a
        // reset but still 0.9 after the grid button.
        const bool reset = juce::String(name) == "resetImageButton";
        EXPECT_EQ(block.extraTiles, reset ? 0.9f : 0.0f);
        EXPECT_EQ(block.imageVariation, reset ? 0.0f : 0.9f);
        EXPECT_EQ(block.colorVariation, reset ? 0.0f : 0.9f);
        EXPECT_EQ(block.saturateShift, reset ? 0.0f : 0.9f);
        EXPECT_EQ(block.paperFade, reset ? 0.0f : 0.9f);
        EXPECT_EQ(block.curl, reset ? 0.2f : 0.9f);
        EXPECT_EQ(block.paperTexture, reset ? 0.15f : 0.9f);
        EXPECT_EQ(block.grain, reset ? 0.05f : 0.9f);
        EXPECT_EQ(block.paperFadeColor, reset ? packColor(255, 255, 255, 255) : grey);
    }
}

// Follows a chosen file through the chooser, the delayed load and the conversion to one grey byte
// per pixel. A cancel ends before the timer starts, and a file that cannot be decoded ends when
// the timer fires.
TEST_F(JigsawWizard, ACustomShapeFileBecomesTheGreyMeanImageOfTheAskingButton)
{
    TemporaryFolder folder;
    PngSpec spec;
    // Width and height differ, so swapped dimensions would be noticed, and both exceed 256, so the
    // pattern wraps inside the image.
    spec.width = 400;
    spec.height = 500;
    // Channel 0 follows x, channel 1 follows y and the rest is constant, so the mean at a pixel
    // depends on both coordinates and on all three channels.
    spec.channel = [](int x, int y, int c) { return static_cast<uint8_t>(c == 0 ? x % 256 : c == 1 ? y % 256 : 30); };
    writeFile(folder / "shape.png", encodePng(spec));
    // The name ends in .png but the bytes are plain text, so the file has to be turned away on its
    // contents and not on its extension.
    writeFile(folder / "text.png", Bytes { 'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e' });
    auto& button = wizard.getPopover()->addCustomShapeButton2;

    {
        // An empty file is the scripted answer for a cancelled dialog. Each block has its own
        // scope object, so one answer does not carry over into the next.
        ChooserScope chooser { juce::File() };
        button.triggerClick();
        EXPECT_TRUE(dispatchPendingMessages());
        EXPECT_FALSE(wizard.isTimerRunning(PuzzlePiecesWizard::customShapeTimer)) << "a cancel starts nothing";
    }
    {
        ChooserScope chooser(juce::File(juce::String((folder / "text.png").string())));
        button.triggerClick();
        // The timer must first be seen running. Waiting only for it to be stopped would succeed at
        // once, before the posted click had been handled.
        ASSERT_TRUE(dispatchMessagesUntil([&] { return wizard.isTimerRunning(PuzzlePiecesWizard::customShapeTimer); }));
        EXPECT_TRUE(
            dispatchMessagesUntil([&] { return !wizard.isTimerRunning(PuzzlePiecesWizard::customShapeTimer); }));
        EXPECT_TRUE(delegate.calls.empty()) << "a file that is no image is ignored";
    }
    {
        ChooserScope chooser(juce::File(juce::String((folder / "shape.png").string())));
        button.triggerClick();
        ASSERT_TRUE(dispatchMessagesUntil([&] { return !delegate.calls.empty(); }));
    }
    EXPECT_EQ(delegate.calls, std::vector<std::string> { "shape" });
    EXPECT_EQ(delegate.shapeSender, &button);
    ASSERT_TRUE(delegate.shape);
    EXPECT_EQ(delegate.shape->width, 400);
    EXPECT_EQ(delegate.shape->height, 500);
    // The mean is an integer division that drops the remainder. At (250, 99) it is (250 + 99 + 30)
    // / 3 = 126; at (399, 499) the coordinates wrap to 143 and 243, which gives 416 / 3 = 138.
    for (const auto& [x, y] : { std::pair(0, 0), std::pair(250, 99), std::pair(399, 499) })
        EXPECT_EQ(delegate.shape->getRow(y)[x], (x % 256 + y % 256 + 30) / 3) << x << "," << y;
}

// A key that is refused returns false, so that others may use it, and leaves the wizard in place.
// Only the plain Escape is consumed.
TEST_F(JigsawWizard, EscapeWithoutModifiersTakesTheWizardOut)
{
    const juce::KeyPress shiftEscape(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0);
    EXPECT_FALSE(wizard.keyPressed(shiftEscape));
    EXPECT_FALSE(wizard.keyPressed(juce::KeyPress('a')));
    EXPECT_EQ(wizard.getParentComponent(), &holder);
    EXPECT_TRUE(wizard.keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    // The wizard is a member of the fixture, so leaving its parent does not destroy it and it can
    // still be asked.
    EXPECT_EQ(wizard.getParentComponent(), nullptr);
}

// Pins the edge cases of the ancestor search: it starts with the component itself, so a component
// can be its own result, and a name found nowhere gives the root of the tree and not null.
TEST(JigsawWizardAncestors, TheNamedAncestorElseTheTopMost)
{
    juce::Component top("top"), middle("slide"), leaf("leaf");
    top.addChildComponent(middle);
    middle.addChildComponent(leaf);
    EXPECT_EQ(findAncestorComponentByName(&leaf, "slide"), &middle);
    EXPECT_EQ(findAncestorComponentByName(&leaf, "leaf"), &leaf);
    EXPECT_EQ(findAncestorComponentByName(&leaf, {}), &leaf);
    EXPECT_EQ(findAncestorComponentByName(&leaf, "missing"), &top);
}

namespace
{
    // The real main component with a small photo, its jigsaw's Adjust tab shown and two pieces of
    // its own (the runner has no pack to cut with).
    class JigsawWizardOnMainComponent : public ProgramWindowFixture
    {
    protected:
        // The order matters: the photo must be open before its jigsaw layer can be found, and the
        // layer's panels must be shown before its controls are fetched. The closing wait lets the
        // tests start from a settled canvas.
        void SetUp() override
        {
            ProgramWindowFixture::SetUp();
            // A fatal assertion inside the base SetUp returns only from that function, so the
            // failure has to be checked here before going on.
            if (HasFatalFailure())
                return;
            ASSERT_NO_FATAL_FAILURE(openPhoto());
            pieces = findLayer<PuzzlePieces>();
            ASSERT_NE(pieces, nullptr);
            component().showLayerPanels(pieces);
            controls = dynamic_cast<PuzzlePiecesControls*>(pieces->getLayerControls());
            ASSERT_NE(controls, nullptr);
            // The two pieces give the tests something to recognise later: the same two objects
            // mean that no re-cut took place.
            giveTwoPieces(*pieces);
            pieces->layerChanged(nullptr);
            ASSERT_TRUE(waitForRenders());
        }

        // Position of the newest state in the undo history. Tests compare it before and after an
        // action, so one saved step shows as a difference of 1.
        int undoTop() { return component().getUndoController().getHistory().getTop(); }
        juce::Component& column() { return *component().getEffectControlComponent(); }

        // Cut-out shapes of the pack come as a small block; the rest as the pack has it.
        void giveSmallCutoutShapes()
        {
            pieces->setCutSheetLoader(
                [](const juce::String& group, const juce::String& item)
                {
                    // Groups other than the cut-outs go to the normal pack loader.
                    if (group != "Puzzle_Cutout")
                        return getResourcePackAlphaImage(group, item);
                    SxImageAlphaByte* shape = SxImageAlphaByte::create(60, 40);
                    shape->fillRect(SxBounds(10.0f, 10.0f, 49.0f, 29.0f), 255);
                    return shape;
                });
        }

        // The colours the slide-in paints where the component stands.
        static std::set<juce::uint32> paintedColours(juce::Component& slideIn, juce::Component& component)
        {
            // The snapshot is taken of the slide-in and not of the component, so it includes the
            // frame and whatever is painted behind or over that spot. The component's bounds must
            // first be converted to the slide-in's coordinates.
            const juce::Image painted =
                slideIn.createComponentSnapshot(slideIn.getLocalArea(&component, component.getLocalBounds()));
            // A set drops repeated colours, so its size is the number of different colours and can
            // serve as a measure of how much is drawn.
            std::set<juce::uint32> colours;
            for (int y = 0; y < painted.getHeight(); ++y)
                for (int x = 0; x < painted.getWidth(); ++x)
                    colours.insert(painted.getPixelAt(x, y).getARGB());
            return colours;
        }

        // Presses "Auto Generate" and waits for the slide-in to appear.
        // Handled before the call returns, as the button hands it on: the wizard is
        // seen where it starts, however busy the machine.
        PuzzleSlideInComponent* openWizard()
        {
            // Hands the button straight to the controls instead of clicking it, because a click
            // would need the message loop and the slide would already be moving by the time it was
            // seen.
            controls->controlChanged(&controls->getMainUI()->autoGenerateButton);
            // Null when nothing of that name and type is found, so callers check the result. The
            // search goes by name alone, so a slide-in still on its way out could be found in
            // place of a new one.
            return dynamic_cast<PuzzleSlideInComponent*>(sx::findDescendantByName(column(), "puzzleSlideInComponent"));
        }

        // Both pointers only refer to objects owned elsewhere. Controls must be fetched again
        // after the layer panels are rebuilt, and both are dropped before another photo is opened.
        PuzzlePieces* pieces = nullptr;
        PuzzlePiecesControls* controls = nullptr;
    };
} // namespace

// Walks through one full session: open, change settings, apply, gone. The order after Apply is the
// main point: tool mode ends first, the pieces survive until the timer fires, and only then does
// one undo state appear.
TEST_F(JigsawWizardOnMainComponent, AutoGenerateSlidesTheWizardInInToolModeAndApplyRecutsAfterItSlidesOut)
{
    const int undoBefore = undoTop();
    ASSERT_NE(component().getCanvas().getShownImage(), nullptr);
    // A copy, since the canvas will be showing another image by the time the two are compared.
    const SxImageRgbaBytes normal(*component().getCanvas().getShownImage());
    PuzzleSlideInComponent* opened = openWizard();
    ASSERT_NE(opened, nullptr);
    // Holds only because no message has been dispatched since opening, so the slide has not moved
    // yet.
    EXPECT_GE(opened->getX(), column().getWidth()) << "it starts beyond the column's right edge";
    EXPECT_TRUE(component().isInToolMode());
    EXPECT_FALSE(component().isToolbarEnabled());
    juce::Component* thumbnails = sx::findDescendantByName(component(), "presetImageList");
    ASSERT_NE(thumbnails, nullptr);
    EXPECT_FALSE(thumbnails->isEnabled());
    ASSERT_NE(pieces->layoutPlacementTool, nullptr);
    EXPECT_EQ(LayerApplication::getInstance()->getCurrentTool(), pieces->layoutPlacementTool);
    auto* layoutTool = dynamic_cast<SxPlacementTool*>(pieces->layoutPlacementTool);
    ASSERT_NE(layoutTool, nullptr);
    EXPECT_TRUE(layoutTool->hoverHighlight) << "the shape under the pointer is outlined";
    EXPECT_TRUE(pieces->cutPreviewActive);
    EXPECT_EQ(undoTop(), undoBefore) << "opening saves no undo state";
    ASSERT_TRUE(waitForRenders());
    const SxImageRgbaBytes& preview = *component().getCanvas().getShownImage();
    // Equal sizes are required and not just expected, because the comparison below reads rows of
    // the preview's length from both images.
    ASSERT_EQ(preview.width, normal.width);
    ASSERT_EQ(preview.height, normal.height);
    bool differs = false;
    // Compares row by row and stops at the first row that differs; one changed row is enough to
    // show that the preview is drawn.
    for (int y = 0; y < preview.height && !differs; ++y)
        differs = std::memcmp(preview.getRow(y), normal.getRow(y), preview.rowBytes()) != 0;
    EXPECT_TRUE(differs) << "the canvas shows the cut preview";
    controls->getMainUI()->autoGenerateButton.triggerClick();
    EXPECT_TRUE(dispatchPendingMessages());
    // Counts the children instead of searching by name, since a search would stop at the first
    // match and hide a second slide-in.
    int slideIns = 0;
    for (juce::Component* child : column().getChildren())
        slideIns += child->getName() == "puzzleSlideInComponent" ? 1 : 0;
    EXPECT_EQ(slideIns, 1) << "a second press opens no second wizard";
    EXPECT_TRUE(dispatchMessagesUntil([&] { return opened->getX() == 0; }));

    // Each of these pointers turns null when its component is deleted, so the end of the test can
    // prove that slide-in, wizard and popover have all gone.
    juce::Component::SafePointer<juce::Component> slideIn(opened);
    juce::Component::SafePointer<juce::Component> wizard(controls->getWizard());
    juce::Component::SafePointer<juce::Component> panel(controls->getWizard()->getPopover());
    EXPECT_EQ(wizard->getParentComponent()->getName(), "PanelInsideComponent");
    EXPECT_EQ(wizard->getWidth(), 253);

    // A style and a size change write the block; nothing is cut before Apply.
    PuzzlePiecesWizardPopoverUI& popover = *controls->getWizard()->getPopover();
    controls->getWizard()->imageListItemChosen(&popover.puzzleShapeImageList, 3);
    EXPECT_EQ(pieces->getPuzzleData().tileRatio, 3);
    EXPECT_TRUE(pieces->needsRender());
    popover.puzzleSizeSlider.innerSlider->setValue(0.61, juce::sendNotificationSync);
    EXPECT_FLOAT_EQ(pieces->getPuzzleData().tileSize, 0.61f);
    // The render requested by the two changes is allowed to finish, so the unchanged piece count
    // and undo position show that rendering the preview cuts nothing.
    ASSERT_TRUE(waitForRenders());
    EXPECT_EQ(pieces->tiles.size(), 2u);
    EXPECT_EQ(undoTop(), undoBefore);

    // Apply: the tool mode ends at once, the pieces stay until the re-cut is asked for.
    for (const auto& piece : pieces->tiles)
        piece->curl = 0.123f;
    // The odd curl value just written marks the old pieces. A new cut could give the same number
    // of pieces, but they would not carry this mark.
    popover.applyButton.triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return !component().isInToolMode(); }));
    EXPECT_TRUE(controls->getWizard()->isTimerRunning(PuzzlePiecesWizard::applyTimer));
    EXPECT_EQ(pieces->tiles.size(), 2u);
    EXPECT_EQ(undoTop(), undoBefore);
    EXPECT_TRUE(component().isToolbarEnabled());

    // The undo state is saved when the delayed re-cut is asked for, which makes its arrival a
    // usable sign that the timer has fired.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return undoTop() == undoBefore + 1; }));
    EXPECT_FALSE(pieces->cutPreviewActive);
    for (const auto& piece : pieces->tiles)
        EXPECT_NE(piece->curl, 0.123f) << "the pieces were dropped for a new cut";
    EXPECT_TRUE(dispatchMessagesUntil([&] { return slideIn == nullptr && wizard == nullptr && panel == nullptr; }));
    // Checked once more after everything has slid out, so that leaving does not save a second
    // state on top of the one from Apply.
    EXPECT_EQ(undoTop(), undoBefore + 1);
}

// Two ways of leaving without Apply, run one after the other on the same layer. Both must end the
// preview and tool mode while keeping the pieces and the undo history.
TEST_F(JigsawWizardOnMainComponent, CloseAndEscapeLeaveThePiecesAndTakeTheWholeSlideInAway)
{
    // The addresses identify the pieces: a re-cut would replace the objects even where the count
    // stayed at 2.
    const std::vector<PhotoJoinerPlacement*> before { pieces->tiles[0].get(), pieces->tiles[1].get() };
    const int undoBefore = undoTop();
    for (const bool byEscape : { false, true })
    {
        SCOPED_TRACE(byEscape ? "Escape" : "Close");
        PuzzleSlideInComponent* opened = openWizard();
        ASSERT_NE(opened, nullptr);
        juce::Component::SafePointer<PuzzlePiecesWizard> wizard(controls->getWizard());
        juce::Component::SafePointer<juce::Component> slideIn(opened);
        ASSERT_TRUE(pieces->cutPreviewActive);

        // The modified key comes first, while the wizard is open, so that a wrongly accepted
        // Shift+Escape would show as an ended tool mode.
        EXPECT_FALSE(
            wizard->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
        EXPECT_TRUE(component().isInToolMode()) << "Shift+Escape leaves the wizard open";
        if (byEscape)
        {
            EXPECT_TRUE(wizard->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
            // Escape goes to the wizard, yet its container must start closing in the same call;
            // otherwise an empty panel would remain in the column.
            EXPECT_TRUE(opened->isClosing()) << "no empty slide-in stays";
        }
        else
        {
            auto* close = dynamic_cast<juce::Button*>(sx::findDescendantByName(*opened, "closeButton"));
            ASSERT_NE(close, nullptr);
            close->triggerClick();
        }
        // The end of the preview is the sign that the layer has heard of the closing; the checks
        // after it rely on that having happened.
        ASSERT_TRUE(dispatchMessagesUntil([&] { return !pieces->cutPreviewActive; }));
        EXPECT_FALSE(component().isInToolMode());
        EXPECT_NE(LayerApplication::getInstance()->getCurrentTool(), pieces->layoutPlacementTool);
        EXPECT_EQ(std::vector<PhotoJoinerPlacement*>({ pieces->tiles[0].get(), pieces->tiles[1].get() }), before);
        // Also clears the way for the second pass, whose lookup by name should find the new
        // slide-in and not this one.
        EXPECT_TRUE(dispatchMessagesUntil([&] { return slideIn == nullptr && wizard == nullptr; }));
        ASSERT_TRUE(waitForRenders());
        EXPECT_EQ(undoTop(), undoBefore);
        EXPECT_EQ(pieces->tiles.size(), 2u) << "no re-cut";
    }
}

// Hiding the layer's panels destroys the controls while the wizard is open or while its Apply
// delay is running. In both states the preview and the tool mode must be over by the time the call
// returns.
TEST_F(JigsawWizardOnMainComponent, ControlsTornDownUnderAnOpenWizardEndItsCutPreview)
{
    for (const bool applyPending : { false, true })
    {
        SCOPED_TRACE(applyPending ? "Apply pressed" : "wizard open");
        PuzzleSlideInComponent* opened = openWizard();
        ASSERT_NE(opened, nullptr);
        juce::Component::SafePointer<PuzzlePiecesWizard> wizard(controls->getWizard());
        juce::Component::SafePointer<juce::Component> slideIn(opened);
        if (applyPending)
        {
            wizard->getPopover()->applyButton.triggerClick();
            // Makes sure the delay is running when the controls go, which is the harder case: a
            // pending callback then has to end together with its owner.
            ASSERT_TRUE(dispatchMessagesUntil([&] { return wizard->isTimerRunning(PuzzlePiecesWizard::applyTimer); }));
        }
        ASSERT_TRUE(pieces->cutPreviewActive);

        component().showLayerPanels(nullptr);
        // No messages are pumped between the teardown and this check, so the preview has to end
        // synchronously.
        EXPECT_FALSE(pieces->cutPreviewActive);
        EXPECT_FALSE(component().isInToolMode());
        EXPECT_NE(LayerApplication::getInstance()->getCurrentTool(), pieces->layoutPlacementTool);
        EXPECT_TRUE(dispatchMessagesUntil([&] { return slideIn == nullptr && wizard == nullptr; }));
        ASSERT_TRUE(waitForRenders());
        // Asked again after the slide-in has gone and the renders are done, to catch a late
        // callback that would switch the preview back on.
        EXPECT_FALSE(pieces->cutPreviewActive);

        component().showLayerPanels(pieces);
        // The earlier controls went with the panels, so the pointer is fetched anew before the
        // next pass uses it.
        controls = dynamic_cast<PuzzlePiecesControls*>(pieces->getLayerControls());
        ASSERT_NE(controls, nullptr);
    }
}

// Covers two wizards alive at once. Opening the second brings forward the first one's pending
// re-cut, and the first must then leave without ending the preview and tool mode that now belong
// to the second.
TEST_F(JigsawWizardOnMainComponent, AutoGenerateRightAfterApplyCutsOnceAndLeavesTheSecondWizardItsPreview)
{
    PuzzleSlideInComponent* opened = openWizard();
    ASSERT_NE(opened, nullptr);
    juce::Component::SafePointer<PuzzlePiecesWizard> first(controls->getWizard());
    first->getPopover()->applyButton.triggerClick();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return first->isTimerRunning(PuzzlePiecesWizard::applyTimer); }));
    ASSERT_EQ(pieces->tiles.size(), 2u);

    // Within the 400 ms the first wizard waits before its re-cut, Auto Generate again.
    controls->getMainUI()->autoGenerateButton.triggerClick();
    // The new wizard is recognised by its address: the controls must point to something other than
    // the first one.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return controls->getWizard() != first.getComponent(); }));
    PuzzlePiecesWizard* second = controls->getWizard();
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(pieces->tiles.empty()) << "the first Apply has asked for its re-cut at once";
    EXPECT_TRUE(pieces->cutPreviewActive);
    EXPECT_TRUE(component().isInToolMode());

    // The first wizard slides out and goes without reaching the layer again.
    EXPECT_TRUE(dispatchMessagesUntil([&] { return first == nullptr; }));
    EXPECT_EQ(controls->getWizard(), second);
    EXPECT_TRUE(pieces->cutPreviewActive) << "the open wizard keeps its cut preview";
    EXPECT_TRUE(component().isInToolMode());
}

// Replaces the document while the wizard is open, so the wizard has to go although nobody closed
// it and its layer is being replaced.
TEST_F(JigsawWizardOnMainComponent, ANewPhotoUnderAnOpenWizardTakesTheWizardAway)
{
    PuzzleSlideInComponent* opened = openWizard();
    ASSERT_NE(opened, nullptr);
    juce::Component::SafePointer<juce::Component> wizard(controls->getWizard());
    juce::Component::SafePointer<juce::Component> slideIn(opened);
    PngSpec spec;
    spec.width = 200;
    spec.height = 120;
    writeFile(folder / "second.png", encodePng(spec));
    // The new photo can take the old layer and its controls with it, so the fixture's pointers are
    // dropped before the open.
    pieces = nullptr;
    controls = nullptr;

    component().openImage(juce::File(juce::String((folder / "second.png").string())), false);
    ASSERT_TRUE(waitForRenders());
    EXPECT_FALSE(component().isInToolMode());
    EXPECT_TRUE(dispatchMessagesUntil([&] { return slideIn == nullptr && wizard == nullptr; }));
}

// Differs from opening a photo directly: a drop first counts as a click outside the wizard, so the
// slide-in must already be closing when the call returns.
TEST_F(JigsawWizardOnMainComponent, APhotoDroppedUnderAnOpenWizardFirstSendsTheWizardOutThenOpens)
{
    PuzzleSlideInComponent* opened = openWizard();
    ASSERT_NE(opened, nullptr);
    juce::Component::SafePointer<juce::Component> slideIn(opened);
    PngSpec spec;
    spec.width = 200;
    spec.height = 120;
    writeFile(folder / "dropped.png", encodePng(spec));
    pieces = nullptr;
    controls = nullptr;

    component().filesDropped({ juce::String((folder / "dropped.png").string()) }, 40, 40);
    // Nothing has been dispatched since the drop, so the slide-in still exists and can be asked
    // for its state; later it will have deleted itself.
    ASSERT_NE(slideIn, nullptr);
    EXPECT_TRUE(opened->isClosing()) << "told as of a click outside it, before the photo opens";
    ASSERT_TRUE(waitForRenders());
    EXPECT_FALSE(component().isInToolMode());
    // The width of 200 is that of the dropped picture, which shows that the drop led to an opened
    // photo and not only to a closed wizard.
    EXPECT_EQ(component().getDocument().getOriginalImage()->width, 200);
    EXPECT_TRUE(dispatchMessagesUntil([&] { return slideIn == nullptr; }));
}

// The invert button and its label belong together and are shown only while a shape can be
// inverted. The state is set once on opening and afterwards follows the selection of the layout
// tool.
TEST_F(JigsawWizardOnMainComponent, TheInvertControlsFollowTheShapesOnOpeningAndTheLayoutSelection)
{
    // Fetches the popover on every call, because each opening makes a new wizard. It also checks
    // that button and label agree, so returning one of them is enough.
    const auto invertShown = [&]
    {
        PuzzlePiecesWizardPopoverUI& popover = *controls->getWizard()->getPopover();
        EXPECT_EQ(popover.inverseButton.isVisible(), popover.inverseLabel.isVisible());
        return popover.inverseButton.isVisible();
    };
    ASSERT_NE(openWizard(), nullptr);
    EXPECT_FALSE(invertShown()) << "no shapes";
    auto* close = dynamic_cast<juce::Button*>(sx::findDescendantByName(column(), "closeButton"));
    ASSERT_NE(close, nullptr);
    close->triggerClick();
    // Waits until the controls have let go of the first wizard, so that the next opening builds a
    // new one.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return controls->getWizard() == nullptr; }));

    // A conform shape: selected on opening, the controls shown; the layout selection decides after that.
    PuzzlePiecesAutoTileData& block = pieces->getPuzzleData();
    block.conformShape = SxRef<SxImageAlphaByte>::adopt(SxImageAlphaByte::create(20, 20));
    // The 20 by 20 mask has one byte per pixel, which makes the 400 bytes filled here.
    std::fill(block.conformShape->data, block.conformShape->data + 400, uint8_t { 255 });
    // Starts unselected, so the selection seen after opening must come from the opening itself.
    block.conformPlacement.isSelected = false;
    ASSERT_NE(openWizard(), nullptr);
    EXPECT_TRUE(block.conformPlacement.isSelected);
    EXPECT_TRUE(invertShown());
    block.conformPlacement.isSelected = false;
    // Changing the flag alone tells nobody; the layer has to be notified for the layout tool
    // before the wizard updates its controls.
    pieces->placementSelectionChanged(pieces->layoutPlacementTool);
    EXPECT_FALSE(invertShown());
    block.conformPlacement.isSelected = true;
    pieces->placementSelectionChanged(pieces->layoutPlacementTool);
    EXPECT_TRUE(invertShown());
}

// Sends choices from real wizard lists to the real layer. The layer picks the pack group from the
// list's name and the item from the index, so both the loader's record and the resulting shapes
// are checked.
TEST_F(JigsawWizardOnMainComponent, ListChoicesReachTheLayerByTheListsNamesAndTheConformChoiceBecomesTheTileShape)
{
    // Supplies fixed item names per group, so an index has a known meaning: in the conform group 0
    // is "00_shape" and 1 is "Heart". Set before the wizard opens.
    controls->setItemNames(
        [](const juce::String& group)
        {
            if (group == "Puzzle_Conform")
                return juce::StringArray { "00_shape", "Heart" };
            if (group == "Puzzle_Cutout")
                return juce::StringArray { "Star" };
            return group == "ScrapbookPapers" ? juce::StringArray { "PaperA", "PaperB" } : juce::StringArray();
        });
    std::vector<std::string> loaded;
    pieces->setCutSheetLoader(
        [&loaded](const juce::String& group, const juce::String& item)
        {
            // Leaving that group out keeps the record in the order of the list choices and keeps
            // another thread from writing to the vector.
            if (group != "Puzzle_Shapes") // the cut sheets load on the render thread
                loaded.push_back((group + "/" + item).toStdString());
            SxImageAlphaByte* shape = SxImageAlphaByte::create(60, 40);
            shape->fillRect(SxBounds(10.0f, 10.0f, 49.0f, 29.0f), 255);
            return shape;
        });
    ASSERT_NE(openWizard(), nullptr);
    PuzzlePiecesWizard& wizard = *controls->getWizard();
    PuzzlePiecesWizardPopoverUI& popover = *wizard.getPopover();
    const auto invertShown = [&] { return popover.inverseButton.isVisible() && popover.inverseLabel.isVisible(); };
    PuzzlePiecesAutoTileData& block = pieces->getPuzzleData();
    EXPECT_FALSE(invertShown());

    // A conform shape from the list: taken, selected, the invert controls shown.
    wizard.imageListItemChosen(&popover.conformShapeImageList, 1);
    // Index 1 in the conform list must load "Heart" exactly once; a second load would show as an
    // extra entry.
    EXPECT_EQ(loaded, std::vector<std::string> { "Puzzle_Conform/Heart" });
    ASSERT_TRUE(block.conformShape);
    EXPECT_TRUE(block.conformPlacement.isSelected);
    EXPECT_TRUE(invertShown());

    // A setting of the wizard copies the conform list's choice into the block's shape name.
    popover.conformShapeImageList.setSelectedIndex(1);
    // The earlier choice was handed over by a direct call, so the list's own selection had to be
    // set separately. Changing an unrelated setting then reads that selection.
    wizard.controlChanged(&popover.puzzleSizeSlider);
    EXPECT_EQ(block.tileShape, "Heart");

    // "00_shape" removes it; a cut-out shape keeps the invert controls after that.
    wizard.imageListItemChosen(&popover.conformShapeImageList, 0);
    EXPECT_FALSE(block.conformShape);
    EXPECT_FALSE(invertShown());
    wizard.imageListItemChosen(&popover.addShapeImageList, 0);
    EXPECT_EQ(loaded.back(), "Puzzle_Cutout/Star");
    // The size is required before the next line may look at the first tile.
    ASSERT_EQ(pieces->layoutTiles.size(), 1u);
    EXPECT_TRUE(pieces->layoutTiles.front()->isSelected);
    // Removes a conform shape that is already gone. This must do no harm, and the invert controls
    // must look at the cut-out shapes too before they hide.
    wizard.imageListItemChosen(&popover.conformShapeImageList, 0);
    EXPECT_TRUE(invertShown()) << "a cut-out shape remains";
    // The group holds one name, so index 5 lies outside it.
    wizard.imageListItemChosen(&popover.addShapeImageList, 5);
    EXPECT_EQ(pieces->layoutTiles.size(), 1u) << "an index beyond the group adds nothing";

    // A paper list of the layer's panels sets the paper as one undo step.
    ASSERT_TRUE(waitForRenders());
    // Read after the renders have settled, so the difference below comes from the paper choice
    // alone.
    const int undoBefore = undoTop();
    GenericImageList papers;
    papers.setName("backgroundPaperImageList");
    pieces->imageListItemChosen(&papers, 1);
    EXPECT_EQ(pieces->background.paper, "PaperB");
    EXPECT_EQ(undoTop(), undoBefore + 1);
    ASSERT_TRUE(waitForRenders());
}

// Leaves the slide-in in four ways and counts the reports to the delegate. Every way must start
// the closing at once, and closing again must not add a report.
TEST(JigsawWizardSlideIn, CloseOrEscapeTellsTheLayerOnceAndAReleaseOutsideTellsNothing)
{
    enum class Leave
    {
        close,
        releaseOutside,
        escapeInTheWizard,
        escapeToThePanel
    };
    // A release outside is the only case with no call: the slide-in still closes, but without a
    // wizardUpdated.
    const struct
    {
        Leave leave;
        const char* name;
        std::vector<std::string> calls;
    } cases[] = {
        { Leave::close, "close", { "wizardUpdated" } },
        { Leave::releaseOutside, "release outside", {} },
        { Leave::escapeInTheWizard, "Escape in the wizard", { "wizardUpdated" } },
        { Leave::escapeToThePanel, "Escape to the panel", { "wizardUpdated" } },
    };
    FakeHost host;
    for (const auto& leaving : cases)
    {
        SCOPED_TRACE(leaving.name);
        RecordingDelegate delegate;
        PuzzlePiecesAutoTileData block;
        // Both objects are created with plain new and not deleted here. They remove themselves
        // after the slide-out, which the last wait of the pass confirms.
        auto* wizard = new PuzzlePiecesWizard(&delegate);
        wizard->setAutoTileData(&block);
        auto* slideIn = new PuzzleSlideInComponent("puzzleSlideInComponent", wizard);
        slideIn->showContent("Auto Generate", wizard);
        ASSERT_EQ(slideIn->getParentComponent(), &host.effectColumn);
        EXPECT_EQ(slideIn->getX(), host.effectColumn.getWidth());
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0) << "no modal state";
        auto* closeButton = dynamic_cast<SxThreeImageButton*>(sx::findDescendantByName(*slideIn, "closeButton"));
        ASSERT_NE(closeButton, nullptr);
        EXPECT_EQ(closeButton->getLabelText(), "Close");

        // Taken before the wizard leaves, while both raw pointers are still valid.
        juce::Component::SafePointer<juce::Component> removed(wizard), panel(slideIn);
        switch (leaving.leave)
        {
        case Leave::close:
            slideIn->close();
            break;
        case Leave::releaseOutside:
            slideIn->inputAttemptOnMouseUpWhenModal();
            break;
        case Leave::escapeInTheWizard:
            EXPECT_FALSE(
                wizard->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
            EXPECT_TRUE(wizard->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
            break;
        case Leave::escapeToThePanel:
            // As the main component hands it a key while the panel holds its tool mode.
            EXPECT_FALSE(slideIn->keyPressed(juce::KeyPress('a')));
            EXPECT_TRUE(slideIn->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
            break;
        }
        EXPECT_TRUE(slideIn->isClosing());
        // Compared without pumping messages, so the report has to be made within the leaving call
        // itself.
        EXPECT_EQ(delegate.calls, leaving.calls);
        // Matters for the release outside as well: an explicit close after it must still report
        // nothing, because the slide-in is already closing.
        slideIn->close();
        EXPECT_EQ(delegate.calls, leaving.calls) << "a second close tells nothing";
        // Has to succeed inside the pass: the delegate and the block are locals of the loop body,
        // and the wizard must be gone before they are.
        EXPECT_TRUE(dispatchMessagesUntil([&] { return panel == nullptr && removed == nullptr; }));
    }
}

// Checks every chooser twice, first by what is painted while it is closed and then by the names
// and cells it shows when open. The groups hold 7, 3 and 5 items.
TEST_F(JigsawWizardOnMainComponent, TheThreeChoosersPaintTheirPicturesAndOpenOnEveryItemOfTheirGroup)
{
    // Each group with a number of items of its own, so that a chooser on another group's list
    // opens on other names and another count of cells; the frames are the program's own.
    TestImageStore pictures;
    pictures.previousUIImages = true;
    putCutoutThumbnails(pictures);
    const juce::StringArray styles { "Classic", "Wavy", "Square", "Pointed", "Round", "Narrow", "Tabbed" };
    const juce::StringArray conformShapes { "00_shape", "Oval", "Leaf", "Cloud", "Drop" };
    // A shape on a clear ground, as the pack's thumbnails are.
    juce::Image thumbnail(juce::Image::ARGB, 40, 40, true);
    {
        // The inner scope ends the drawing before the image is handed to the store.
        juce::Graphics g(thumbnail);
        g.setColour(juce::Colours::white);
        g.fillEllipse(6.0f, 6.0f, 28.0f, 28.0f);
    }
    for (const juce::String& style : styles)
        pictures.putPackImage("Thumbnail_Puzzle_Shapes", style + ".png", thumbnail);
    for (const juce::String& shape : conformShapes)
        pictures.putPackImage("Thumbnail_Puzzle_Conform", shape + ".png", thumbnail);

    PuzzleSlideInComponent* opened = openWizard();
    ASSERT_NE(opened, nullptr);
    // The slide must be finished, since the choosers have to be on screen for the checks on what
    // they paint and show.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return opened->getX() == 0; }));
    PuzzlePiecesWizardPopoverUI& popover = *controls->getWizard()->getPopover();
    const struct
    {
        GenericImageList* list;
        juce::StringArray names;
    } choosers[] = {
        { &popover.puzzleShapeImageList, styles },
        { &popover.addShapeImageList, { "Heart", "Star", "Circle" } },
        { &popover.conformShapeImageList, conformShapes },
    };
    for (const auto& chooser : choosers)
    {
        GenericImageList& list = *chooser.list;
        SCOPED_TRACE(list.getName());
        ASSERT_TRUE(list.isShowing());
        // What the slide-in paints where the chooser stands: its picture in a frame, not the bare panel.
        EXPECT_GT(paintedColours(*opened, list).size(), 8u) << "the chooser paints a picture";

        // Opening is animated, so the wait asks for both open and no longer sliding before the
        // cells are counted.
        list.toggleOpen();
        ASSERT_TRUE(dispatchMessagesUntil([&] { return list.isOpen() && !list.isSliding(); }));
        // Joined into one text, so that a failure prints both lists of names in full.
        EXPECT_EQ(list.getItemNames().joinIntoString(", "), chooser.names.joinIntoString(", "));
        EXPECT_EQ(int(list.getCells().size()), chooser.names.size());
        list.close();
        // Gone, and modal no longer, before the next chooser opens.
        ASSERT_TRUE(dispatchMessagesUntil(
            [&]
            { return !list.isOpen() && !list.getPanel()->isShowing() && !list.getPanel()->isCurrentlyModal(false); }));
    }
}

// Checks that an applied cut-out shape survives the wizard that placed it: the second wizard has
// to learn the choice from the layer, since the first one's list is gone.
TEST_F(JigsawWizardOnMainComponent, ReopenedTheCutoutChooserShowsTheAppliedShapeAndNoneBeforeAny)
{
    TestImageStore pictures;
    putCutoutThumbnails(pictures);
    controls->setItemNames(
        [](const juce::String& group)
        { return group == "Puzzle_Cutout" ? juce::StringArray { "Heart", "Star", "Circle" } : juce::StringArray(); });
    giveSmallCutoutShapes();
    // Whether the slide-in paints the chooser's button with a thumbnail's colour, which the
    // button shows a little translucent.
    const auto paints = [](juce::Component& slideIn, juce::Component& chooser, juce::Colour colour)
    {
        // One matching pixel is enough. Colours are compared by hue, because the translucent
        // button blends the thumbnail with what lies behind it and its exact value is lost.
        for (const juce::uint32 argb : paintedColours(slideIn, chooser))
        {
            const juce::Colour painted(argb);
            // Hue runs in a circle from 0 to 1, so the shorter way round is used. The heart's red
            // has hue 0, and a painted 0.99 is 0.01 away from it, not 0.99. The saturation limit
            // keeps out greys, whose hue carries no meaning and could pass for red.
            const float hueApart = std::abs(painted.getHue() - colour.getHue());
            if (std::min(hueApart, 1.0f - hueApart) < 0.04f && painted.getSaturation() > 0.6f)
                return true;
        }
        return false;
    };
    const juce::Colour heart = cutoutThumbnailColours[0], star = cutoutThumbnailColours[1];

    PuzzleSlideInComponent* opened = openWizard();
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return opened->getX() == 0; }));
    GenericImageList* list = &controls->getWizard()->getPopover()->addShapeImageList;
    EXPECT_EQ(list->getSelectedIndex(), -1) << "no cut-out shape yet";
    EXPECT_FALSE(paints(*opened, *list, heart) || paints(*opened, *list, star)) << "the chooser shows no shape";

    // The user opens the chooser and picks the star; the list reports it once it has slid out.
    list->toggleOpen();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return list->isOpen() && !list->isSliding(); }));
    // Cell 1 is the star. The click goes through the list's own button and not through a direct
    // call to the wizard, so the list's selection changes as well.
    list->getCells()[1]->triggerClick();
    // Two things have to be true: the layer has received the shape, and the list has closed, so it
    // no longer covers the button that is painted next.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return pieces->layoutTiles.size() == 1u && !list->isOpen(); }));
    EXPECT_TRUE(paints(*opened, *list, star));

    // Apply, then Auto Generate again.
    juce::Component::SafePointer<juce::Component> first(controls->getWizard());
    controls->getWizard()->getPopover()->applyButton.triggerClick();
    // The first wizard has to be gone before the next opening, so that what is found afterwards is
    // the new one.
    ASSERT_TRUE(dispatchMessagesUntil([&] { return first == nullptr; }));
    ASSERT_TRUE(waitForRenders());
    ASSERT_EQ(pieces->layoutTiles.size(), 1u) << "a re-cut keeps the shapes";
    opened = openWizard();
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(dispatchMessagesUntil([&] { return opened->getX() == 0; }));
    // The old pointer referred to a list inside the first wizard, which has been deleted, so it is
    // fetched again from the new popover.
    list = &controls->getWizard()->getPopover()->addShapeImageList;
    EXPECT_EQ(list->getSelectedIndex(), 1);
    EXPECT_TRUE(paints(*opened, *list, star)) << "the chooser shows the star";
    EXPECT_FALSE(paints(*opened, *list, heart));

    // The wizard goes before its pictures do.
    juce::Component::SafePointer<juce::Component> second(controls->getWizard());
    EXPECT_TRUE(controls->getWizard()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_TRUE(dispatchMessagesUntil([&] { return second == nullptr; }));
}
