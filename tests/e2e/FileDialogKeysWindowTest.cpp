// The real program's open and save dialogs take the keys a user types the moment they show, as a
// platform dialog does, and a name in a folder that does not exist is answered with a message.
#include "ProgramWindowRig.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class FileDialogKeysTest : public ProgramWindowTest
    {
    protected:
        // The text typed once into the window, at once, as a user types it: no key is sent again.
        static void typeOnce(const std::string& window, const std::string& text)
        {
            outputOf("xdotool windowfocus --sync " + window + " type --delay 20 '" + text + "'");
        }
        static void pressOnce(const std::string& window, const std::string& key)
        {
            outputOf("xdotool windowfocus --sync " + window + " key " + key);
        }

        void startOnGreenPhoto()
        {
            std::optional<Capture> shown;
            ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(defaultPresets().size(), program, shown));
        }

        ShownProgram program;
    };
} // namespace

// Return pressed the moment the save dialog shows acts on the photo's own name: it asks before
// replacing it. The key is sent once.
TEST_F(FileDialogKeysTest, TheFirstKeyPressedAsTheSaveDialogShowsIsTaken)
{
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto());

    const std::string saving = dialogAfter(program.window, "ctrl+s", "Save Image Location");
    ASSERT_FALSE(saving.empty()) << "Ctrl+S shows the save dialog";
    pressOnce(saving, "Return");
    const std::string question = shownWithin("File already exists", startLimit);
    ASSERT_FALSE(question.empty()) << "Return at once asks before replacing the photo";
    ASSERT_TRUE(pressUntil(question, "Escape", [] { return windowNamed("File already exists").empty(); },
                           std::chrono::seconds(5)))
        << "Escape answers the question";
    pressOnce(saving, "Escape");
    ASSERT_TRUE(goneWithin("Save Image Location")) << "Escape closes the save dialog";
}

// A path typed the moment the open dialog shows keeps its first "/" and opens that photo; each key
// is sent once, right after the Ctrl+O that opened the dialog. The Ctrl released as the dialog shows
// is not held for the keys after it (a held Ctrl makes "z" an undo and "a" a select-all), and the
// starting photo, which the browser selects only once it has read its folder, does not replace
// what was typed.
TEST_F(FileDialogKeysTest, APathTypedAsTheOpenDialogShowsOpensThatPhoto)
{
    ASSERT_NO_FATAL_FAILURE(writePhoto("blue.png", 500, 400, juce::Colour(0, 0, 255)));
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto());

    const std::string opening = dialogAfter(program.window, "ctrl+o", "Image Selection");
    ASSERT_FALSE(opening.empty()) << "Ctrl+O shows the open dialog";
    typeOnce(opening, (folder / "blue.png").string());
    if (const auto typed = captureWindow(opening, folder / "dialog.xwd"))
        evidence.seen("typed-path", *typed);
    pressOnce(opening, "Return");
    EXPECT_TRUE(goneWithin("Image Selection")) << "the typed path answers the dialog";
    EXPECT_FALSE(shownWithin("blue.png", startLimit).empty()) << "the typed photo opens";
}

// A name in a folder that does not exist brings a message that Return closes; the dialog then
// shows the folder it showed before, so Return saves the name there.
TEST_F(FileDialogKeysTest, AFolderThatDoesNotExistIsSaidAndTheLastFolderStays)
{
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto());
    const std::filesystem::path missing = folder / "missing";

    const std::string saving = dialogAfter(program.window, "ctrl+s", "Save Image Location");
    ASSERT_FALSE(saving.empty()) << "Ctrl+S shows the save dialog";
    pressOnce(saving, "ctrl+a");
    typeOnce(saving, (missing / "kept.png").string());
    pressOnce(saving, "Return");
    const std::string message = shownWithin("Folder not found", startLimit);
    ASSERT_FALSE(message.empty()) << "the missing folder is said";
    EXPECT_FALSE(windowNamed("Save Image Location").empty()) << "the save dialog stays";
    pressOnce(message, "Return");
    ASSERT_TRUE(goneWithin("Folder not found")) << "Return closes the message";

    pressOnce(saving, "Return");
    EXPECT_TRUE(goneWithin("Save Image Location")) << "Return saves the name";
    EXPECT_TRUE(waitUntil([&] { return std::filesystem::exists(folder / "kept.png"); }, std::chrono::seconds(60)))
        << "the picture is saved in the folder the dialog showed before";
    EXPECT_FALSE(std::filesystem::exists(missing)) << "no folder is made";
}
