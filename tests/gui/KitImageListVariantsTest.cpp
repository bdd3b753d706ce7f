/*
 * Covers the lists derived from the plain image list: one that toggles several names, one with a
 * colour picker above its cells, and a horizontal strip. The tests open each through its main
 * button and compare the layout, the way it closes and above all the number of reports with what
 * the plain list does. The variants differ most in that last point, so the tests look at the
 * pending message and the report timer as well as at the recorded indices. Lists are configured
 * first, then rebuilt, and only then opened.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "MultiSelectionImageList.h"
#include "SxCallOutBox.h"
#include "SxColorPicker.h"
#include "SxColorPickerImageList.h"
#include "SxColorPickerRows.h"
#include "SxComponentTree.h"
#include "SxHorizontalMobileImageList.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace
{
    constexpr int columnWidth = 256;

    // Ties an item's index to its colour: item 2 has hue 0.2. The hues stay distinct for indices 0
    // to 9; 10 would wrap round to the hue of item 0.
    juce::Colour itemColour(int i)
    {
        return juce::Colour::fromHSV(static_cast<float>(i) / 10.0f, 0.8f, 0.9f, 1.0f);
    }

    juce::Image solid(juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, 40, 40, true);
        image.clear(image.getBounds(), colour);
        return image;
    }

    // Gives the strips their pictures as PNG data in memory instead of through the image store.
    // PNG keeps the pixels exactly, so item i can still be recognised by itemColour(i).
    std::vector<juce::MemoryBlock> encodedItems(int count)
    {
        std::vector<juce::MemoryBlock> items;
        for (int i = 0; i < count; ++i)
        {
            // A fresh stream for each picture; one shared stream would put the earlier pictures in
            // front of the later ones.
            juce::MemoryOutputStream out;
            juce::PNGImageFormat().writeImageToStream(solid(itemColour(i)), out);
            items.push_back(out.getMemoryBlock());
        }
        return items;
    }

    struct ChoiceRecorder : public GenericImageListCallback
    {
        void imageListItemChosen(GenericImageList*, int index) override { indices.push_back(index); }
        std::vector<int> indices;
    };

    // A pop-up list over the fake host's 256-px column, filled from a group
    // of solid pictures "item0" ... , on a window with the mouse.
    template <typename List> struct VariantScene
    {
        // Unlike a ready-made scene, this one does not call rebuild(). The test first sets what
        // its kind of list needs, such as the colour or lazy cells, and has to rebuild before it
        // opens the panel.
        explicit VariantScene(int items)
        {
            host.effectColumn.setBounds(FakeHost::mainWidth - columnWidth, 0, columnWidth, FakeHost::mainHeight);
            host.mainComponent.addAndMakeVisible(host.effectColumn);
            for (int i = 0; i < items; ++i)
                store.putPackImage("Thumbnail_Test", "item" + juce::String(i) + ".png", solid(itemColour(i)));
            host.effectColumn.addAndMakeVisible(list);
            list.setBounds(20, 60, 90, 90);
            list.setImageGroup("Thumbnail_Test");
            list.columns = 3;
            list.popUp = true;
            list.title = "Shapes";
            list.callback = &recorder;
        }
        ~VariantScene() { host.effectColumn.removeChildComponent(&list); }

        void openPanel()
        {
            mouse.click(*list.getMainButton(), { 30, 30 });
            ASSERT_TRUE(pumpUntil([this] { return atRest(); }));
        }
        bool atRest() const
        {
            auto* panel = list.getPanel();
            return panel != nullptr && !list.isSliding() && panel->getX() == FakeHost::mainWidth - columnWidth;
        }
        // False while there is no panel at all, so it cannot serve for a call-out list or for a
        // lazy list whose panel is destroyed on closing.
        bool closed() const
        {
            return list.getPanel() != nullptr && !list.isSliding() && list.getPanel()->getParentComponent() == nullptr;
        }
        // No report is on its way: none posted, none timed.
        bool nothingPending() const
        {
            return !list.isUpdatePending() && !list.isTimerRunning(GenericImageList::reportTimer);
        }

        FakeHost host;
        TestImageStore store;
        ChoiceRecorder recorder;
        List list;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };
} // namespace

TEST(KitImageListVariants, AMultiSelectionListTogglesNamesAndNeitherMovesNorReports)
{
    VariantScene<MultiSelectionImageList> scene(9);
    scene.list.lazyCells = true;
    scene.list.rebuild();
    scene.openPanel();
    ASSERT_EQ(scene.list.getCells().size(), 9u);
    EXPECT_EQ(scene.list.getAutoCloseCheckbox(), nullptr);
    EXPECT_EQ(sx::findDescendantByName(*scene.list.getPanel(), "shouldCloseImageListCheckbox"), nullptr);

    // Taken before the clicks, as the frame and the main button's picture are what a click on a
    // plain list would change.
    const auto framePosition = scene.list.getSelectionFrame()->getPosition();
    const juce::Image mainPicture = scene.list.getMainButton()->getNormalImage();
    // Cell 2 is clicked twice. The names go from item2 to item2 and item5, and the last click
    // takes item2 out again, so item5 alone remains. The names are the files' base names, without
    // ".png".
    for (const int cell : { 2, 5, 2 })
        scene.mouse.click(*scene.list.getCells()[static_cast<size_t>(cell)], { 20, 20 });
    EXPECT_EQ(scene.list.selectedNames, std::vector<juce::String> { "item5" });
    EXPECT_TRUE(scene.nothingPending());
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(scene.recorder.indices.empty());
    EXPECT_EQ(scene.list.getSelectionFrame()->getPosition(), framePosition);
    // juce::Image compares the shared pixel data, not the pixels' values, so this holds only if
    // the button still has the very same picture.
    EXPECT_TRUE(scene.list.getMainButton()->getNormalImage() == mainPicture);
    EXPECT_EQ(scene.list.getSelectedIndex(), 0);
    EXPECT_TRUE(scene.list.isOpen());

    // "Close" closes as the plain list does, reporting nothing.
    scene.mouse.click(*sx::findDescendantByName(*scene.list.getPanel(), "ImageListCancel"), { 40, 15 });
    // Accepts either end state: with lazy cells the panel may be destroyed, or it may remain
    // without a parent. Testing for null first keeps the wait from depending on closed(), which is
    // false without a panel.
    ASSERT_TRUE(pumpUntil([&] { return scene.list.getPanel() == nullptr || scene.closed(); }));
    EXPECT_TRUE(scene.nothingPending());
    EXPECT_TRUE(scene.recorder.indices.empty());
}

TEST(KitImageListVariants, AColourPickerListShowsTheColourOnOpeningAndReportsOnEveryWayOfClosing)
{
    VariantScene<SxColorPickerImageList> scene(9);
    PackedColor colour = packColor(255, 200, 30, 30);
    // The list gets a pointer to the test's own variable, so an assignment to it below changes the
    // colour the list works with, without any call to the list.
    scene.list.color = &colour;
    scene.list.colorLabel = "Tint";
    scene.list.rebuild();
    scene.list.setSelectedIndex(4);

    auto* picker = scene.list.getPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getName(), "colorPicker");
    EXPECT_EQ(picker->getParentComponent(), scene.list.getPanel());
    EXPECT_EQ(picker->getPosition(), juce::Point<int>(10, 35));
    // The picker starts at y = 35, where the plain list has its scroller, and is 35 px high. The
    // scroller moves down by that much, to 70.
    EXPECT_EQ(scene.list.getScroller()->getPosition(), juce::Point<int>(2, 70));

    // Changed while closed, the colour shows in the chip once the panel opens.
    colour = packColor(255, 20, 60, 220);
    scene.openPanel();
    auto& chip = picker->getChip();
    EXPECT_TRUE(pixelNear(snapshotOf(chip), chip.getWidth() / 2, chip.getHeight() / 2, juce::Colour(20, 60, 220)));

    // "Close" on a plain list reports nothing. Here it does, although no cell was clicked, and
    // passes on the index that is already selected, 4.
    scene.mouse.click(*sx::findDescendantByName(*scene.list.getPanel(), "ImageListCancel"), { 40, 15 });
    ASSERT_TRUE(pumpUntil([&] { return scene.recorder.indices.size() == 1; }));
    ASSERT_TRUE(pumpUntil([&] { return scene.closed(); }));
    EXPECT_TRUE(scene.nothingPending());
    EXPECT_EQ(scene.recorder.indices, std::vector<int> { 4 });

    scene.openPanel();
    // The report waits for the panel's way out.
    scene.mouse.click(scene.host.mainComponent, { 300, 300 });
    // Catches the moment between the click and the report: the timer is running but the recorder
    // still holds one entry. The waits after it then see the second report arrive and the panel
    // leave.
    ASSERT_TRUE(pumpUntil([&] { return scene.list.isTimerRunning(GenericImageList::reportTimer); }));
    EXPECT_EQ(scene.recorder.indices.size(), 1u);
    ASSERT_TRUE(pumpUntil([&] { return scene.recorder.indices.size() == 2 && scene.nothingPending(); }));
    ASSERT_TRUE(pumpUntil([&] { return scene.closed(); }));

    // A call-out box holding the list tells it of its dismissal.
    juce::Component content;
    content.setSize(100, 100);
    // This box is made by the test and not by the list, so the list can learn of the dismissal
    // through the box's callback alone. The box is declared after its content and is therefore
    // destroyed first.
    SxCallOutBox box(content, { 400, 20, 50, 20 }, &scene.host.mainComponent, true);
    box.callback = &scene.list;
    scene.host.beginModalPanel(&box, false);
    box.dismiss();
    ASSERT_TRUE(pumpUntil([&] { return scene.recorder.indices.size() == 3 && scene.nothingPending(); }));
    // Three ways of closing, one report each, all with the index set at the start. Nothing in
    // between chose another cell.
    EXPECT_EQ(scene.recorder.indices, (std::vector<int> { 4, 4, 4 }));
}

TEST(KitImageListVariants, AColourPickerListInACallOutBoxOrOverTheWindowPutsThePickerAboveTheCells)
{
    constexpr int width = FakeHost::mainWidth;
    constexpr int height = FakeHost::mainHeight;
    const struct
    {
        bool callOut;
        juce::Rectangle<int> picker, scroller;
    } cases[] = {
        // The call-out content is 256 x 320 when the owner gives no bounds.
        { true, { 10, 35, 256 - 25, 35 }, { 0, 62, 256, 320 - 76 } },
        { false, { 10, 35, width - 25, 35 }, { 2, 70, width, height - 71 - 70 } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.callOut ? "call-out" : "full window");
        VariantScene<SxColorPickerImageList> scene(9);
        PackedColor colour = packColor(255, 200, 30, 30);
        // All flags and the "Close" picture are in place before the first rebuild, so there are no
        // old cells to release.
        scene.list.color = &colour;
        scene.list.callOut = c.callOut;
        scene.list.fullWindow = !c.callOut;
        // Over the window, "Close" takes half its picture's size.
        scene.store.putUIImage("butn_iphone-dialog", solid(juce::Colours::grey));
        scene.list.rebuild();
        scene.list.setSelectedIndex(2);

        auto* picker = scene.list.getPicker();
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->getParentComponent(), scene.list.getScroller()->getParentComponent());
        EXPECT_EQ(picker->getBounds(), c.picker);
        EXPECT_EQ(scene.list.getScroller()->getBounds(), c.scroller);

        // Changed after the rebuild, so the chip can show the new colour only if opening the list
        // reads the variable again.
        colour = packColor(255, 20, 60, 220);
        scene.mouse.click(*scene.list.getMainButton(), { 30, 30 });
        ASSERT_TRUE(pumpUntil([&] { return scene.list.isOpen() && picker->isShowing() && !scene.list.isSliding(); }));
        auto& chip = picker->getChip();
        EXPECT_TRUE(pixelNear(snapshotOf(chip), chip.getWidth() / 2, chip.getHeight() / 2, juce::Colour(20, 60, 220)));
        EXPECT_TRUE(scene.recorder.indices.empty());

        // However the list closes, the choice is reported exactly once.
        if (c.callOut)
            scene.mouse.click(scene.host.mainComponent, { 700, 700 });
        else
        {
            auto* cancel = sx::findDescendantByName(*scene.list.getPanel(), "ImageListCancel");
            ASSERT_NE(cancel, nullptr);
            scene.mouse.click(*cancel, cancel->getLocalBounds().getCentre());
        }
        // Asking for a size of exactly 1 together with nothing pending rules out a second report:
        // an extra one would either make the size 2 or still be waiting.
        ASSERT_TRUE(pumpUntil([&] { return scene.recorder.indices.size() == 1 && scene.nothingPending(); }));
        EXPECT_FALSE(scene.list.isOpen());
        // A call-out list has no panel, so closed() would stay false for it; the first operand
        // skips the wait in that case.
        ASSERT_TRUE(pumpUntil([&] { return c.callOut || scene.closed(); }));

        scene.mouse.click(*scene.list.getMainButton(), { 30, 30 });
        ASSERT_TRUE(pumpUntil([&] { return scene.list.isOpen() && !scene.list.isSliding(); }));
        // A click on a cell both chooses and closes. Each could lead to a report here, and the two
        // must still come out as a single one with the new index, 5.
        scene.mouse.click(*scene.list.getCells()[5], { 20, 20 });
        ASSERT_TRUE(pumpUntil([&] { return scene.recorder.indices.size() == 2 && scene.nothingPending(); }));

        if (c.callOut)
        {
            scene.mouse.click(*scene.list.getMainButton(), { 30, 30 });
            ASSERT_TRUE(scene.list.isOpen());
            scene.list.dismiss();
            ASSERT_TRUE(pumpUntil([&] { return scene.recorder.indices.size() == 3 && scene.nothingPending(); }));
        }
        ASSERT_TRUE(dispatchPendingMessages());
        // 2 is the index set at the start, reported when the list is closed without a choice, and
        // the first 5 is the clicked cell. Dismissing the reopened box reports the selection once
        // more, hence the second 5 for the call-out.
        const std::vector<int> expected = c.callOut ? std::vector<int> { 2, 5, 5 } : std::vector<int> { 2, 5 };
        EXPECT_EQ(scene.recorder.indices, expected);
    }
}

// Without popUp there is no opening or closing to hang the picker on: none is made even though a
// colour is set, and the scroller takes up the whole list.
TEST(KitImageListVariants, AnInlineColourPickerListIsThePlainList)
{
    FakeHost host;
    TestImageStore store;
    store.putPackImage("Thumbnail_Test", "one.png", solid(juce::Colours::red));
    SxColorPickerImageList list;
    PackedColor colour = packColor(255, 1, 2, 3);
    list.color = &colour;
    list.setSize(256, 200);
    list.setImageGroup("Thumbnail_Test");
    list.rebuild();
    EXPECT_EQ(list.getPicker(), nullptr);
    EXPECT_EQ(list.getScroller()->getBounds(), juce::Rectangle<int>(0, 0, 256, 200));
}

TEST(KitImageListVariants, AnInlineStripShowsEveryPictureInOneRow)
{
    FakeHost host;
    TestImageStore store;
    SxHorizontalMobileImageList list;
    list.setSize(500, 100);
    // The strip does not follow this value: all ten cells still end up side by side in one row.
    list.columns = 1;
    list.setImageData(encodedItems(10));
    list.rebuild();

    // The cell size is the list's height less 20: 100 - 20 = 80. Cells are 80 + 15 = 95 px apart,
    // so the grid is 10 * 95 + 15 = 965 px wide, much wider than the list's 500, and has to be
    // dragged sideways.
    EXPECT_EQ(list.getCellSize(), 80);
    ASSERT_NE(list.getGrid(), nullptr);
    EXPECT_EQ(list.getGrid()->getWidth(), 965);
    ASSERT_EQ(list.getCells().size(), 10u);
    // The frame surrounds the 80-px picture with 3 px on all sides, so it is 86 px wide and starts
    // at 15 - 3 = 12 and 5 - 3 = 2.
    EXPECT_EQ(list.getSelectionFrame()->getBounds(), juce::Rectangle<int>(12, 2, 86, 86));
    for (int i = 0; i < 10; ++i)
    {
        auto& cell = *list.getCells()[static_cast<size_t>(i)];
        // The component is 88 px, 8 more than the cell size. It therefore covers more than the
        // frame, and reaches 8 px into the 15-px gap before the next cell.
        EXPECT_EQ(cell.getBounds(), juce::Rectangle<int>(15 + 95 * i, 5, 88, 88)) << i;
        EXPECT_TRUE(pixelNear(snapshotOf(cell), 10, 10, itemColour(i), 3)) << i;
    }
    EXPECT_TRUE(list.getScroller()->dragsHorizontally);
    EXPECT_EQ(list.getPanel(), nullptr);
    EXPECT_EQ(sx::findDescendantByName(list, "ImageListCancel"), nullptr);
}

TEST(KitImageListVariants, APopUpStripDocksAboveTheBottomEdgeAndAnOutsideClickTakesItAway)
{
    // S = 68 (the strip's scroller is 88 high), so cells stand 83 px apart.
    const struct
    {
        int rows, cellsPerRow, lastCellX, lastCellY;
    } cases[] = { { 2, 4, 15 + 2 * 83, 5 + 83 }, { 0, 7, 15 + 6 * 83, 5 } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.rows);
        FakeHost host;
        TestImageStore store;
        host.effectColumn.setBounds(FakeHost::mainWidth - columnWidth, 0, columnWidth, FakeHost::mainHeight);
        host.mainComponent.addAndMakeVisible(host.effectColumn);
        ChoiceRecorder recorder;
        SxHorizontalMobileImageList list;
        host.effectColumn.addAndMakeVisible(list);
        list.setBounds(20, 60, 90, 90);
        list.popUp = true;
        list.rows = c.rows;
        list.callback = &recorder;
        list.setImageData(encodedItems(7));
        list.rebuild();

        const int side = list.getCellSize();
        EXPECT_EQ(side, 68);
        EXPECT_EQ(list.getGrid()->getWidth(), c.cellsPerRow * (side + 15) + 15);
        EXPECT_EQ(list.getCells()[6]->getPosition(), juce::Point<int>(c.lastCellX, c.lastCellY));
        ASSERT_NE(list.getPanel(), nullptr);
        EXPECT_EQ(list.getPanel()->getHeight(), SxHorizontalMobileImageList::stripHeight);

        TestWindow window(host.mainComponent);
        MouseDriver mouse;
        // The strip is in place as soon as the click returns; there is no slide to wait for. It
        // spans the window's width and ends 10 px above the bottom edge.
        mouse.click(*list.getMainButton(), { 30, 30 });
        auto* panel = list.getPanel();
        EXPECT_EQ(panel->getParentComponent(), &host.mainComponent);
        EXPECT_EQ(panel->getBounds(),
                  juce::Rectangle<int>(0, FakeHost::mainHeight - 120 - 10, FakeHost::mainWidth, 120));
        EXPECT_TRUE(panel->isCurrentlyModal(false));
        EXPECT_TRUE(list.isOpen());

        mouse.click(host.mainComponent, { 300, 300 });
        ASSERT_TRUE(pumpUntil([&] { return panel->getParentComponent() == nullptr; }));
        EXPECT_FALSE(panel->isCurrentlyModal(false));
        // The strip is modal while it is open, so the test also makes sure that the host's toolbar
        // is usable again once it has gone.
        EXPECT_TRUE(host.isToolbarEnabled());
        ASSERT_TRUE(dispatchPendingMessages());
        EXPECT_TRUE(recorder.indices.empty());

        // A cell click reports the choice and takes the strip away.
        mouse.click(*list.getMainButton(), { 30, 30 });
        mouse.click(*list.getCells()[3], { 20, 20 });
        ASSERT_TRUE(pumpUntil([&] { return recorder.indices.size() == 1; }));
        EXPECT_EQ(recorder.indices, std::vector<int> { 3 });
        EXPECT_EQ(panel->getParentComponent(), nullptr);
        EXPECT_FALSE(list.isOpen());
        // Takes the list out of the column while both exist. The locals are then destroyed in
        // reverse order, window and list before the host.
        host.effectColumn.removeChildComponent(&list);
    }
}

// The fullWindow flag does not make the strip cover the window. Before opening, the panel has no
// parent, and once open it has the same bounds as without the flag: 120 px high, its top at 120 +
// 10 = 130 px above the window's bottom.
TEST(KitImageListVariants, AFullWindowStripWaitsOutsideTheColumnAndStillDocks)
{
    FakeHost host;
    TestImageStore store;
    host.effectColumn.setBounds(FakeHost::mainWidth - columnWidth, 0, columnWidth, FakeHost::mainHeight);
    host.mainComponent.addAndMakeVisible(host.effectColumn);
    SxHorizontalMobileImageList list;
    host.effectColumn.addAndMakeVisible(list);
    list.setBounds(20, 60, 90, 90);
    list.popUp = true;
    list.fullWindow = true;
    list.rows = 1;
    list.setImageData(encodedItems(4));
    list.rebuild();

    auto* panel = list.getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParentComponent(), nullptr) << "not left in the column";

    TestWindow window(host.mainComponent);
    MouseDriver mouse;
    mouse.click(*list.getMainButton(), { 30, 30 });
    EXPECT_EQ(panel->getParentComponent(), &host.mainComponent);
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(0, FakeHost::mainHeight - 130, FakeHost::mainWidth, 120));
    // The strip is still open and modal at this point, so it is closed before the list leaves the
    // column and the locals are destroyed.
    list.close();
    host.effectColumn.removeChildComponent(&list);
}

TEST(KitImageListVariants, ACallOutStripOpensInABoxWhoseCellClickReportsAndClosesIt)
{
    FakeHost host;
    TestImageStore store;
    ChoiceRecorder recorder;
    SxHorizontalMobileImageList list;
    host.mainComponent.addAndMakeVisible(list);
    list.setBounds(200, 200, 90, 90);
    list.popUp = true;
    list.callOut = true;
    list.rows = 1;
    list.callback = &recorder;
    list.setImageData(encodedItems(5));
    list.rebuild();
    EXPECT_EQ(list.getPanel(), nullptr) << "no docked strip";
    EXPECT_EQ(list.getScroller()->getY(), 27) << "below the box's title bar";

    TestWindow window(host.mainComponent);
    MouseDriver mouse;
    mouse.click(*list.getMainButton(), { 30, 30 });
    // Available straight after the click, without pumping. The box takes the place of the docked
    // strip, which is why getPanel() was null after the rebuild.
    SxCallOutBox* box = list.getCallOutBox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isCurrentlyModal(false));
    EXPECT_TRUE(list.getScroller()->isShowing());
    EXPECT_TRUE(pixelNear(snapshotOf(*list.getCells()[0]), 10, 10, itemColour(0), 3));

    // The box is narrower than the strip: its first cell shows.
    mouse.click(*list.getCells()[0], { 20, 20 });
    ASSERT_TRUE(pumpUntil([&] { return recorder.indices.size() == 1; }));
    EXPECT_EQ(recorder.indices, std::vector<int> { 0 });
    // Waits until no component at all is modal, so that the box has let go of the input before the
    // list is removed from the main component.
    ASSERT_TRUE(pumpUntil([&] { return juce::Component::getCurrentlyModalComponent() == nullptr; }));
    host.mainComponent.removeChildComponent(&list);
}
