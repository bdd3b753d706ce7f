#include "FakeHost.h"
#include "GenericImageList.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "SxCheckbox.h"
#include "SxComponentTree.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    constexpr int columnWidth = 256;

    juce::Image solid(juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, 40, 40, true);
        image.clear(image.getBounds(), colour);
        return image;
    }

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

    // A pop-up list over a 256-px effect column of the fake host, filled from
    // a test group of `items` solid pictures.
    struct ListScene
    {
        explicit ListScene(int items, int columns = 3, const juce::String& group = "Thumbnail_Test")
        {
            host.effectColumn.setBounds(FakeHost::mainWidth - columnWidth, 0, columnWidth, FakeHost::mainHeight);
            for (int i = 0; i < items; ++i)
                store.putPackImage(group, juce::String(i + 1) + ".png",
                                   solid(juce::Colour::fromHSV(static_cast<float>(i) / 10.0f, 0.8f, 0.9f, 1.0f)));
            host.effectColumn.addAndMakeVisible(list);
            list.setBounds(20, 60, 90, 90);
            list.setImageGroup(group);
            list.columns = columns;
            list.popUp = true;
            list.title = "Puzzle Style";
            list.callback = &recorder;
            list.rebuild();
        }
        ~ListScene() { host.effectColumn.removeChildComponent(&list); }

        FakeHost host;
        TestImageStore store;
        ChoiceRecorder recorder;
        GenericImageList list;
    };

    // The scene on a window, with the mouse.
    struct WindowScene : public ListScene
    {
        WindowScene() : ListScene(9) {}

        void openPanel()
        {
            mouse.click(*list.getMainButton(), { 30, 30 });
            ASSERT_TRUE(pumpUntil([this] { return atRest(); }));
        }
        bool atRest() const
        {
            auto* panel = list.getPanel();
            return panel != nullptr && !list.isSliding() && panel->getX() == FakeHost::mainWidth - columnWidth &&
                   sx::boundsExpression(*panel).startsWith("parent.width - 256");
        }
        bool closed() const
        {
            return list.getPanel() != nullptr && !list.isSliding() && list.getPanel()->getParentComponent() == nullptr;
        }

        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };
} // namespace

TEST(KitImageList, CellSizeAndSpacingComeFromTheColumn)
{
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
        EXPECT_EQ(cells[1]->getBounds(), juce::Rectangle<int>(2 * c.spacing + c.cellSize, 5, c.cellSize, c.cellSize));
    }
}

TEST(KitImageList, TheSavedScrollFollowsTheSelectedRowAndNothingIsReported)
{
    ListScene scene(9);
    const struct
    {
        int index, cellY, scrollY;
    } cases[] = { { 0, 5, 0 }, { 3, 85, 85 }, { 6, 165, 65 } };
    for (const auto& c : cases)
    {
        scene.list.setSelectedIndex(c.index);
        EXPECT_EQ(scene.list.getCells()[static_cast<size_t>(c.index)]->getY(), c.cellY);
        EXPECT_EQ(scene.list.getSavedScroll(), juce::Point<int>(0, c.scrollY));
        EXPECT_EQ(scene.list.getSelectionFrame()->getPosition(), juce::Point<int>(10, c.cellY - 3));
    }
    EXPECT_EQ(scene.list.getGrid()->getHeight(), 245);
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(scene.recorder.indices.empty());

    ListScene empty(0);
    EXPECT_TRUE(empty.list.getCells().empty());
    EXPECT_EQ(empty.list.getGrid()->getHeight(), 5);
}

TEST(KitImageList, SelectByNameMatchesTheBaseNameAndTheLastMatchWins)
{
    FakeHost host;
    TestImageStore store;
    for (const char* name : { "star.png", "heart.png", "moon.png", "Heart.png", "sun.png" })
        store.putPackImage("Thumbnail_Shapes", name, solid(juce::Colours::white));
    ChoiceRecorder recorder;
    GenericImageList list;
    list.setSize(90, 90);
    list.setImageGroup("Thumbnail_Shapes");
    list.callback = &recorder;
    list.popUp = true;
    list.rebuild();

    const struct
    {
        const char* name;
        int index;
    } cases[] = {
        { "C:\\a\\HEART.png", 3 }, { "presets/x/heart.png", 3 }, { "moon", 2 }, { "sun.jpg", 4 }, { "comet.png", 0 }
    };
    for (const auto& c : cases)
    {
        list.setSelectedIndex(1);
        list.selectByName(c.name);
        EXPECT_EQ(list.getSelectedIndex(), c.index) << c.name;
    }
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(recorder.indices.empty());
}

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
    ASSERT_TRUE(pumpUntil([&] { return red.allPicturesShown() && blue.allPicturesShown(); }));

    const int quarter = red.getCellSize() / 4;
    EXPECT_TRUE(pixelNear(snapshotOf(*red.getCells()[0]), quarter, quarter, juce::Colour(200, 30, 30)));
    EXPECT_TRUE(pixelNear(snapshotOf(*blue.getCells()[0]), quarter, quarter, juce::Colour(30, 30, 200)));
}

TEST(KitImageList, ThumbnailsArriveFromTheWorkerAndTheMainButtonAtOnce)
{
    ListScene scene(9);
    scene.list.setSelectedIndex(4);
    EXPECT_TRUE(scene.list.getMainButton()->getNormalImage().isValid());
    ASSERT_TRUE(pumpUntil([&] { return scene.list.allPicturesShown(); }));
    EXPECT_EQ(scene.list.getCells()[8]->getNormalImage().getPixelAt(20, 20),
              juce::Colour::fromHSV(0.8f, 0.8f, 0.9f, 1.0f));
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
    EXPECT_EQ(panel->getBounds(), juce::Rectangle<int>(FakeHost::mainWidth - 256, 33, 306, FakeHost::mainHeight));
    EXPECT_EQ(scene.list.getScroller()->getBounds(), juce::Rectangle<int>(2, 35, 254, FakeHost::mainHeight - 71 - 35));
    EXPECT_EQ(scene.list.getMainButton()->getName(), "ImageButtonOpened");
    EXPECT_NE(sx::findDescendantByName(*panel, "ImageListCancel"), nullptr);
}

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
    pumpFor(200);
    EXPECT_EQ(scene.recorder.indices.size(), 1u);
    EXPECT_EQ(scene.list.getMainButton()->getName(), "ImageButtonClosed");
}

TEST(KitImageList, WithoutAutoCloseAChoiceIsReportedAtOnceAndThePanelStays)
{
    WindowScene scene;
    scene.host.getSettings().setValue("shouldCloseImageList", false);
    scene.openPanel();
    scene.mouse.click(*scene.list.getCells()[2], { 20, 20 });
    ASSERT_TRUE(pumpUntil([&] { return !scene.recorder.indices.empty(); }));
    EXPECT_EQ(scene.recorder.indices, std::vector<int> { 2 });
    EXPECT_EQ(scene.recorder.openAtReport, std::vector<bool> { true });
    pumpFor(400);
    EXPECT_TRUE(scene.atRest());
    EXPECT_TRUE(scene.list.isOpen());
}

TEST(KitImageList, EscapeCloseAndAnOutsideClickCloseWithoutAReport)
{
    WindowScene scene;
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
        ASSERT_TRUE(pumpUntil([&] { return scene.closed() && !scene.list.getPanel()->isCurrentlyModal(false); }));
        EXPECT_FALSE(scene.list.isOpen());
    }
    pumpFor(400);
    EXPECT_TRUE(scene.recorder.indices.empty());
}

TEST(KitImageList, AClickOnTheMainButtonDuringTheSlideDoesNothing)
{
    WindowScene scene;
    scene.mouse.click(*scene.list.getMainButton(), { 30, 30 });
    scene.mouse.click(*scene.list.getMainButton(), { 30, 30 });
    ASSERT_TRUE(pumpUntil([&] { return scene.atRest(); }));
    pumpFor(400);
    EXPECT_TRUE(scene.atRest());
    EXPECT_TRUE(scene.list.isOpen());
}

TEST(KitImageList, LazyCellsExistOnlyWhileThePanelIsOpen)
{
    WindowScene scene;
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

    box->getButton().triggerClick();
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_FALSE(box->isChecked());
    const auto saved = juce::parseXML(scene.host.getSettings().getFile());
    ASSERT_NE(saved, nullptr);
    const auto* entry = saved->getChildByAttribute("name", "shouldCloseImageList");
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->getBoolAttribute("val", true));

    scene.mouse.click(*scene.list.getCells()[1], { 20, 20 });
    ASSERT_TRUE(pumpUntil([&] { return !scene.recorder.indices.empty(); }));
    EXPECT_TRUE(scene.list.isOpen());
}
