#include "AppSettings.h"
#include "GenericAppDocument.h"
#include "GuiHarness.h"
#include "TestFiles.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace testing_support;

namespace
{
    // A tool that marks the view over the image and counts the presses it gets.
    class MarkingTool : public CanvasTool
    {
    public:
        void documentMouseDown(const PointerEvent&) override { ++presses; }
        void paintOverImage(juce::Graphics& g, const SxBounds& box) override
        {
            g.setColour(juce::Colours::blue);
            g.fillRect(juce::Rectangle<float>(box.left, box.top, 10.0f, 10.0f));
        }

        int presses = 0;
    };

    // A tool that marks the view under the image (beside it, at 20, 20) and over it, in a colour
    // it is given, and counts how often it was asked to.
    class CountingTool : public CanvasTool
    {
    public:
        void paintUnderImage(juce::Graphics& g) override
        {
            ++paints;
            g.setColour(colour);
            g.fillRect(20, 20, 10, 10);
        }

        void paintOverImage(juce::Graphics& g, const SxBounds& box) override
        {
            ++paints;
            g.setColour(colour);
            g.fillRect(juce::Rectangle<float>(box.left, box.top, 10.0f, 10.0f));
        }

        juce::Colour colour = juce::Colours::blue;
        int paints = 0;
    };

    struct CanvasFixture : public ::testing::Test
    {
        CanvasFixture()
            : settings(folder / "settings.plist"),
              transparent(SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(100, 100))),
              canvas(GenericAppDocument::Setup { &settings, nullptr, true, false })
        {
            canvas.setSize(300, 300);
        }

        void show()
        {
            canvas.showImage(transparent.get());
            canvas.showActualSize(); // the image's top left at (100, 100)
        }

        TemporaryFolder folder;
        AppSettings settings;
        SxRef<SxImageRgbaBytes> transparent;
        GenericAppDocument canvas;
    };
} // namespace

TEST_F(CanvasFixture, TransparentPixelsShowTheCheckerboardThenTheSettingsColour)
{
    show();
    const juce::Image plain = snapshotOf(canvas);
    EXPECT_TRUE(pixelNear(plain, 101, 101, juce::Colour(164, 164, 164), 3));
    EXPECT_TRUE(pixelNear(plain, 109, 101, juce::Colour(123, 123, 123), 3));
    EXPECT_TRUE(pixelNear(plain, 109, 109, juce::Colour(164, 164, 164), 3));
    EXPECT_TRUE(pixelNear(plain, 199, 199, juce::Colour(164, 164, 164), 3));
    EXPECT_EQ(plain.getPixelAt(250, 20).getAlpha(), 0); // nothing beside the image and its shadow

    for (const char* key : { AppSettings::backgroundColorRed, AppSettings::backgroundColorAlpha })
        settings.set(key, 255);
    for (const char* key : { AppSettings::backgroundColorGreen, AppSettings::backgroundColorBlue })
        settings.set(key, 0);
    const juce::Image red = snapshotOf(canvas);
    EXPECT_TRUE(pixelNear(red, 101, 101, juce::Colour(255, 0, 0)));
    EXPECT_TRUE(pixelNear(red, 109, 101, juce::Colour(255, 0, 0)));
}

// The checks run 8 pixels a side from the image's top left wherever the image lies: fitted to a
// canvas far larger than the screen (a window dragged ever larger), whose backdrop once took one
// shape of every check and overflowed its size past about 4000 pixels a side, and at 1:1 on a
// canvas smaller than the image, whose top left is off the canvas.
TEST_F(CanvasFixture, TheCheckerboardRunsFromTheImagesTopLeftOnAHugeCanvasAndOffTheEdges)
{
    struct Case
    {
        int canvasWidth, canvasHeight, imageWidth, imageHeight;
        bool fits;
    };
    for (const Case& c : { Case { 6000, 4000, 600, 400, true }, Case { 300, 300, 1013, 1021, false } })
    {
        SCOPED_TRACE(std::to_string(c.canvasWidth) + " x " + std::to_string(c.canvasHeight));
        canvas.setSize(c.canvasWidth, c.canvasHeight);
        const SxRef<SxImageRgbaBytes> image =
            SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(c.imageWidth, c.imageHeight));
        canvas.showImage(image.get());
        if (c.fits)
            canvas.fitToView(false);
        else
            canvas.showActualSize();
        const SxBounds box = canvas.getVisibleImageRect();
        const int left = static_cast<int>(box.left);
        const int top = static_cast<int>(box.top);
        const int firstX = std::max(left, 0);
        const int firstY = std::max(top, 0);
        const int lastX = std::min(static_cast<int>(box.right), c.canvasWidth - 1);
        const int lastY = std::min(static_cast<int>(box.bottom), c.canvasHeight - 1);
        ASSERT_GT(lastX - firstX, c.fits ? 5000 : 250);

        const juce::Image shown = snapshotOf(canvas);
        const juce::Point<int> points[] = {
            { firstX, firstY },         { firstX + 3, firstY },
            { firstX + 9, firstY + 3 }, { firstX, firstY + 9 },
            { lastX, lastY },           { lastX - 8, lastY },
            { lastX, lastY - 8 },       { (firstX + lastX) / 2, (firstY + lastY) / 2 },
        };
        for (const juce::Point<int>& p : points)
        {
            const bool light = ((p.x - left) / 8 + (p.y - top) / 8) % 2 == 0;
            EXPECT_TRUE(
                pixelNear(shown, p.x, p.y, light ? juce::Colour(164, 164, 164) : juce::Colour(123, 123, 123), 3))
                << p.x << ", " << p.y;
        }
    }
}

TEST_F(CanvasFixture, AnEmptyCanvasPaintsNothing)
{
    const juce::Image empty = snapshotOf(canvas);
    for (int y = 0; y < empty.getHeight(); y += 7)
        for (int x = 0; x < empty.getWidth(); x += 7)
            ASSERT_EQ(empty.getPixelAt(x, y).getAlpha(), 0) << x << ", " << y;
}

TEST_F(CanvasFixture, ToolOverlaysCanBeHiddenWhileEventsStillArrive)
{
    show();
    MarkingTool tool;
    canvas.setCurrentTool(&tool);
    tool.setSelected(true);
    EXPECT_TRUE(pixelNear(snapshotOf(canvas), 103, 103, juce::Colours::blue));

    canvas.setHideToolOverlays(true);
    EXPECT_TRUE(pixelNear(snapshotOf(canvas), 103, 103, juce::Colour(164, 164, 164), 3));
    {
        TestWindow window(canvas);
        MouseDriver mouse;
        mouse.click(canvas, { 150, 150 });
        EXPECT_EQ(tool.presses, 1);
        EXPECT_EQ(tool.getDocument(), &canvas);
        EXPECT_TRUE(canvas.getActivePointers().empty());
    }

    // Deselecting the current tool leaves the canvas without one.
    tool.setSelected(false);
    EXPECT_EQ(canvas.getCurrentTool(), nullptr);
}

TEST_F(CanvasFixture, UpdateRegionRefreshesTheBoxOrTheWholeImageForTheEmptyBox)
{
    transparent->fill(packColor(255, 255, 0, 0));
    show();
    transparent->fill(packColor(255, 0, 255, 0));
    EXPECT_TRUE(pixelNear(snapshotOf(canvas), 115, 115, juce::Colours::red)); // not told yet

    canvas.updateRegion(SxBounds(10.0f, 10.0f, 19.0f, 19.0f));
    const juce::Image partly = snapshotOf(canvas);
    EXPECT_TRUE(pixelNear(partly, 115, 115, juce::Colour(0, 255, 0)));
    EXPECT_TRUE(pixelNear(partly, 150, 150, juce::Colours::red));

    canvas.updateRegion(SxBounds(0.0f, 0.0f, 0.0f, 0.0f));
    EXPECT_TRUE(pixelNear(snapshotOf(canvas), 150, 150, juce::Colour(0, 255, 0)));
}

// While a render thread has the layer stack the canvas never asks the tool to draw: it draws the
// overlays as they were when the render began, and only in the view they were drawn for.
TEST_F(CanvasFixture, HeldToolOverlaysAreDrawnWithoutTheToolUntilReleasedAndOnlyInTheirView)
{
    show();
    CountingTool tool;
    canvas.setCurrentTool(&tool);
    tool.setSelected(true);
    canvas.holdToolOverlays();
    tool.colour = juce::Colours::green;
    tool.paints = 0;

    const juce::Image held = snapshotOf(canvas);
    EXPECT_EQ(tool.paints, 0);
    EXPECT_TRUE(pixelNear(held, 23, 23, juce::Colours::blue)) << "under the image";
    EXPECT_TRUE(pixelNear(held, 103, 103, juce::Colours::blue)) << "over the image";
    EXPECT_TRUE(pixelNear(held, 150, 150, juce::Colour(164, 164, 164), 3)) << "the image";

    // Scrolled meanwhile, the canvas leaves them out rather than draw them in the wrong place.
    juce::Point<float> by(5.0f, 0.0f);
    canvas.panBy(by);
    const juce::Image moved = snapshotOf(canvas);
    EXPECT_EQ(tool.paints, 0);
    EXPECT_EQ(moved.getPixelAt(23, 23).getAlpha(), 0);
    EXPECT_FALSE(pixelNear(moved, 108, 103, juce::Colours::blue, 60));

    canvas.releaseToolOverlays();
    const juce::Image live = snapshotOf(canvas);
    EXPECT_EQ(tool.paints, 2);
    EXPECT_TRUE(pixelNear(live, 23, 23, juce::Colours::green));
    EXPECT_TRUE(pixelNear(live, 108, 103, juce::Colours::green));
}
