/*
 * Opens real files through PhotoOpener into a document and records what the window is told. The
 * fixture writes two valid pictures and one text file with a picture's ending into a temporary
 * folder. The tests cover a failed open, a photo that has to wait while the window is busy, and
 * the choice of dropped files by their endings.
 */
#include "PhotoOpener.h"
#include "EffectCategories.h"
#include "PhotoDocument.h"
#include "PhotoDrops.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

namespace
{
    // The test sets busy by hand. The command-line flag is added to the file name, so one list
    // comparison checks order, name and flag together.
    class RecordingWindow : public PhotoOpener::Window
    {
    public:
        bool isBusy() const override { return busy; }
        void photoOpened(const juce::File& file, bool fromCommandLine) override
        {
            opened.add(file.getFileName() + (fromCommandLine ? " (command line)" : ""));
        }
        void photoUnreadable(const juce::File& file, ImageFileStatus) override { unreadable.add(file.getFileName()); }

        bool busy = false;
        juce::StringArray opened, unreadable;
    };

    struct OpenerFixture : public ::testing::Test
    {
        // The folder is declared before config and the document, so the settings path already
        // points into it when they are built.
        OpenerFixture() : config("XDG_CONFIG_HOME", (folder / "config").c_str())
        {
            for (const char* name : { "a.png", "b.png" })
            {
                juce::Image image(juce::Image::ARGB, 30, 20, true);
                // The stream closes at the end of each pass, so the picture is complete on disk
                // before a test opens it.
                juce::FileOutputStream out(file(name));
                juce::PNGImageFormat().writeImageToStream(image, out);
            }
            // The ending is right and the content wrong, so it is reading the file that has to
            // fail.
            file("notes.png").replaceWithText("not a picture");
        }

        juce::File file(const char* name) const { return juce::File(juce::String((folder / name).string())); }

        testing_support::TemporaryFolder folder;
        testing_support::ScopedEnvironment config;
        EffectCategories effects;
        PhotoDocument document { effects };
        RecordingWindow window;
        PhotoOpener opener { document, window };
    };
} // namespace

TEST_F(OpenerFixture, AnUnreadableFileChangesNothingAndIsReported)
{
    opener.open(file("a.png"), false);
    opener.open(file("notes.png"), false);
    EXPECT_EQ(window.opened, juce::StringArray({ "a.png" }));
    EXPECT_EQ(window.unreadable, juce::StringArray({ "notes.png" }));
    // The earlier photo stays the current one after the failed open.
    EXPECT_EQ(document.getPhoto().currentImagePath, file("a.png").getFullPathName());
}

TEST_F(OpenerFixture, APhotoArrivingWhileBusyOpensWhenTheWorkEnds)
{
    window.busy = true;
    opener.open(file("a.png"), false);
    opener.open(file("b.png"), true); // the latest wins
    EXPECT_TRUE(window.opened.isEmpty());
    EXPECT_TRUE(document.getPhoto().currentImagePath.isEmpty());

    opener.workEnded(); // still busy: keeps waiting
    EXPECT_TRUE(opener.hasWaitingPhoto());

    window.busy = false;
    opener.workEnded();
    EXPECT_EQ(window.opened, juce::StringArray({ "b.png (command line)" }));
    EXPECT_FALSE(opener.hasWaitingPhoto());
    // The waiting photo was used up by the call before, so a further end of work must not open it
    // twice.
    opener.workEnded();
    EXPECT_EQ(window.opened.size(), 1);
}

TEST(PhotoDrops, PhotoEndingsInAnyCaseAreWantedUnlessAHostStartedTheProgram)
{
    struct Case
    {
        juce::StringArray files;
        bool host;
        bool wanted;
    };
    // One wanted file is enough for the whole list, wherever it stands: notes.txt before b.tiff
    // still gives true. A host turns even a lone a.png down.
    const Case cases[] = {
        { { "/p/a.JPG", "/p/notes.txt" }, false, true },
        { { "/p/notes.txt" }, false, false },
        { { "/p/notes.txt", "/p/b.tiff" }, false, true },
        { { "/p/a.png" }, true, false },
        { { "/p/scan.Tif", "/p/c.jpeg" }, false, true },
        { { "/p/work.vxk" }, false, true },
        { { "/p/work.zpp" }, false, true },
        { { "/p/archive.gif" }, false, false },
    };
    for (const Case& c : cases)
        EXPECT_EQ(PhotoDrops::isInterestedIn(c.files, c.host, "zpp"), c.wanted) << c.files.joinIntoString(", ");
}
