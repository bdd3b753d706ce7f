// The real program's dialogs as a user meets them, with the keyboard and the pointer:
// the photo is never replaced by keys pressed out of habit, the dialogs close on Escape
// and give the keys back, a save the memory cannot hold is refused before it starts, and
// nothing a menu or panel covered stays painted over once it has gone.
#include "ProgramWindowRig.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class WindowDialogsTest : public ProgramWindowTest
    {
    protected:
        static void press(const std::string& window, const std::string& key)
        {
            outputOf("xdotool windowfocus --sync " + window + " key " + key);
        }

        void startOnGreenPhoto(ShownProgram& program, std::optional<Capture>& shown)
        {
            ASSERT_NO_FATAL_FAILURE(startOnGreenPhotoShowing(defaultPresets().size(), program, shown));
        }

        std::string photoBytes() const { return textOf(folder / "green.png"); }
    };
} // namespace

TEST_F(WindowDialogsTest, EscapeClosesTheOpenAndSaveDialogsAndReturnTwiceNeverReplacesThePhoto)
{
    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto(program, shown));
    const std::string photo = photoBytes();
    ASSERT_FALSE(photo.empty());
    // Where the pointer rests over the photo no tooltip shows: the window's layout at
    // start-up moved every control away from under it.
    std::istringstream location(outputOf("xdotool getmouselocation"));
    std::string xField, yField;
    location >> xField >> yField;
    const WindowPlace place = placeOf(program.window);
    const juce::Rectangle<int> besidePointer(std::stoi(xField.substr(2)) - place.x + 30,
                                             std::stoi(yField.substr(2)) - place.y + 12, 60, 20);
    if (greenIn(*shown, besidePointer.translated(0, 60)))
        EXPECT_TRUE(greenIn(*shown, besidePointer)) << "a tooltip shows beside the pointer over the photo";

    // The save dialog starts on the opened photo's own name in its folder: Return asks
    // whether to replace it, and Return there keeps it.
    const std::string saving = dialogAfter(program.window, "ctrl+s", "Save Image Location");
    ASSERT_FALSE(saving.empty()) << "Ctrl+S shows the save dialog once the full-size render is done";
    std::string question;
    ASSERT_TRUE(actUntil([&] { press(saving, "Return"); },
                         [&] { return !(question = windowNamed("File already exists")).empty(); }))
        << "Return on the photo's own name asks before replacing it";
    press(question, "Return");
    EXPECT_TRUE(goneWithin("File already exists")) << "Return answers the question";
    // Nothing is written: the program comes to rest and the photo stays as it was a while after.
    EXPECT_TRUE(waitUntilQuiet());
    EXPECT_FALSE(waitUntil([&] { return photoBytes() != photo; }, std::chrono::seconds(1))) << "the photo was replaced";
    EXPECT_FALSE(windowNamed("Save Image Location").empty()) << "the save dialog stays for another name";

    press(saving, "Escape");
    EXPECT_TRUE(goneWithin("Save Image Location")) << "Escape closes the save dialog";
    EXPECT_TRUE(waitUntilQuiet());
    EXPECT_FALSE(waitUntil([&] { return photoBytes() != photo; }, std::chrono::seconds(1))) << "the photo was replaced";

    const std::string opening = dialogAfter(program.window, "ctrl+o", "Image Selection");
    ASSERT_FALSE(opening.empty()) << "Ctrl+O shows the open dialog";
    press(opening, "Escape");
    EXPECT_TRUE(goneWithin("Image Selection")) << "Escape closes the open dialog";
    EXPECT_FALSE(waitForEnd(program.pid, std::chrono::milliseconds(0))) << "the program still runs";
}

TEST_F(WindowDialogsTest, ASaveBeyondTheAvailableMemoryIsRefusedWithAnAlertBeforeAnyRender)
{
    // The same figure the batch mode's refusal is tested with: far below any photo's need.
    extraEnvironment = { "ZP_AVAILABLE_MEMORY_KB=1024" };
    ShownProgram program;
    std::optional<Capture> started;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto(program, started));

    focusByClickBesideThePhoto(program.window);
    const std::optional<Capture> before = settledCapture(program.window);
    ASSERT_TRUE(before);
    const auto changed = [&]
    {
        const std::optional<Capture> now = captureWindow(program.window, folder / "window.xwd");
        return now && changedPixels(*before, *now) > 500;
    };
    ASSERT_TRUE(actUntil([&] { press(program.window, "ctrl+s"); }, changed)) << "Ctrl+S shows something";
    const std::optional<Capture> alert = settledChangeFrom(program.window, *before);
    ASSERT_TRUE(alert) << "what Ctrl+S shows comes to rest";
    EXPECT_TRUE(windowNamed("Save Image Location").empty()) << "no save dialog";

    // The alert slides down from the top bar, centred, with its blue OK button, 97 pixels
    // wide: rows of blue as long as the button's (its frame's blue rim is longer).
    int left = alert->width, right = -1, top = alert->height, bottom = -1;
    for (int y = 0; y < alert->height / 2; ++y)
    {
        int rowLeft = alert->width, rowRight = -1, blue = 0;
        for (int x = alert->width / 4; x < alert->width * 3 / 4; ++x)
        {
            const juce::Colour pixel = alert->at(x, y);
            if (pixel.getBlue() > 180 && pixel.getRed() < 120 && pixel != before->at(x, y))
            {
                ++blue;
                rowLeft = std::min(rowLeft, x);
                rowRight = std::max(rowRight, x);
            }
        }
        if (blue >= 40 && rowRight - rowLeft < 110)
        {
            left = std::min(left, rowLeft);
            right = std::max(right, rowRight);
            top = std::min(top, y);
            bottom = std::max(bottom, y);
        }
    }
    ASSERT_GE(right, left) << "no blue OK button";
    // The alert takes clicks once it has slid in and come to rest, as settledChangeFrom saw it.
    clickAt(program.window, { (left + right) / 2, (top + bottom) / 2 });
    // The canvas under the OK button may take the pointer for a moment as the alert goes and frame
    // the piece there, as a pointer passing over it does; the frame stays until the pointer moves
    // over the canvas again. The pointer passes where it was when `before` was taken, beside the
    // photo, which takes any frame away.
    moveOver(program.window, { 6, 24 + 33 + 30 + 60 });
    parkPointer();
    // The canvas, below the menu bar, top bar and tool row and left of the Adjust column:
    // drawn again once the alert has gone, it may differ from before by a level of rounding.
    const juce::Rectangle<int> canvas(0, 24 + 33 + 30, before->width - 300, before->height - 150 - (24 + 33 + 30));
    const auto canvasChanged = [&](const Capture& capture) { return differingPixels(*before, capture, canvas, 2); };
    std::optional<Capture> after;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            after = captureWindow(program.window, folder / "window.xwd");
            return after && canvasChanged(*after) == 0;
        },
        std::chrono::seconds(10)))
        << "the canvas is as it was once the alert has gone: " << (after ? canvasChanged(*after) : -1)
        << " pixels differ";
    EXPECT_FALSE(waitForEnd(program.pid, std::chrono::milliseconds(0))) << "the program still runs";
}

// File > Preferences: once the menu has gone and the preferences panel has slid in, the
// canvas the menu covered shows again as it was.
TEST_F(WindowDialogsTest, TheFileMenuLeavesNothingPaintedBesideThePreferencesPanel)
{
    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto(program, shown));
    const std::optional<Capture> before = settledCapture(program.window);
    ASSERT_TRUE(before);

    // The menu bar's File, then its fourth item, "Preferences", 123 pixels down the window.
    ASSERT_TRUE(actUntil([&] { clickAt(program.window, { 18, 10 }); }, [] { return !windowNamed("menu").empty(); }))
        << "File opens its menu";
    // A menu takes an item's click once the item under the pointer is highlighted, and only
    // once it has shown a moment: a click it did not take is made again.
    const std::string menu = windowNamed("menu");
    const std::optional<Capture> unhovered = captureWindow(menu, folder / "menu.xwd");
    ASSERT_TRUE(unhovered);
    moveOver(program.window, { 70, 123 });
    ASSERT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> now = captureWindow(menu, folder / "menu.xwd");
            return now && now->pixels != unhovered->pixels;
        }))
        << "the item under the pointer is highlighted";
    ASSERT_TRUE(actUntil([&] { clickAt(program.window, { 70, 123 }); }, [] { return windowNamed("menu").empty(); },
                         std::chrono::seconds(2)))
        << "Preferences closes the menu";
    const std::optional<Capture> panel = settledChangeFrom(program.window, *before);
    ASSERT_TRUE(panel) << "the preferences panel slides in";

    // The canvas the menu covered, below the tool row and left of the centred panel.
    const juce::Rectangle<int> underTheMenu(0, 24 + 33 + 30, 256, 90);
    EXPECT_EQ(differingPixels(*before, *panel, underTheMenu, 2), 0) << "pixels of the menu stay beside the panel";
}

// After the open dialog closes, the next key works without a click: the window has the
// keyboard again.
TEST_F(WindowDialogsTest, AKeyRightAfterTheOpenDialogClosesReachesTheWindow)
{
    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto(program, shown));
    ASSERT_TRUE(chooseHandTool(program.window));

    const std::string opening = dialogAfter(program.window, "ctrl+o", "Image Selection");
    ASSERT_FALSE(opening.empty()) << "Ctrl+O shows the open dialog";
    press(opening, "Escape");
    ASSERT_TRUE(goneWithin("Image Selection"));
    // The key goes wherever the display sends the keyboard, as a user's key would.
    outputOf("xdotool key l");
    constexpr int lightToolSlot = 3;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            const std::optional<Capture> capture = captureWindow(program.window, folder / "window.xwd");
            return capture && showsToolChosen(*capture, lightToolSlot);
        }))
        << "L makes the light tool current";
}

namespace
{
    // The Auto Generate wizard on the green photo, its conform shape loaded through the file
    // dialog as a user does it. Window coordinates of a 1024-pixel-wide window: the Adjust
    // column's "Auto Generate" button and, in the wizard, the conform shape's "Custom" button.
    class CustomShapeTest : public WindowDialogsTest
    {
    protected:

        // A PNG in the test's folder drawn by `draw` on a transparent 400 x 400 picture.
        std::string writeShape(const std::string& name, const std::function<void(juce::Graphics&)>& draw)
        {
            juce::Image picture(juce::Image::ARGB, 400, 400, true);
            juce::Graphics g(picture);
            draw(g);
            const juce::File file(juce::String((folder / name).string()));
            juce::FileOutputStream out(file);
            EXPECT_TRUE(out.openedOk() && juce::PNGImageFormat().writeImageToStream(picture, out));
            return file.getFullPathName().toStdString();
        }

        // The mean brightness, 0..255, of a box of the capture.
        static double brightness(const Capture& capture, juce::Rectangle<int> box)
        {
            double sum = 0.0;
            for (int y = box.getY(); y < box.getBottom(); ++y)
                for (int x = box.getX(); x < box.getRight(); ++x)
                    sum += capture.at(x, y).getBrightness() * 255.0;
            return sum / (box.getWidth() * box.getHeight());
        }
    };
} // namespace

// A white disc on black loaded as the conform shape shows in the wizard's preview at once:
// the pieces outside it darken. A red heart on a transparent picture is refused: the
// explaining picture shows with its lines of words, and the click that closes it leaves the
// wizard as it was.
TEST_F(CustomShapeTest, ALoadedConformShapeShowsAtOnceAndARefusedOneExplainsItself)
{
    ShownProgram program;
    std::optional<Capture> shown;
    ASSERT_NO_FATAL_FAILURE(startOnGreenPhoto(program, shown));
    const std::string disc = writeShape("disc.png",
                                        [](juce::Graphics& g)
                                        {
                                            g.fillAll(juce::Colours::black);
                                            g.setColour(juce::Colours::white);
                                            g.fillEllipse(60.0f, 60.0f, 280.0f, 280.0f);
                                        });
    const std::string heart = writeShape("heart.png",
                                         [](juce::Graphics& g)
                                         {
                                             juce::Path shape;
                                             shape.addEllipse(80.0f, 80.0f, 130.0f, 130.0f);
                                             shape.addEllipse(190.0f, 80.0f, 130.0f, 130.0f);
                                             shape.addTriangle(90.0f, 175.0f, 310.0f, 175.0f, 200.0f, 330.0f);
                                             g.setColour(juce::Colour(230, 0, 0));
                                             g.fillPath(shape);
                                         });
    const int width = shown->width;
    // The photo's corner and middle on the canvas.
    const juce::Rectangle<int> corner(90, 110, 40, 40), middle(width / 2 - 150, 280, 40, 40);

    ASSERT_TRUE(openAutoGenerateWizard(program.window, *shown)) << "Auto Generate opens the wizard";
    // The wizard's preview of the cut, once rendered, shows the whole photo. A new photo's jigsaw
    // takes one of the six sheets at random, and the round one leaves the corner black: then the
    // first sheet is chosen from the style chooser ("Apply" at (50, 333), 150 wide, the chooser at
    // (180, 34), 50 square; the opened list holds the first sheet 240 px above the round one).
    const auto wholePhoto = [&](const Capture& capture) { return brightness(capture, corner) > 120.0; };
    std::optional<Capture> preview = settledCapture(program.window);
    ASSERT_TRUE(preview);
    if (!wholePhoto(*preview))
    {
        const std::optional<juce::Point<int>> apply = runOf(*preview, juce::Colour(79, 195, 212), 120, 300);
        ASSERT_TRUE(apply) << "the wizard's Apply";
        const int left = apply->x - 125, top = apply->y - 335;
        // The chooser's list covers Apply once open; at rest it takes the click on the first sheet.
        clickAt(program.window, { left + 205, top + 59 });
        ASSERT_TRUE(settledCapture(program.window, [](const Capture& capture)
                                   { return !runOf(capture, juce::Colour(79, 195, 212), 120, 300); }))
            << "the style chooser opens its list";
        clickAt(program.window, { left + 67, top + 52 });
        ASSERT_TRUE(preview = settledCapture(program.window, wholePhoto)) << "the first sheet cuts the whole photo";
    }
    ASSERT_TRUE(settledCapture(program.window, wholePhoto)) << "the whole photo shows before a conform shape";

    ASSERT_TRUE(loadConformShape(program.window, width, disc)) << "the open dialog takes the disc";
    std::optional<Capture> conformed;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            conformed = captureWindow(program.window, folder / "window.xwd");
            return conformed && brightness(*conformed, corner) < 80.0 && brightness(*conformed, middle) > 120.0;
        },
        std::chrono::seconds(10)))
        << "the disc shows in the preview right after loading";
    const std::optional<Capture> before = settledCapture(program.window);
    ASSERT_TRUE(before);

    ASSERT_TRUE(loadConformShape(program.window, width, heart)) << "the open dialog takes the heart";
    const std::optional<Capture> refused = settledChangeFrom(program.window, *before);
    ASSERT_TRUE(refused) << "the refused heart shows something";
    // The explaining picture: rows of light text inside what changed.
    int left = refused->width, right = -1, top = refused->height, bottom = -1;
    for (int y = 0; y < refused->height; ++y)
        for (int x = 0; x < refused->width; ++x)
            if (refused->at(x, y) != before->at(x, y))
            {
                left = std::min(left, x);
                right = std::max(right, x);
                top = std::min(top, y);
                bottom = std::max(bottom, y);
            }
    ASSERT_GT(right - left, 300);
    int lines = 0;
    bool inLine = false;
    for (int y = top + (bottom - top) / 3; y < bottom; ++y)
    {
        int light = 0;
        for (int x = left; x <= right; ++x)
            light += refused->at(x, y).getBrightness() > 0.85f ? 1 : 0;
        const bool text = light >= 8 && light < (right - left) / 2;
        lines += text && !inLine ? 1 : 0;
        inLine = text;
    }
    EXPECT_GE(lines, 4) << "the refused shape's picture holds lines of words";

    clickAt(program.window, { (left + right) / 2, top + (bottom - top) / 3 });
    std::optional<Capture> after;
    EXPECT_TRUE(waitUntil(
        [&]
        {
            after = captureWindow(program.window, folder / "window.xwd");
            return after && differingPixels(*before, *after, { before->width, before->height }, 2) == 0;
        },
        std::chrono::seconds(10)))
        << "a click closes the picture and leaves the wizard and its preview as they were";
}
