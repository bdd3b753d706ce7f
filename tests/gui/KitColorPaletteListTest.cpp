/*
 * Exercises SxColorPaletteList, a modal list that slides into the effect column and shows the
 * saved palettes as a grid of preview cells with delete badges. PaletteScene saves palettes of one
 * solid colour each, opens the list and records what it hands to its callback. The list deletes
 * itself after closing, so the scene watches it through a SafePointer and the tests pump until it
 * is gone. LockedFolder makes a deletion fail for real.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxColorPaletteList.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxPaletteFiles.h"
#include "SxScroller.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace testing_support;

namespace
{
    constexpr int columnWidth = 256;

    // Both lists grow together, so entry i of one belongs to entry i of the other.
    struct ChoiceRecorder : public SxColorPaletteListCallback
    {
        void paletteChosen(juce::String name, juce::Array<PackedColor> colors) override
        {
            names.add(name);
            lists.push_back(colors);
        }
        juce::StringArray names;
        std::vector<juce::Array<PackedColor>> lists;
    };

    const juce::Colour solids[] = {
        juce::Colour(200, 30, 30),  juce::Colour(30, 160, 40),  juce::Colour(20, 40, 210),
        juce::Colour(220, 200, 20), juce::Colour(120, 20, 160), juce::Colour(20, 180, 180)
    };

    PackedColor packed(juce::Colour c)
    {
        return packColor(255, c.getRed(), c.getGreen(), c.getBlue());
    }

    // A 256-px effect column of `height` on a window, holding palettes "P0",
    // "P1", ... each of one solid colour.
    struct PaletteScene
    {
        explicit PaletteScene(int palettes, int height = FakeHost::mainHeight)
        {
            // The column stands at the right edge of the main component. A smaller height makes
            // the grid taller than its view, which the scroll test needs.
            host.effectColumn.setBounds(FakeHost::mainWidth - columnWidth, 0, columnWidth, height);
            // The colours repeat after six palettes, so up to that number each cell can be told
            // apart by its colour.
            for (int i = 0; i < palettes; ++i)
                EXPECT_TRUE(files.save("P" + juce::String(i), { packed(solids[i % 6]) }));
        }
        ~PaletteScene()
        {
            // A test that leaves the list open has to have it deleted here, while the host and the
            // recorder still exist. A list that closed has already deleted itself and reads as
            // null.
            if (auto* open = list.getComponent())
                delete open;
        }

        void openList()
        {
            list = new SxColorPaletteList();
            list->show(&recorder);
            ASSERT_TRUE(pumpUntil([this] { return list->getX() == 0 && !list->isSliding(); }));
        }
        bool gone() const { return list.getComponent() == nullptr; }
        SxImageButton& cell(int i) const { return *list->getPaletteButtons()[static_cast<size_t>(i)]; }

        // The host comes before the files, which are looked up through ofHost() during
        // construction.
        FakeHost host;
        SxPaletteFiles files = SxPaletteFiles::ofHost();
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
        ChoiceRecorder recorder;
        juce::Component::SafePointer<SxColorPaletteList> list;
    };

    // Makes a folder's entries undeletable while it lives (an immutable folder
    // for root, a read-only one otherwise); holds() tells whether that worked.
    class LockedFolder
    {
    public:
        explicit LockedFolder(const juce::File& folder) : path(folder.getFullPathName().toStdString())
        {
            // Deleting an entry needs write permission on its folder, not on the file. Root is not
            // bound by permission bits, so it needs the immutable flag instead.
            if (geteuid() != 0)
            {
                locked = chmod(path.c_str(), 0555) == 0;
                return;
            }
            locked = setImmutable(true);
        }
        ~LockedFolder()
        {
            // Unlocks only what was locked; a folder left locked could not be cleaned up
            // afterwards.
            if (!locked)
                return;
            if (geteuid() != 0)
                chmod(path.c_str(), 0755);
            else
                setImmutable(false);
        }
        bool holds() const { return locked; }

    private:
        bool setImmutable(bool on) const
        {
            const int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY);
            if (fd < 0)
                return false;
            int flags = 0;
            // The present flags are read first so that just the one bit changes. If reading fails,
            // as on a file system without such flags, nothing is written and the result is false.
            bool done = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
            flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
            done = done && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
            close(fd);
            return done;
        }

        std::string path;
        bool locked = false;
    };
} // namespace

TEST(KitColorPaletteList, ThreePalettesSlideInAsATwoColumnGrid)
{
    PaletteScene scene(3);
    scene.openList();
    auto& list = *scene.list;
    EXPECT_EQ(list.getParentComponent(), &scene.host.effectColumn);
    EXPECT_TRUE(list.isCurrentlyModal(false));
    EXPECT_EQ(list.getCellSize(), 105);
    ASSERT_EQ(list.getPaletteButtons().size(), 3u);
    // Columns are 131 - 13 = 118 px apart, a 105 px cell plus 13, and rows are 143 - 10 = 133 px
    // apart. Three palettes take two rows: 10 + 2 * 133 = 276, the grid's height.
    const juce::Point<int> places[] = { { 13, 10 }, { 131, 10 }, { 13, 143 } };
    auto* grid = list.getGrid();
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getHeight(), 276);
    const auto picture = snapshotOf(*grid);
    for (int i = 0; i < 3; ++i)
    {
        EXPECT_EQ(scene.cell(i).getPosition(), places[i]) << i;
        // The cell's middle shows its palette's colour (a JPEG: a few levels off).
        EXPECT_TRUE(pixelNear(picture, places[i].x + 60, places[i].y + 60, solids[i], 6)) << i;
        EXPECT_EQ(list.getDeleteBadges()[static_cast<size_t>(i)]->getBounds(), juce::Rectangle<int>(0, 0, 23, 23));
    }
    EXPECT_NE(sx::findDescendantByName(list, "closeButton"), nullptr);
}

TEST(KitColorPaletteList, ACellChoosesOncePaletteAndTheListGoes)
{
    PaletteScene scene(3);
    scene.openList();
    scene.mouse.click(scene.cell(1), { 60, 60 });
    ASSERT_EQ(scene.recorder.names.size(), 1);
    EXPECT_EQ(scene.recorder.names[0], "P1");
    EXPECT_EQ(scene.recorder.lists[0], juce::Array<PackedColor>({ packed(solids[1]) }));
    // The list stops being modal at once, though it lives on until it has closed. The count is
    // checked again after that, as closing must not report a second choice.
    EXPECT_FALSE(scene.list->isCurrentlyModal(false));
    ASSERT_TRUE(pumpUntil([&] { return scene.gone(); }));
    EXPECT_EQ(scene.recorder.names.size(), 1);
}

TEST(KitColorPaletteList, CloseAndAnOutsideClickTellNobody)
{
    PaletteScene scene(3);
    const std::function<void()> closers[] = {
        [&] {
            scene.mouse.click(*sx::findDescendantByName(*scene.list, "closeButton"), { 50, 11 });
        },
        [&] {
            scene.mouse.click(scene.host.mainComponent, { 300, 300 });
        },
    };
    for (const auto& closeIt : closers)
    {
        // The pointer difference is the index, 0 or 1, and names the failing way of closing.
        SCOPED_TRACE(&closeIt - closers);
        // The second round opens a new list in the same scene, after the first has been deleted.
        scene.openList();
        closeIt();
        ASSERT_TRUE(pumpUntil([&] { return scene.list->isClosing(); }));
        EXPECT_FALSE(scene.list->isCurrentlyModal(false));
        ASSERT_TRUE(pumpUntil([&] { return scene.gone(); }));
    }
    EXPECT_TRUE(scene.recorder.names.isEmpty());
}

TEST(KitColorPaletteList, ABadgeDeletesItsOwnPairEvenAfterTheFolderChanged)
{
    PaletteScene scene(3);
    scene.openList();
    // A palette sorting first arrives after the grid was built.
    ASSERT_TRUE(scene.files.save("A new one", { packed(solids[4]) }));
    // Badge 1 was built for "P1". The folder now reads "A new one", P0, P1, P2, so looking up
    // index 1 again would delete P0 instead.
    scene.mouse.click(*scene.list->getDeleteBadges()[1], { 11, 11 });
    // A badge lies on top of its cell, and pressing it must neither choose the palette nor close
    // the list.
    EXPECT_TRUE(scene.recorder.names.isEmpty());
    EXPECT_TRUE(scene.list->isCurrentlyModal(false));

    juce::StringArray left;
    for (const auto& palette : scene.files.list())
        left.add(palette.name);
    EXPECT_EQ(left.joinIntoString(","), "A new one,P0,P2");
    EXPECT_FALSE(SxPaletteFiles::previewOf(scene.files.fileFor("P1")).exists());
    // The grid is rebuilt later, not within the click. It then shows the newcomer as well, so the
    // number of cells is three again.
    ASSERT_TRUE(pumpUntil([&] { return scene.list->getPalettes()[0].name == "A new one"; }));
    EXPECT_EQ(scene.list->getPaletteButtons().size(), 3u);
}

TEST(KitColorPaletteList, TheGridIsBuiltAgainAtTheSameScroll)
{
    PaletteScene scene(6, 400);
    scene.openList();
    auto* scroller = scene.list->getScroller();
    // Makes sure that 40 is a reachable scroll position; otherwise it would be cut down and the
    // test would prove nothing.
    ASSERT_GT(scene.list->getGrid()->getHeight(), scroller->getHeight() + 40);
    scroller->setViewPosition(0, 40);
    // Going from six palettes to five still takes three rows, so the grid gets no shorter and the
    // old position stays valid.
    scene.mouse.click(*scene.list->getDeleteBadges()[5], { 11, 11 });
    ASSERT_TRUE(pumpUntil([&] { return scene.list->getPaletteButtons().size() == 5u; }));
    EXPECT_EQ(scene.list->getScroller()->getViewPositionY(), 40);
}

TEST(KitColorPaletteList, AFailedDeletionKeepsBothFilesAndTheGrid)
{
    PaletteScene scene(2);
    // Locked after the scene has saved its palettes, and unlocked before the scene is destroyed,
    // since it is declared later.
    LockedFolder lock(scene.files.getFolder());
    if (!lock.holds())
        GTEST_SKIP() << "the folder cannot be locked here";
    scene.openList();
    scene.mouse.click(*scene.list->getDeleteBadges()[0], { 11, 11 });
    // A rebuild would be started by this timer, so an idle timer shows that the failed deletion
    // has not set one off.
    EXPECT_FALSE(scene.list->isTimerRunning(SxColorPaletteList::rebuildTimer)) << "no rebuild on the way";
    EXPECT_TRUE(scene.files.fileFor("P0").exists());
    // The preview has to survive too: losing one half would leave a broken pair.
    EXPECT_TRUE(SxPaletteFiles::previewOf(scene.files.fileFor("P0")).exists());
    EXPECT_EQ(scene.list->getPaletteButtons().size(), 2u);
}
