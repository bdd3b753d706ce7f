/*
 * Checks how a GenericImageList lays out its cells, opens and closes, and reports choices, by
 * driving real mouse clicks and keys against a fake host. The scenes fill an image store with
 * solid pictures, configure the list, build it and hang a recorder on its callback. Tests then act
 * on the list and compare geometry, pixels or the recorded indices with fixed numbers. Slides,
 * thumbnails and reports arrive through the message loop, so a test pumps messages before it looks
 * at their results, and pumps for a while longer where it has to show that nothing further
 * arrives.
 */
#include "FakeHost.h"
#include "GenericImageList.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "SxCallOutBox.h"
#include "SxCheckbox.h"
#include "SxClock.h"
#include "SxComponentTree.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    constexpr int columnWidth = 256;

    // Every pixel of the 40 x 40 picture has the same colour, so a probe well inside a scaled copy
    // gives that colour whatever the scale. The pixel (20, 20) used by several tests is near the
    // centre of the original.
    juce::Image solid(juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, 40, 40, true);
        image.clear(image.getBounds(), colour);
        return image;
    }

    // Keeps the reported indices in order of arrival, so a test can tell a missing report from a
    // doubled one. Alongside each index it stores whether the list still counted as open during
    // the callback, which separates a report made before closing from one made after.
    struct ChoiceRecorder : public GenericImageListCallback
    {
        void imageListItemChosen(GenericImageList* list, int index) override
        {
            indices.push_back(index);
            openAtReport.push_back(list->isOpen());
        }
        std::vector<int> indices;
        std::vector<bool> openAtReport;
    };

    // Selects which of the list's flags the scene sets: fullWindow sets one, callOut the other,
    // and sliding leaves both false, which gives the panel that slides in over the column.
    enum class Presentation
    {
        sliding,
        fullWindow,
        callOut
    };

    // A pop-up list over a 256-px effect column of the fake host, filled from
    // a test group of `items` solid pictures.
    struct ListScene
    {
        // The flags, group, title and callback are set before rebuild(), which builds the list
        // from them. A test that changes a flag or a picture afterwards therefore has to rebuild
        // the list itself, as several tests below do.
        explicit ListScene(int items, int columns = 3, const juce::String& group = "Thumbnail_Test",
                           Presentation presentation = Presentation::sliding)
        {
            host.effectColumn.setBounds(FakeHost::mainWidth - columnWidth, 0, columnWidth, FakeHost::mainHeight);
            // File names count from 1 while list indices count from 0, so item 4 is "5.png". Its
            // hue is 4 / 10 = 0.4, which lets a test recognise an item by colour. Hue wraps at
            // 1.0, so an eleventh item would look like the first.
            for (int i = 0; i < items; ++i)
                store.putPackImage(group, juce::String(i + 1) + ".png",
                                   solid(juce::Colour::fromHSV(static_cast<float>(i) / 10.0f, 0.8f, 0.9f, 1.0f)));
            host.effectColumn.addAndMakeVisible(list);
            list.setBounds(20, 60, 90, 90);
            list.setImageGroup(group);
            list.columns = columns;
            list.popUp = true;
            list.fullWindow = presentation == Presentation::fullWindow;
            list.callOut = presentation == Presentation::callOut;
            list.title = "Puzzle Style";
            list.callback = &recorder;
            list.rebuild();
        }
        // Runs before the members are destroyed, so the list leaves the column while both still
        // exist. The members then go in reverse order: the list first, then the recorder and the
        // store it used, and the host last.
        ~ListScene() { host.effectColumn.removeChildComponent(&list); }

        FakeHost host;
        TestImageStore store;
        ChoiceRecorder recorder;
        GenericImageList list;
    };

    // The scene on a window, with the mouse.
    struct WindowScene : public ListScene
    {
        explicit WindowScene(Presentation presentation = Presentation::sliding)
            : ListScene(9, 3, "Thumbnail_Test", presentation)
        {
        }

        // A fatal assertion in a helper returns from the helper alone. If the panel does not come
        // to rest, the failure is recorded but the calling test carries on with its next line.
        void openPanel()
        {
            mouse.click(*list.getMainButton(), { 30, 30 });
            ASSERT_TRUE(pumpUntil([this] { return atRest(); }));
        }
        // Asks for three things at once: no slide in progress, the panel's left edge on the
        // column's left edge, and bounds that are expressed relative to the parent's width. The
        // pixel position alone would not show that last part.
        bool atRest() const
        {
            auto* panel = list.getPanel();
            return panel != nullptr && !list.isSliding() && panel->getX() == FakeHost::mainWidth - columnWidth &&
                   sx::boundsExpression(*panel).startsWith("parent.width - 256");
        }
        // Needs a panel that still exists but has no parent. Where the panel itself is destroyed
        // on closing, as with lazy cells, this stays false, so such a test has to wait for
        // getPanel() to become null instead.
        bool closed() const
        {
            return list.getPanel() != nullptr && !list.isSliding() && list.getPanel()->getParentComponent() == nullptr;
        }

        // The window shows the main component of the host in the base class. Members of the
        // derived scene are destroyed before the base, so the window is gone before the component
        // it shows.
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };
} // namespace

TEST(KitImageList, CellSizeAndSpacingComeFromTheColumn)
{
    // The numbers fill the 254-px grid to within one pixel, counting a gap on both outer sides: 3
    // * 67 + 4 * 13 = 253 for three columns, and 2 * 107 + 3 * 13 = 253 for two.
    const struct
    {
        int columns, cellSize, spacing;
    } cases[] = { { 3, 67, 13 }, { 2, 107, 13 } };
    for (const auto& c : cases)
    {
        ListScene scene(9, c.columns);
        ASSERT_NE(scene.list.getScroller(), nullptr);
        EXPECT_EQ(scene.list.getGrid()->getWidth(), 254);
        EXPECT_EQ(scene.list.getCellSize(), c.cellSize);
        EXPECT_EQ(scene.list.getSpacing(), c.spacing);
        const auto& cells = scene.list.getCells();
        ASSERT_EQ(cells.size(), 9u);
        // The second cell follows one gap, one cell and another gap: with three columns x = 2 * 13
        // + 67 = 93. Rows start 5 px from the top, not one spacing.
        EXPECT_EQ(cells[1]->getBounds(), juce::Rectangle<int>(2 * c.spacing + c.cellSize, 5, c.cellSize, c.cellSize));
    }
}

TEST(KitImageList, EachCellLiesOnTheShadowPictureScaledToTheCellAndEightPixels)
{
    ListScene scene(4);
    // Red on the left half and blue on the right, so a probe shows not just that the shadow is
    // drawn but that it is stretched over the full width.
    juce::Image shadow(juce::Image::ARGB, 40, 40, true);
    shadow.clear({ 0, 0, 20, 40 }, juce::Colour(200, 30, 30));
    shadow.clear({ 20, 0, 20, 40 }, juce::Colour(30, 30, 200));
    scene.store.putUIImage("shadow-preset", shadow);
    // The scene's constructor built the list before this shadow was in the store, so the cells are
    // released and built again to pick it up.
    scene.list.releaseCells();
    scene.list.rebuild();

    // The 67-px cell at (13, 5) leaves the shadow's right and bottom 8 px.
    const auto grid = snapshotOf(*scene.list.getGrid());
    // The shadow covers 67 + 8 = 75 px each way, so x 13 to 88 and y 5 to 80, with the colours
    // meeting near x = 50. The cell hides it up to x = 80 and y = 72. The probes at x = 84 hit the
    // blue right edge, (16, 76) the red bottom edge, and (90, 40) lies past the shadow, where the
    // grid is transparent.
    const struct
    {
        int x, y;
        juce::Colour colour;
    } probes[] = { { 84, 10, juce::Colour(30, 30, 200) },
                   { 84, 76, juce::Colour(30, 30, 200) },
                   { 16, 76, juce::Colour(200, 30, 30) },
                   { 90, 40, juce::Colour(0, 0, 0).withAlpha(0.0f) } };
    for (const auto& p : probes)
        EXPECT_TRUE(pixelNear(grid, p.x, p.y, p.colour)) << p.x << ", " << p.y;
}

TEST(KitImageList, TheSavedScrollFollowsTheSelectedRowAndNothingIsReported)
{
    ListScene scene(9);
    // Rows are 67 + 13 = 80 px apart, hence the cell tops 5, 85 and 165. The first row scrolls to
    // 0, which keeps its 5-px margin in view, the second to its own top, and the last to 65, short
    // of its top at 165.
    const struct
    {
        int index, cellY, scrollY;
    } cases[] = { { 0, 5, 0 }, { 3, 85, 85 }, { 6, 165, 65 } };
    for (const auto& c : cases)
    {
        scene.list.setSelectedIndex(c.index);
        EXPECT_EQ(scene.list.getCells()[static_cast<size_t>(c.index)]->getY(), c.cellY);
        EXPECT_EQ(scene.list.getSavedScroll(), juce::Point<int>(0, c.scrollY));
        // The frame starts 3 px left of and above the cell: the first column is at x = 13, so the
        // frame is at 10.
        EXPECT_EQ(scene.list.getSelectionFrame()->getPosition(), juce::Point<int>(10, c.cellY - 3));
    }
    // Three rows of 80 px below the 5-px top margin: 5 + 3 * 80 = 245. With no items the same sum
    // leaves just the 5 checked below.
    EXPECT_EQ(scene.list.getGrid()->getHeight(), 245);
    // Delivers whatever setSelectedIndex() may have posted. Without this the recorder would be
    // empty simply because no message had been handled yet.
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(scene.recorder.indices.empty());

    ListScene empty(0);
    EXPECT_TRUE(empty.list.getCells().empty());
    EXPECT_EQ(empty.list.getGrid()->getHeight(), 5);
}

// The list is itself a change listener. The message is posted rather than delivered on the spot,
// so it has to be dispatched before the index shows up, and the one recorded entry comes from the
// message, as setting an index reports nothing.
TEST(KitImageList, AChangeMessageItListensToReportsTheSelectedIndex)
{
    ListScene scene(9);
    juce::ChangeBroadcaster broadcaster;
    broadcaster.addChangeListener(&scene.list);
    scene.list.setSelectedIndex(4);
    broadcaster.sendChangeMessage();
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_EQ(scene.recorder.indices, std::vector<int> { 4 });
    broadcaster.removeChangeListener(&scene.list);
}

TEST(KitImageList, SelectByNameMatchesTheBaseNameAndTheLastMatchWins)
{
    FakeHost host;
    TestImageStore store;
    // Indices follow the order of insertion: "heart.png" is 1 and "Heart.png" is 3. The two differ
    // in case alone, so a search that ignores case finds both and must settle on the later one.
    for (const char* name : { "star.png", "heart.png", "moon.png", "Heart.png", "sun.png" })
        store.putPackImage("Thumbnail_Shapes", name, solid(juce::Colours::white));
    ChoiceRecorder recorder;
    GenericImageList list;
    list.setSize(90, 90);
    list.setImageGroup("Thumbnail_Shapes");
    list.callback = &recorder;
    list.popUp = true;
    list.rebuild();

    // Folders with either kind of slash, the extension and the case are all ignored, so "sun.jpg"
    // finds "sun.png" at 4. A name without a match, "comet.png", selects item 0.
    const struct
    {
        const char* name;
        int index;
    } cases[] = {
        { "C:\\a\\HEART.png", 3 }, { "presets/x/heart.png", 3 }, { "moon", 2 }, { "sun.jpg", 4 }, { "comet.png", 0 }
    };
    for (const auto& c : cases)
    {
        // Starts from an index that none of the cases expects, so a call that left the selection
        // alone would fail, including the case where no match leads to 0.
        list.setSelectedIndex(1);
        list.selectByName(c.name);
        EXPECT_EQ(list.getSelectedIndex(), c.index) << c.name;
    }
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(recorder.indices.empty());
}

// Both groups hold a file called "1.png". Pictures looked up by file name alone would make the two
// lists show the same colour, so the group has to be part of what identifies a picture.
TEST(KitImageList, ListsOfDifferentGroupsShowTheirOwnPictureOfTheSameName)
{
    FakeHost host;
    TestImageStore store;
    store.putPackImage("Thumbnail_Red", "1.png", solid(juce::Colour(200, 30, 30)));
    store.putPackImage("Thumbnail_Blue", "1.png", solid(juce::Colour(30, 30, 200)));
    GenericImageList red, blue;
    for (auto* list : { &red, &blue })
    {
        list->setSize(90, 90);
        list->columns = 3;
        list->popUp = true;
    }
    red.setImageGroup("Thumbnail_Red");
    blue.setImageGroup("Thumbnail_Blue");
    red.rebuild();
    blue.rebuild();
    // The cells' pictures come in later through the message loop. Both lists are rebuilt before
    // this wait, so neither has been given time to finish before the other starts.
    ASSERT_TRUE(pumpUntil([&] { return red.allPicturesShown() && blue.allPicturesShown(); }));

    const int quarter = red.getCellSize() / 4;
    EXPECT_TRUE(pixelNear(snapshotOf(*red.getCells()[0]), quarter, quarter, juce::Colour(200, 30, 30)));
    EXPECT_TRUE(pixelNear(snapshotOf(*blue.getCells()[0]), quarter, quarter, juce::Colour(30, 30, 200)));
}

TEST(KitImageList, ThumbnailsArriveFromTheWorkerAndTheMainButtonAtOnce)
{
    ListScene scene(9);
    scene.list.setSelectedIndex(4);
    // Checked without pumping first: the main button has its picture as soon as the index is set,
    // while the cells' thumbnails need the wait that follows.
    EXPECT_TRUE(scene.list.getMainButton()->getNormalImage().isValid());
    ASSERT_TRUE(pumpUntil([&] { return scene.list.allPicturesShown(); }));
    // Item 8 was made with hue 8 / 10 = 0.8, so the last cell must show its own picture and not a
    // neighbour's.
    EXPECT_EQ(scene.list.getCells()[8]->getNormalImage().getPixelAt(20, 20),
              juce::Colour::fromHSV(0.8f, 0.8f, 0.9f, 1.0f));
}

// An index of -1 is kept as it is, not clamped to 0, and survives a rebuild. A click on a cell
// then ends that state: the frame appears, the button takes the item's picture, and the choice is
// reported as usual.
TEST(KitImageList, ANegativeIndexShowsNoItemUntilTheUserChoosesOne)
{
    WindowScene scene;
    GenericImageList& list = scene.list;
    list.setSelectedIndex(-1);
    EXPECT_EQ(list.getSelectedIndex(), -1);
    EXPECT_FALSE(list.getMainButton()->getNormalImage().isValid()) << "the button shows no picture";
    EXPECT_FALSE(list.getSelectionFrame()->isVisible()) << "no cell is framed";
    list.rebuild();
    EXPECT_FALSE(list.getSelectionFrame()->isVisible()) << "a rebuild keeps showing none";

    scene.openPanel();
    scene.mouse.click(*list.getCells()[4], { 20, 20 });
    ASSERT_TRUE(pumpUntil([&] { return !scene.recorder.indices.empty(); }));
    EXPECT_EQ(scene.recorder.indices, std::vector<int> { 4 });
    EXPECT_TRUE(list.getSelectionFrame()->isVisible());
    EXPECT_EQ(list.getSelectionFrame()->getPosition(), list.getCells()[4]->getPosition() - juce::Point<int>(3, 3));
    EXPECT_EQ(list.getMainButton()->getNormalImage().getPixelAt(20, 20),
              juce::Colour::fromHSV(0.4f, 0.8f, 0.9f, 1.0f));
    ASSERT_TRUE(pumpUntil([&] { return scene.closed(); }));
}

TEST(KitImageList, TheMainButtonSlidesThePanelInOverTheColumn)
{
    WindowScene scene;
    auto* panel = scene.list.getPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(panel->getParentComponent(), nullptr);
    scene.openPanel();
    EXPECT_TRUE(scene.list.isOpen());
    EXPECT_TRUE(panel->isCurrentlyModal(false));
    // The panel is 306 px wide, 50 more than the column, so its right part runs past the window's
    // edge. It starts 33 px down and has the full window height, so its bottom also lies below the
    // window.
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(FakeHost::mainWidth - 256, 33, 306, FakeHost::mainHeight));
    // The scroller keeps 35 px free above it and 71 px below it within the panel, and its 254 px
    // are the column less the 2 px at the left. That is the grid width the cell sizes are worked
    // out for.
    EXPECT_EQ(scene.list.getScroller()->getBounds(), juce::Rectangle<int>(2, 35, 254, FakeHost::mainHeight - 71 - 35));
    EXPECT_EQ(scene.list.getMainButton()->getName(), "ImageButtonOpened");
    EXPECT_NE(sx::findDescendantByName(*panel, "ImageListCancel"), nullptr);
}

TEST(KitImageList, AFullWindowPanelCoversTheMainComponentAtOnceWithoutModalState)
{
    WindowScene scene(Presentation::fullWindow);
    // The "Close" button takes half its picture's size in this mode.
    scene.store.putUIImage("butn_iphone-dialog", solid(juce::Colours::grey));
    // The constructor has already built the panel without this button picture. The panel pointer
    // is fetched after the rebuild, so that it refers to the panel now in use.
    scene.list.releaseCells();
    scene.list.rebuild();
    auto* panel = scene.list.getPanel();
    ASSERT_NE(panel, nullptr);
    // atRest() does not fit here, since it expects the panel at the column's left edge. This one
    // waits for bounds that start at the parent's origin, and returns a bool so that the test can
    // assert on it both times it opens the panel.
    const auto openIt = [&]
    {
        scene.mouse.click(*scene.list.getMainButton(), { 30, 30 });
        return pumpUntil([&] { return !scene.list.isSliding() && sx::boundsExpression(*panel).startsWith("0, 0"); });
    };
    ASSERT_TRUE(openIt());
    EXPECT_TRUE(scene.list.isOpen());
    EXPECT_EQ(panel->getParentComponent(), &scene.host.mainComponent);
    EXPECT_EQ(panel->getBounds(), scene.host.mainComponent.getLocalBounds());
    EXPECT_FALSE(panel->isCurrentlyModal(false));
    EXPECT_EQ(scene.list.getScroller()->getBounds(),
              juce::Rectangle<int>(2, 35, FakeHost::mainWidth - 2, FakeHost::mainHeight - 71 - 35));
    EXPECT_EQ(scene.list.getAutoCloseCheckbox(), nullptr);
    auto* cancel = sx::findDescendantByName(*panel, "ImageListCancel");
    ASSERT_NE(cancel, nullptr);
    // The x position is checked through the centre, and withX(0) takes it out of the next
    // comparison. The 40 x 40 picture gives a 20 x 20 button, placed 48 px above the window's
    // bottom.
    EXPECT_EQ(cancel->getBounds().getCentreX(), FakeHost::mainWidth / 2);
    EXPECT_EQ(cancel->getBounds().withX(0), juce::Rectangle<int>(0, FakeHost::mainHeight - 48, 20, 20));

    // Clicks the button's centre because it is just 20 px wide here; the point (40, 15) used for
    // the sliding panel would miss it.
    scene.mouse.click(*cancel, cancel->getLocalBounds().getCentre());
    ASSERT_TRUE(pumpUntil([&] { return scene.closed(); }));
    EXPECT_FALSE(scene.list.isOpen());

    ASSERT_TRUE(openIt());
    scene.mouse.click(*scene.list.getCells()[4], { 20, 20 });
    ASSERT_TRUE(pumpUntil([&] { return !scene.recorder.indices.empty() && scene.closed(); }));
    EXPECT_EQ(scene.recorder.indices, std::vector<int> { 4 });
}

// The order matters to the callback: straight after the click the list already counts as closed
// but has reported nothing. The report comes later through the message loop, exactly once, and the
// panel ends up without a parent and no longer modal.
TEST(KitImageList, WithAutoCloseAChoiceClosesThePanelAndIsReportedAfterwards)
{
    WindowScene scene;
    scene.openPanel();
    scene.mouse.click(*scene.list.getCells()[4], { 20, 20 });
    EXPECT_TRUE(scene.recorder.indices.empty());
    EXPECT_FALSE(scene.list.isOpen());
    ASSERT_TRUE(pumpUntil([&] { return !scene.recorder.indices.empty(); }));
    EXPECT_EQ(scene.recorder.indices, std::vector<int> { 4 });
    ASSERT_TRUE(pumpUntil([&] { return scene.closed(); }));
    EXPECT_FALSE(scene.list.getPanel()->isCurrentlyModal(false));
    pumpFor(200); // a second report would have come by now
    EXPECT_EQ(scene.recorder.indices.size(), 1u);
    EXPECT_EQ(scene.list.getMainButton()->getName(), "ImageButtonClosed");
}

TEST(KitImageList, WithoutAutoCloseAChoiceIsReportedAtOnceAndThePanelStays)
{
    WindowScene scene;
    // Set before the panel opens. The closing choice then depends on this value, as the scene is
    // otherwise the same as in the test above.
    scene.host.getSettings().setValue("shouldCloseImageList", false);
    scene.openPanel();
    scene.mouse.click(*scene.list.getCells()[2], { 20, 20 });
    ASSERT_TRUE(pumpUntil([&] { return !scene.recorder.indices.empty(); }));
    EXPECT_EQ(scene.recorder.indices, std::vector<int> { 2 });
    // The list is still open while the callback runs, so a callback that looks at isOpen() sees a
    // different state here than in a list that closes before reporting.
    EXPECT_EQ(scene.recorder.openAtReport, std::vector<bool> { true });
    pumpFor(400); // a closing slide would have begun by now
    EXPECT_TRUE(scene.atRest());
    EXPECT_TRUE(scene.list.isOpen());
}

TEST(KitImageList, EscapeCloseAndAnOutsideClickCloseWithoutAReport)
{
    WindowScene scene;
    // All three run on one scene, so each pass also shows that the list can be opened again after
    // the previous way of closing.
    const std::function<void()> closers[] = {
        [&] { pressKey(*scene.list.getPanel(), juce::KeyPress(juce::KeyPress::escapeKey)); },
        [&] {
            scene.mouse.click(*sx::findDescendantByName(*scene.list.getPanel(), "ImageListCancel"), { 40, 15 });
        },
        [&] {
            scene.mouse.click(scene.host.mainComponent, { 300, 300 });
        },
    };
    for (const auto& closeIt : closers)
    {
        scene.openPanel();
        closeIt();
        // Waits for the modal state to end as well as for the panel to leave, because openPanel()
        // on the next pass needs its click to reach the main button.
        ASSERT_TRUE(pumpUntil([&] { return scene.closed() && !scene.list.getPanel()->isCurrentlyModal(false); }));
        EXPECT_FALSE(scene.list.isOpen());
    }
    pumpFor(400); // a report would have come by now
    EXPECT_TRUE(scene.recorder.indices.empty());
}

TEST(KitImageList, AClickOnTheMainButtonDuringTheSlideDoesNothing)
{
    WindowScene scene;
    // The slide's clock stands still between the clicks, however slow the machine.
    sx::ScopedSteppedClock clock(1000);
    scene.mouse.click(*scene.list.getMainButton(), { 30, 30 });
    scene.mouse.click(*scene.list.getMainButton(), { 30, 30 });
    // The predicate does two jobs: every poll moves the clock on by 20 and then looks at the
    // panel. Without the advance the slide would stand still and the wait would fail.
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            clock.advance(20);
            return scene.atRest();
        }));
    // The clock no longer advances here, so a slide begun by the second click could not finish
    // unnoticed. It would still be in progress when atRest() looks.
    pumpFor(400); // a slide the second click started would have begun by now
    EXPECT_TRUE(scene.atRest());
    EXPECT_TRUE(scene.list.isOpen());
}

TEST(KitImageList, LazyCellsExistOnlyWhileThePanelIsOpen)
{
    WindowScene scene;
    // The constructor built the cells eagerly, so they have to be released before the rebuild can
    // show that a lazy list creates neither cells nor panel until it is opened.
    scene.list.lazyCells = true;
    scene.list.releaseCells();
    scene.list.rebuild();
    EXPECT_TRUE(scene.list.getCells().empty());
    EXPECT_EQ(scene.list.getPanel(), nullptr);
    scene.openPanel();
    EXPECT_EQ(scene.list.getCells().size(), 9u);
    pressKey(*scene.list.getPanel(), juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(pumpUntil([&] { return scene.list.getPanel() == nullptr; }));
    EXPECT_TRUE(scene.list.getCells().empty());
}

TEST(KitImageList, TheAutoCloseBoxShowsTheSettingAndSavesItsStateAtOnce)
{
    WindowScene scene;
    scene.openPanel();
    auto* box = scene.list.getAutoCloseCheckbox();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isChecked());
    EXPECT_TRUE(box->getButton().getTooltip().contains("closes the panel after each choice"));

    // triggerClick() posts the click instead of performing it, so the box changes state during the
    // dispatch that follows.
    box->getButton().triggerClick();
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_FALSE(box->isChecked());
    // Reads the settings file back from disk rather than asking the settings object, which would
    // know the new value even if nothing had been written.
    const auto saved = juce::parseXML(scene.host.getSettings().getFile());
    ASSERT_NE(saved, nullptr);
    const auto* entry = saved->getChildByAttribute("name", "shouldCloseImageList");
    ASSERT_NE(entry, nullptr);
    // The default is true, so an entry without a "val" attribute fails the test instead of passing
    // as false.
    EXPECT_FALSE(entry->getBoolAttribute("val", true));

    scene.mouse.click(*scene.list.getCells()[1], { 20, 20 });
    ASSERT_TRUE(pumpUntil([&] { return !scene.recorder.indices.empty(); }));
    EXPECT_TRUE(scene.list.isOpen());
}

// Runs with eager and lazy cells because they differ at both ends: a lazy list has to make its
// cells for the box, and gives them up some time after the box has gone. Neither kind has a
// sliding panel.
TEST(KitImageList, ACallOutListShowsItsGridInABoxAtTheMainButton)
{
    for (const bool lazy : { false, true })
    {
        WindowScene scene(Presentation::callOut);
        scene.list.lazyCells = lazy;
        scene.list.rebuild();
        EXPECT_EQ(scene.list.getPanel(), nullptr);
        scene.mouse.click(*scene.list.getMainButton(), { 30, 30 });
        auto* box = scene.list.getCallOutBox();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->getParentComponent(), &scene.host.mainComponent);
        EXPECT_TRUE(box->isCurrentlyModal(false));
        EXPECT_TRUE(scene.list.isOpen());

        // The grid sits below the framed content's title bar, and the box
        // points at the button from above or below it.
        auto* content = scene.list.getScroller()->getParentComponent();
        ASSERT_NE(content, nullptr);
        EXPECT_EQ(content->getParentComponent(), box);
        EXPECT_EQ(content->getLocalBounds(), juce::Rectangle<int>(256, 320));
        // The scroller starts under the 27-px title bar and ends at 27 + 279 = 306, which leaves
        // 14 of the content's 320 px below it.
        EXPECT_EQ(scene.list.getScroller()->getBounds(), juce::Rectangle<int>(0, 27, 256, 279));
        EXPECT_EQ(scene.list.getCells().size(), 9u);
        // The button and the content have different parents, so both areas are converted to the
        // main component's coordinates before they are compared.
        const auto button = scene.host.mainComponent.getLocalArea(scene.list.getMainButton(),
                                                                  scene.list.getMainButton()->getLocalBounds());
        const auto shown = scene.host.mainComponent.getLocalArea(content, content->getLocalBounds());
        EXPECT_TRUE(shown.getY() >= button.getBottom() || shown.getBottom() <= button.getY()) << shown.toString();
        EXPECT_EQ(sx::findDescendantByName(*content, "ImageListCancel"), nullptr);
        EXPECT_EQ(scene.list.getAutoCloseCheckbox(), nullptr);

        // A choice is reported at once (auto-close does not apply) and takes
        // the box away.
        scene.mouse.click(*scene.list.getCells()[5], { 20, 20 });
        // No messages are pumped between the click and these checks: the box is hidden and stops
        // being modal within the click itself, and just the report has to be waited for.
        EXPECT_FALSE(scene.list.isOpen());
        EXPECT_FALSE(box->isVisible());
        EXPECT_FALSE(box->isCurrentlyModal(false));
        ASSERT_TRUE(pumpUntil([&] { return !scene.recorder.indices.empty(); }));
        EXPECT_EQ(scene.recorder.indices, std::vector<int> { 5 });
        EXPECT_EQ(scene.list.getSelectedIndex(), 5);
        if (lazy)
            ASSERT_TRUE(pumpUntil([&] { return scene.list.getCells().empty(); }));
        else
            EXPECT_EQ(scene.list.getCells().size(), 9u);
    }
}

TEST(KitImageList, ACallOutListClosesWithoutAReportOnEscapeAnOutsideClickOrDismiss)
{
    WindowScene scene(Presentation::callOut);
    const std::function<void()> closers[] = {
        [&] { pressKey(*scene.list.getCallOutBox(), juce::KeyPress(juce::KeyPress::escapeKey)); },
        [&] {
            scene.mouse.click(scene.host.mainComponent, { 700, 700 });
        },
        [&] { scene.list.dismiss(); },
    };
    for (const auto& closeIt : closers)
    {
        scene.mouse.click(*scene.list.getMainButton(), { 30, 30 });
        ASSERT_TRUE(scene.list.isOpen());
        // Fetched anew on each pass, after the click that opens the list, since the box belongs to
        // that opening.
        auto* box = scene.list.getCallOutBox();
        closeIt();
        ASSERT_TRUE(pumpUntil([&] { return !box->isVisible() && !box->isCurrentlyModal(false); }));
        EXPECT_FALSE(scene.list.isOpen());
    }
    pumpFor(100); // a report would have come by now
    EXPECT_TRUE(scene.recorder.indices.empty());
}

namespace
{
    // Stores the sender of each notification, so a test can check that it was the "Close" button
    // itself and count how often it was called.
    struct CancelRecorder : public SxControlChangedCallback
    {
        void controlChanged(juce::Component* sender) override { senders.push_back(sender); }
        std::vector<juce::Component*> senders;
    };
} // namespace

TEST(KitImageList, AFramedListDrawsItsFrameAroundTheGridAndHandsCloseToTheCancelCallback)
{
    FakeHost host;
    TestImageStore store;
    for (int i = 0; i < 5; ++i)
        store.putPackImage("Thumbnail_Framed", juce::String(i + 1) + ".png", solid(juce::Colours::white));
    store.putUIImage("ui_inset-rpanel-bottom", solid(juce::Colour(10, 200, 10)));
    ChoiceRecorder recorder;
    CancelRecorder cancels;
    GenericImageList list;
    list.setSize(256, 400);
    list.setImageGroup("Thumbnail_Framed");
    list.columns = 3;
    // popUp stays false, so the list shows its grid inside itself: it has no main button and no
    // panel, and the title, the scroller, "Close" and the auto-close box are its own children.
    list.framed = true;
    list.title = "Borders";
    list.callback = &recorder;
    list.cancelCallback = &cancels;
    list.rebuild();
    TestWindow window(list);

    EXPECT_EQ(list.getMainButton(), nullptr);
    EXPECT_EQ(list.getPanel(), nullptr);
    ASSERT_NE(list.getScroller(), nullptr);
    EXPECT_EQ(list.getScroller()->getParentComponent(), &list);
    // The frame takes 30 px at the top and 73 at the bottom, leaving 400 - 73 - 30 = 297 px. The
    // width is again 254, so the cells come out as in the sliding panel.
    EXPECT_EQ(list.getScroller()->getBounds(), juce::Rectangle<int>(0, 30, 254, 400 - 73 - 30));
    EXPECT_EQ(list.getCellSize(), 67);
    EXPECT_EQ(list.getSpacing(), 13);
    auto* title = dynamic_cast<juce::Label*>(sx::findDescendantByName(list, "presetEffectTitleLabel"));
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getText(), "Borders");
    auto* cancel = sx::findDescendantByName(list, "ImageListCancel");
    ASSERT_NE(cancel, nullptr);
    EXPECT_EQ(cancel->getParentComponent(), &list);
    ASSERT_NE(list.getAutoCloseCheckbox(), nullptr);
    EXPECT_EQ(list.getAutoCloseCheckbox()->getParentComponent(), &list);

    // The body's dark fill shows between the first two cells, past the first
    // cell's shadow; the bottom inset below the two rows of cells, 98 px above
    // the list's bottom.
    ASSERT_TRUE(pumpUntil([&] { return list.allPicturesShown(); }));
    const auto picture = snapshotOf(list);
    // The first cell ends at 13 + 67 = 80 and its shadow at 88; the second cell starts at 93. So x
    // = 90 falls in the narrow strip between them. The y of 30 + 40 is the scroller's top plus a
    // point inside the first row.
    const int gapX = 13 + 67 + 8 + 2;
    EXPECT_TRUE(pixelNear(picture, gapX, 30 + 40, juce::Colour(32, 32, 32)));
    // The inset starts at y = 400 - 98 = 302, and the probes lie 10 px to either side of that
    // edge. Both are inside the scroller, which ends at 327, and below the cells, whose grid ends
    // at 30 + 165 = 195, so the frame has to show through the scroller.
    EXPECT_TRUE(pixelNear(picture, 128, 400 - 98 + 10, juce::Colour(10, 200, 10)));
    EXPECT_TRUE(pixelNear(picture, 128, 400 - 98 - 10, juce::Colour(32, 32, 32)));

    MouseDriver mouse;
    mouse.click(*cancel, cancel->getLocalBounds().getCentre());
    EXPECT_EQ(cancels.senders, std::vector<juce::Component*> { cancel });
    mouse.click(*list.getCells()[2], { 20, 20 });
    EXPECT_TRUE(recorder.indices.empty());
    ASSERT_TRUE(pumpUntil([&] { return !recorder.indices.empty(); }));
    pumpFor(100); // a second report would have come by now
    EXPECT_EQ(recorder.indices, std::vector<int> { 2 });
    // Still the one entry from the click on "Close": choosing a cell goes to the list's own
    // callback and leaves the cancel callback alone.
    EXPECT_EQ(cancels.senders.size(), 1u);
}
