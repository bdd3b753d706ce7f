/*
 * Builds the framed panel from slices of plain, distinct colours and reads a snapshot to see which
 * slice ends up where. The fixture supplies the images, a parent and the panel; builtPanel() sizes
 * the panel and builds its frame, and expectFrame() probes it from the width and height alone. The
 * same probes can so be repeated after a resize or with the short body. Other tests follow the
 * title through building, the title strip of a dialog and the release of the shared images.
 */
#include "SxPanelComponent.h"
#include "GuiHarness.h"
#include "SxComponentTree.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

using testing_support::pixelNear;
using testing_support::snapshotOf;
using testing_support::TestImageStore;

namespace
{
    juce::Image solid(int width, int height, juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::Graphics(image).fillAll(colour);
        return image;
    }

    // No two of these colours are close, so one matching pixel identifies the slice that painted
    // it.
    const juce::Colour titleLeft(200, 0, 0), titleMiddle(0, 200, 0), titleRight(0, 0, 200);
    const juce::Colour bodyLeft(120, 120, 0), bodyMiddle(0, 120, 120), bodyRight(120, 0, 120);
    const juce::Colour bottomLeft(250, 150, 0), bottomMiddle(150, 250, 0), bottomRight(0, 150, 250);
    const juce::Colour topInset(90, 60, 30), centreInset(30, 60, 90);
    const juce::Colour darkFill(32, 32, 32);

    // Frame slices of distinct colours at their table sizes.
    class FrameImages : public TestImageStore
    {
    public:
        FrameImages()
        {
            const std::pair<const char*, const juce::Colour*> slices[] = {
                { "ui_rpanel-top-left", &titleLeft },       { "ui_rpanel-top-center", &titleMiddle },
                { "ui_rpanel-top-right", &titleRight },     { "ui_bpanel-left", &bodyLeft },
                { "ui_bpanel-center", &bodyMiddle },        { "ui_bpanel-right", &bodyRight },
                { "ui_rpanel-bottom-left", &bottomLeft },   { "ui_rpanel-bottom-center", &bottomMiddle },
                { "ui_rpanel-bottom-right", &bottomRight },
            };
            // Slices are drawn at half their size: a corner 52 px wide and 54 px high covers 26 x
            // 27 px of the panel, as the probes in expectFrame() assume.
            for (const auto& [name, colour] : slices)
                putUIImage(name, solid(juce::String(name).endsWith("center") ? 118 : 52, 54, *colour));
            putUIImage("ui_inset-rpanel-top", solid(446, 54, topInset));
            putUIImage("ui_inset-rpanel-center", solid(446, 54, centreInset));
        }
    };

    class SxPanelComponentTest : public testing::Test
    {
    protected:
        // A panel of that size on a parent, its frame built.
        SxPanelComponent& builtPanel(int width, int height, bool shortBody)
        {
            // The order matters to the tests: the panel has its parent and its size before
            // buildFrame() lays out the pieces.
            panel = std::make_unique<SxPanelComponent>(shortBody);
            parent.addAndMakeVisible(*panel);
            panel->setBounds(0, 0, width, height);
            panel->buildFrame();
            return *panel;
        }

        juce::Label* titleLabel() const
        {
            // The label is found by name in the panel's tree, and the result is null as long as
            // the frame is not built.
            return dynamic_cast<juce::Label*>(sx::findDescendantByName(*panel, "SxPanelComponentTitleLabel"));
        }

        // The probes of a built panel of that size, from its geometry alone.
        void expectFrame(int width, int height, bool shortBody)
        {
            SCOPED_TRACE(juce::String(width) + " x " + juce::String(height) + (shortBody ? " short" : ""));
            const auto shot = snapshotOf(*panel);
            // These are the last column and row, not the size: a panel of 300 x 200 has right =
            // 299 and bottom = 199.
            const int right = width - 1, bottom = height - 1, middle = height / 2;

            for (int x : { 0, 25 })
                EXPECT_TRUE(pixelNear(shot, x, 13, titleLeft)) << x;
            // At a width of 300 the left corner ends at x = 25 and the right one starts at 274, so
            // 26 and 273 are the outermost middle pixels.
            for (int x : { 26, width / 2, right - 26 })
                EXPECT_TRUE(pixelNear(shot, x, 13, titleMiddle)) << x;
            for (int x : { right - 25, right })
                EXPECT_TRUE(pixelNear(shot, x, 13, titleRight)) << x;

            EXPECT_TRUE(pixelNear(shot, 2, middle, bodyLeft));
            // From the edge inwards come three columns of the body slice, two of the inset and
            // then the dark fill, mirrored on the right.
            for (int x : { 3, 4, right - 4, right - 3 })
                EXPECT_TRUE(pixelNear(shot, x, middle, centreInset)) << x;
            for (int x : { 5, width / 2, right - 5 })
                EXPECT_TRUE(pixelNear(shot, x, middle, darkFill, 0)) << x;
            EXPECT_TRUE(pixelNear(shot, right - 2, middle, bodyRight));

            // The bottom bar takes the last 27 rows. At a height of 200 the fill ends at 199 - 27
            // = 172, or at 162 with a short body.
            const int fillBottom = bottom - 27 - (shortBody ? 10 : 0);
            EXPECT_TRUE(pixelNear(shot, width / 2, fillBottom, darkFill, 0));
            // With a short body this covers the ten uncovered rows; otherwise it starts below its
            // end and does not run.
            for (int y = fillBottom + 1; y <= bottom - 27; ++y)
                EXPECT_TRUE(pixelNear(shot, width / 2, y, bodyMiddle)) << y;
            for (int y : { bottom - 26, bottom })
            {
                EXPECT_TRUE(pixelNear(shot, 10, y, bottomLeft)) << y;
                EXPECT_TRUE(pixelNear(shot, width / 2, y, bottomMiddle)) << y;
                EXPECT_TRUE(pixelNear(shot, right - 10, y, bottomRight)) << y;
            }

            ASSERT_NE(titleLabel(), nullptr);
            // The label is 190 px wide and centred: for a width of 300 it starts at 150 - 95 = 55.
            EXPECT_EQ(titleLabel()->getBounds(), juce::Rectangle<int>(width / 2 - 95, 3, 190, 23));
        }

        // Members are destroyed in reverse order, so the panel goes before its parent and the
        // image store.
        FrameImages images;
        juce::Component parent;
        std::unique_ptr<SxPanelComponent> panel;
    };
} // namespace

TEST_F(SxPanelComponentTest, FrameFollowsThePanelsSize)
{
    builtPanel(300, 200, false);
    expectFrame(300, 200, false);
    EXPECT_EQ(titleLabel()->getX(), 55);
    // There is no second buildFrame(), so the existing pieces have to follow the new size.
    panel->setSize(400, 300);
    expectFrame(400, 300, false);
}

TEST_F(SxPanelComponentTest, ShortBodyShowsTenPixelsOfTheBodyAboveTheBottomBar)
{
    builtPanel(300, 200, true);
    expectFrame(300, 200, true);
    const auto shot = snapshotOf(*panel);
    EXPECT_TRUE(pixelNear(shot, 150, 162, darkFill, 0));
    for (int y : { 163, 172 })
        EXPECT_TRUE(pixelNear(shot, 150, y, bodyMiddle)) << y;
    EXPECT_TRUE(pixelNear(shot, 150, 173, bottomMiddle));
}

TEST_F(SxPanelComponentTest, TitleSetBeforeOrAfterBuildingShows)
{
    panel = std::make_unique<SxPanelComponent>(false);
    // No label exists yet, so the panel has to keep the text until the frame is built.
    panel->setTitle("Shapes");
    parent.addAndMakeVisible(*panel);
    panel->setBounds(0, 0, 300, 200);
    EXPECT_EQ(titleLabel(), nullptr);
    panel->buildFrame();
    ASSERT_NE(titleLabel(), nullptr);
    EXPECT_EQ(titleLabel()->getText(), "Shapes");
    EXPECT_EQ(titleLabel()->findColour(juce::Label::textColourId), juce::Colour(250, 250, 250));
    EXPECT_EQ(titleLabel()->getParentComponent(), panel.get());
    panel->setTitle("Papers");
    EXPECT_EQ(titleLabel()->getText(), "Papers");

    // The light title shows over the title bar's middle.
    const auto shot = snapshotOf(*panel);
    // The title slice behind the text has a red of 0 and the text one of 250, so a red above 150
    // can come only from a letter. The loops cover exactly the label's bounds.
    bool lightText = false;
    for (int x = 55; x < 245 && !lightText; ++x)
        for (int y = 3; y < 26 && !lightText; ++y)
            lightText = shot.getPixelAt(x, y).getRed() > 150;
    EXPECT_TRUE(lightText);
}

TEST_F(SxPanelComponentTest, DialogTitleStripCoversTheTopWithTheCentreInset)
{
    SxDialogPanelComponent dialog;
    parent.addAndMakeVisible(dialog);
    dialog.setBounds(0, 0, 300, 200);
    dialog.buildFrame();
    dialog.addTitleStrip();
    const auto shot = snapshotOf(dialog);
    // Without the strip these three points would show the left, middle and right title slices.
    for (int x : { 0, 150, 299 })
        EXPECT_TRUE(pixelNear(shot, x, 13, centreInset)) << x;
    EXPECT_TRUE(pixelNear(shot, 150, 100, darkFill, 0));
}

TEST_F(SxPanelComponentTest, DestroyingThePanelReleasesEveryPieceOfTheFrame)
{
    const auto topLeft = images.getUIImage("ui_rpanel-top-left");
    const auto inset = images.getUIImage("ui_inset-rpanel-center");
    // The two local images count as users themselves, so the counts are taken before the panel
    // exists and compared with later ones, not with fixed numbers.
    const int topLeftUsers = topLeft.getReferenceCount(), insetUsers = inset.getReferenceCount();
    builtPanel(300, 200, false);
    EXPECT_GT(topLeft.getReferenceCount(), topLeftUsers);
    EXPECT_GT(inset.getReferenceCount(), insetUsers);
    panel.reset();
    EXPECT_EQ(topLeft.getReferenceCount(), topLeftUsers);
    EXPECT_EQ(inset.getReferenceCount(), insetUsers);
}
