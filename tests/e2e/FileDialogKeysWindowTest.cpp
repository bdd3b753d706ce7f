// The real program's open and save dialogs take the keys a user types the moment they show, as a
// platform dialog does; a name typed without an extension is saved in the type the user sees
// selected; and a file to open or a folder to save in that does not exist is answered with a
// message while the dialog stays.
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

        // The open dialog, shown by Ctrl+O over the green photo, with a blue photo "blue.png" beside
        // the green one.
        void openDialogBesideABluePhoto(std::string& opening)
        {
            ASSERT_NO_FATAL_FAILURE(writePhoto("blue.png", 500, 400, juce::Colour(0, 0, 255)));
            ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto());
            opening = dialogAfter(program.window, "ctrl+o", "Image Selection");
            ASSERT_FALSE(opening.empty()) << "Ctrl+O shows the open dialog";
        }

        // A file dialog's window, W x H: its file list is white inside a frame from (16, 38) to
        // (W - 17, H - 75), its rows 22 px high from y = 39; the name box spans (66, H - 70) to
        // (W - 16, H - 48); the type box (W - 364, H - 36) to (W - 204, H - 8).
        static std::pair<int, int> nameBoxCentre(const WindowPlace& dialog)
        {
            return { dialog.width / 2 + 25, dialog.height - 59 };
        }
        static std::pair<int, int> typeBoxCentre(const WindowPlace& dialog)
        {
            return { dialog.width - 284, dialog.height - 22 };
        }

        // The name box's area in a file dialog's window.
        static juce::Rectangle<int> nameBoxArea(const WindowPlace& dialog)
        {
            return { 66, dialog.height - 70, dialog.width - 82, 22 };
        }

        // Picks item `index` of the type box's menu of `count` items with the pointer: the menu
        // takes the click once the item under the pointer is highlighted.
        void chooseType(const std::string& dialog, int index, int count)
        {
            const WindowPlace place = placeOf(dialog);
            ASSERT_TRUE(
                actUntil([&] { clickAt(dialog, typeBoxCentre(place)); }, [] { return !windowNamed("menu").empty(); }))
                << "the type box opens its menu";
            const std::string menu = windowNamed("menu");
            const WindowPlace menuPlace = placeOf(menu);
            const std::optional<Capture> unhovered = captureWindow(menu, folder / "menu.xwd");
            ASSERT_TRUE(unhovered);
            const std::pair<int, int> item { menuPlace.width / 2, menuPlace.height * (2 * index + 1) / (2 * count) };
            moveOver(menu, item);
            ASSERT_TRUE(waitUntil(
                [&]
                {
                    const std::optional<Capture> now = captureWindow(menu, folder / "menu.xwd");
                    return now && now->pixels != unhovered->pixels;
                }))
                << "the item under the pointer is highlighted";
            ASSERT_TRUE(actUntil([&] { clickAt(menu, item); }, [] { return windowNamed("menu").empty(); },
                                 std::chrono::seconds(2)))
                << "the item closes the menu";
        }

        // The program started on a green JPEG photo, "green.jpg".
        void startOnGreenJpeg()
        {
            juce::Image photo(juce::Image::RGB, 600, 400, false);
            photo.clear(photo.getBounds(), juce::Colour(0, 255, 0));
            {
                juce::FileOutputStream out(juce::File(juce::String((folder / "green.jpg").string())));
                ASSERT_TRUE(juce::JPEGImageFormat().writeImageToStream(photo, out));
            }
            program = startOnPhoto("green.jpg");
            ASSERT_FALSE(program.window.empty()) << "no window shows green.jpg";
        }

        // How many rows of the file list show something, down to the last one that does.
        static int listedRows(const Capture& dialog)
        {
            constexpr int top = 39, rowHeight = 22;
            int lowest = -1;
            for (int y = top; y < dialog.height - 75; ++y)
                for (int x = 17; x < dialog.width - 17; ++x)
                    if (dialog.at(x, y) != juce::Colours::white)
                        lowest = y;
            return lowest < 0 ? 0 : (lowest - top) / rowHeight + 1;
        }

        // Waits until the dialog's list shows `rows` rows (the browser reads its folder on a
        // thread of its own); false if it never does.
        bool listShows(const std::string& dialog, int rows)
        {
            return waitUntil(
                [&]
                {
                    const std::optional<Capture> shown = captureWindow(dialog, folder / "dialog.xwd");
                    if (shown)
                        evidence.seen("file-list", *shown);
                    return shown && listedRows(*shown) == rows;
                },
                std::chrono::seconds(20));
        }

        // The folders of the test's folder and its files whose names end as one of `endings`: the
        // rows a file dialog filtered to those endings lists there.
        int entriesShown(std::initializer_list<const char*> endings) const
        {
            int entries = 0;
            for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
            {
                const juce::String name(entry.path().filename().string());
                bool shown = entry.is_directory();
                for (const char* ending : endings)
                    shown = shown || name.endsWithIgnoreCase(ending);
                entries += shown ? 1 : 0;
            }
            return entries;
        }

        // The first bytes of a file in the test's folder once the program has written it whole (it
        // names a file only when complete) and come to rest; empty if it never shows.
        std::string headOf(const std::string& name, size_t length)
        {
            if (!waitUntil([&] { return std::filesystem::exists(folder / name); }) || !waitUntilQuiet())
                return {};
            return textOf(folder / name).substr(0, length);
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
    ASSERT_TRUE(pressUntil(
        question, "Escape", [] { return windowNamed("File already exists").empty(); }, std::chrono::seconds(5)))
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
    std::string opening;
    ASSERT_NO_FATAL_FAILURE(openDialogBesideABluePhoto(opening));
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

// With the JPEG photo open, the save dialog shows "JPG": a name typed without an extension is saved
// as a JPEG of that name with ".jpg", and the next save dialog lists it. TIFF chosen from the type
// box with the pointer then saves a typed name as a TIFF with ".tif".
TEST_F(FileDialogKeysTest, ANameTypedWithoutAnExtensionIsSavedInTheTypeShownSelected)
{
    ASSERT_NO_FATAL_FAILURE(startOnGreenJpeg());

    const std::string first = dialogAfter(program.window, "ctrl+s", "Save Image Location");
    ASSERT_FALSE(first.empty()) << "Ctrl+S shows the save dialog";
    ASSERT_TRUE(listShows(first, entriesShown({ ".jpg", ".jpeg" })))
        << "the list, filtered to JPG, shows the folders and green.jpg";
    pressOnce(first, "ctrl+a");
    typeOnce(first, "n1");
    pressOnce(first, "Return");
    ASSERT_TRUE(goneWithin("Save Image Location")) << "Return saves the typed name";
    EXPECT_EQ(headOf("n1.jpg", 3), std::string("\xff\xd8\xff")) << "n1.jpg is a JPEG";
    EXPECT_FALSE(std::filesystem::exists(folder / "n1.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "n1"));

    const std::string second = dialogAfter(program.window, "ctrl+s", "Save Image Location");
    ASSERT_FALSE(second.empty()) << "Ctrl+S shows the save dialog again";
    EXPECT_TRUE(listShows(second, entriesShown({ ".jpg", ".jpeg" }))) << "the JPG list shows n1.jpg too";

    // TIFF, the type box's third item.
    ASSERT_NO_FATAL_FAILURE(chooseType(second, 2, 3));
    ASSERT_TRUE(listShows(second, entriesShown({ ".tif", ".tiff" }))) << "the list, filtered to TIFF, shows no photo";

    clickAt(second, nameBoxCentre(placeOf(second)));
    pressOnce(second, "ctrl+a");
    typeOnce(second, "n2");
    pressOnce(second, "Return");
    ASSERT_TRUE(goneWithin("Save Image Location")) << "Return saves the typed name";
    const std::string tiff = headOf("n2.tif", 4);
    EXPECT_TRUE(tiff == std::string("II*\0", 4) || tiff == std::string("MM\0*", 4)) << "n2.tif is a TIFF";
    EXPECT_FALSE(std::filesystem::exists(folder / "n2.png"));
    EXPECT_FALSE(std::filesystem::exists(folder / "n2.jpg"));
}

// Another type picked with the pointer changes the name's extension to that type's, as platform
// dialogs do: "garden.jpg" typed while JPG is selected reads "garden.png" once PNG is picked (the
// name box paints as it does with "garden.png" typed) and is saved as a PNG of that name.
TEST_F(FileDialogKeysTest, APickedTypeChangesTheNamesExtension)
{
    ASSERT_NO_FATAL_FAILURE(startOnGreenJpeg());
    const std::string saving = dialogAfter(program.window, "ctrl+s", "Save Image Location");
    ASSERT_FALSE(saving.empty()) << "Ctrl+S shows the save dialog";
    ASSERT_TRUE(listShows(saving, entriesShown({ ".jpg", ".jpeg" })))
        << "the list, filtered to JPG, shows the folders and green.jpg";
    const WindowPlace dialog = placeOf(saving);
    const juce::Rectangle<int> nameBox = nameBoxArea(dialog);
    const auto capture = [&] { return captureWindow(saving, folder / "dialog.xwd"); };
    const auto nameBoxAlike = [&](const Capture& a, const Capture& b) { return differingPixels(a, b, nameBox) == 0; };
    // Which control has the keys once the menu has gone, and so whether the name shows selected,
    // is up to the window system: the name box is given them, with the caret at the name's end.
    const auto keysToTheName = [&]
    {
        clickAt(saving, nameBoxCentre(dialog));
        pressOnce(saving, "End");
    };

    // How "garden.png" typed paints once the pointer has picked PNG, a type that takes the name.
    pressOnce(saving, "ctrl+a");
    typeOnce(saving, "garden.png");
    ASSERT_NO_FATAL_FAILURE(chooseType(saving, 1, 3));
    keysToTheName();
    const std::optional<Capture> typedPng = captureAtRest(capture, nullptr, startLimit, nameBoxAlike);
    ASSERT_TRUE(typedPng) << "the name box comes to rest";
    evidence.seen("typed-garden-png", *typedPng);

    // JPG again, and "garden.jpg" typed; then PNG picked.
    ASSERT_NO_FATAL_FAILURE(chooseType(saving, 0, 3));
    clickAt(saving, nameBoxCentre(dialog));
    pressOnce(saving, "ctrl+a");
    typeOnce(saving, "garden.jpg");
    ASSERT_NO_FATAL_FAILURE(chooseType(saving, 1, 3));
    keysToTheName();
    EXPECT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> shown = capture();
            return shown && nameBoxAlike(*typedPng, *shown);
        },
        std::chrono::seconds(10)))
        << "the name box shows garden.png once PNG is picked";
    ASSERT_TRUE(listShows(saving, entriesShown({ ".png" }))) << "the list, filtered to PNG, shows no photo";

    clickAt(saving, nameBoxCentre(dialog));
    pressOnce(saving, "Return");
    ASSERT_TRUE(goneWithin("Save Image Location")) << "Return saves the name";
    EXPECT_EQ(headOf("garden.png", 8), std::string("\x89PNG\r\n\x1a\n", 8)) << "garden.png is a PNG";
    EXPECT_FALSE(std::filesystem::exists(folder / "garden.jpg"));
}

// A path typed into the open dialog that names no file brings a message naming it, and the dialog
// stays: Return closes the message, and a photo's path typed then opens that photo.
TEST_F(FileDialogKeysTest, AFileToOpenThatDoesNotExistIsSaidAndTheDialogStays)
{
    std::string opening;
    ASSERT_NO_FATAL_FAILURE(openDialogBesideABluePhoto(opening));
    typeOnce(opening, (folder / "missing.png").string());
    pressOnce(opening, "Return");
    const std::string message = shownWithin("File not found", startLimit);
    ASSERT_FALSE(message.empty()) << "the missing file is said";
    if (const auto shown = captureWindow(message, folder / "message.xwd"))
        evidence.seen("file-not-found", *shown);
    EXPECT_FALSE(windowNamed("Image Selection").empty()) << "the open dialog stays";
    pressOnce(message, "Return");
    ASSERT_TRUE(goneWithin("File not found")) << "Return closes the message";
    EXPECT_FALSE(windowNamed("Image Selection").empty()) << "the open dialog stays once the message has gone";
    EXPECT_EQ(programState().title, "green.png") << "nothing was opened";

    pressOnce(opening, "ctrl+a");
    typeOnce(opening, (folder / "blue.png").string());
    pressOnce(opening, "Return");
    EXPECT_TRUE(goneWithin("Image Selection")) << "the typed path answers the dialog";
    EXPECT_FALSE(shownWithin("blue.png", startLimit).empty()) << "the typed photo opens";
}
