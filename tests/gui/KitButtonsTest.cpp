/*
 * Presses image buttons with a simulated mouse inside a real window and checks what they draw,
 * whom they notify and which component gets the press. An opaque panel of known colour lies
 * beneath the buttons, so blended pixels can be calculated and presses that pass through a button
 * can be counted. Clicks are seen through a listener or onClick, while the original button reports
 * by name to the fake host.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxColorComponent.h"
#include "SxImageButton.h"
#include "SxOriginalButton.h"
#include "SxThreeImageButton.h"
#include "TestImageStore.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    const juce::Colour panelColour(20, 20, 20);
    const juce::Colour outline(81, 196, 212), filled(200, 60, 60);

    // The Graphics object is a temporary that ends with its statement, so the drawing is finished
    // before the image is returned.
    juce::Image solid(int width, int height, juce::Colour colour)
    {
        juce::Image image(juce::Image::ARGB, width, height, true);
        juce::Graphics(image).fillAll(colour);
        return image;
    }

    // An opaque panel that counts the presses it receives.
    class Panel : public SxColorComponent
    {
    public:
        Panel()
        {
            setColor(packColor(255, panelColour.getRed(), panelColour.getGreen(), panelColour.getBlue()));
            setOpaque(true);
        }
        void mouseDown(const juce::MouseEvent&) override { ++presses; }

        int presses = 0;
    };

    class ClickCounter : public juce::Button::Listener
    {
    public:
        void buttonClicked(juce::Button*) override { ++clicks; }
        int clicks = 0;
    };
} // namespace

TEST(KitButtons, ThreeImageButtonShowsTheFilledSlicesWhileHeldAndReportsTheClick)
{
    TestImageStore store;
    // Stores six pictures, a normal and an "_Active" one for each of the three slices. Distinct
    // colours let one pixel tell which set is drawn.
    for (const char* side : { "Left", "Center", "Right" })
    {
        store.putUIImage(juce::String("Button_Cyan_") + side, solid(12, 54, outline));
        store.putUIImage(juce::String("Button_Cyan_") + side + "_Active", solid(12, 54, filled));
    }
    FakeHost host;
    Panel panel;
    panel.setBounds(0, 0, 400, 200);
    host.mainComponent.addAndMakeVisible(panel);
    SxThreeImageButton button("doneButton", "Done");
    panel.addAndMakeVisible(button);
    button.setBounds(50, 50, 100, 23);
    ClickCounter counter;
    button.addListener(&counter);
    TestWindow window(host.mainComponent);
    MouseDriver mouse;
    // Samples the window at (100, 52), halfway along the button but only 2 pixels below its top,
    // to stay clear of the label. At opacity 0.9 the outline's green is 20 + 0.9 x 176, about 178,
    // against 196 at full opacity, so a tolerance of 3 still separates the two.
    const auto seen = [&](juce::Colour slices, float opacity)
    { return pixelNear(snapshotOf(window), 50 + 50, 50 + 2, panelColour.interpolatedWith(slices, opacity), 3); };

    EXPECT_TRUE(seen(outline, 0.9f));
    mouse.press(button, { 50, 12 });
    EXPECT_TRUE(button.isDown());
    EXPECT_TRUE(seen(filled, 0.9f));
    // Holding the button changes its look only. The click is counted on release.
    EXPECT_EQ(counter.clicks, 0);
    mouse.release(button, { 50, 12 });
    EXPECT_EQ(counter.clicks, 1);
    EXPECT_TRUE(seen(outline, 1.0f)); // the pointer still hovers over it
    // The counter is declared after the button and so destroyed first, which would leave the
    // button with a dangling listener.
    button.removeListener(&counter);
}

TEST(KitButtons, ClickOnADisabledPictureButtonReachesThePanelBeneath)
{
    FakeHost host;
    Panel panel;
    panel.setBounds(0, 0, 400, 200);
    host.mainComponent.addAndMakeVisible(panel);
    SxImageButton button("pictureButton");
    sx::setButtonImages(button, false, true, true, solid(40, 40, filled), 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {});
    panel.addAndMakeVisible(button);
    button.setBounds(60, 60, 40, 40);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    TestWindow window(host.mainComponent);
    MouseDriver mouse;

    // A disabled button lets the press through, so the panel counts it and onClick stays silent.
    // Enabled again, the button takes the press and the panel's count stays at 1.
    button.setEnabled(false);
    mouse.click(button, { 20, 20 });
    EXPECT_EQ(panel.presses, 1);
    EXPECT_EQ(clicks, 0);

    button.setEnabled(true);
    mouse.click(button, { 20, 20 });
    EXPECT_EQ(panel.presses, 1);
    EXPECT_EQ(clicks, 1);
}

TEST(KitButtons, OriginalButtonReportsPressReleaseAndLeavingWhileHeld)
{
    FakeHost host;
    Panel panel;
    panel.setBounds(0, 0, 400, 200);
    host.mainComponent.addAndMakeVisible(panel);
    SxOriginalButton button("originalButton");
    sx::setButtonImages(button, false, true, true, solid(40, 40, filled), 1.0f, {}, {}, 1.0f, {}, {}, 1.0f, {});
    panel.addAndMakeVisible(button);
    button.setBounds(60, 60, 40, 40);
    TestWindow window(host.mainComponent);
    MouseDriver mouse;

    // Moves in before pressing, so that a report caused by entering would show up separately from
    // the press.
    mouse.moveTo(button, { 10, 10 });
    EXPECT_TRUE(host.changedNames.empty()); // entering and moving report nothing
    mouse.press(button, { 20, 20 });
    EXPECT_EQ(host.changedNames, std::vector<juce::String> { "originalButton" });
    EXPECT_TRUE(button.isHeld());
    EXPECT_TRUE(button.isDown());

    // The framework keeps the pointer on a held button, so a leave while held
    // comes straight from the component.
    const juce::MouseEvent leave(juce::Desktop::getInstance().getMainMouseSource(), { 50.0f, 20.0f },
                                 juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &button, &button,
                                 juce::Time::getCurrentTime(), { 20.0f, 20.0f }, juce::Time::getCurrentTime(), 1, true);
    // Leaving while held adds a second report, and the release below adds the third.
    button.mouseExit(leave);
    EXPECT_EQ(host.changedNames.size(), 2u);

    mouse.release(button, { 20, 20 });
    EXPECT_EQ(host.changedNames.size(), 3u);
    EXPECT_FALSE(button.isHeld());
    EXPECT_FALSE(button.isDown());

    button.mouseExit(leave); // no longer held: nothing to report
    EXPECT_EQ(host.changedNames.size(), 3u);
}
