/*
 * Exercises the controls of the top bar: a picture button, a button with a count badge, and a
 * frame that closes when the user clicks outside it. The button tests send mouse events to a bar
 * in a window and compare three traces of them: the names the host received, the down state at
 * each call, and the clicks a plain listener counted. The frame tests follow the modal state and
 * the toolbar of the host, which must come back only when no modal panel is left.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxColorComponent.h"
#include "SxInputCloseComponent.h"
#include "SxMainMenuButton.h"
#include "SxRoundedComponent.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace
{
    const juce::Colour barColour(65, 65, 65);
    const juce::Colour toolDown(45, 45, 46);

    juce::Image icon(int size)
    {
        juce::Image image(juce::Image::ARGB, size, size, true);
        juce::Graphics(image).fillAll(juce::Colours::orange);
        return image;
    }

    // The host's control callback, noting whether the sender was down.
    class RecordingHost : public FakeHost
    {
    public:
        // The base call records the name, and the state is added right after it, so changedNames
        // and downStates stay parallel. A sender that is not a button counts as not down.
        void controlChanged(juce::Component* sender) override
        {
            FakeHost::controlChanged(sender);
            auto* button = dynamic_cast<juce::Button*>(sender);
            downStates.push_back(button != nullptr && button->isDown());
        }
        std::vector<bool> downStates;
    };

    class ClickCounter : public juce::Button::Listener
    {
    public:
        void buttonClicked(juce::Button*) override { ++clicks; }
        int clicks = 0;
    };

    // A top bar in a window with the compare button on it.
    struct TopBar
    {
        TopBar()
        {
            bar.setColor(packColor(255, barColour.getRed(), barColour.getGreen(), barColour.getBlue()));
            bar.setOpaque(true);
            bar.setBounds(0, 0, FakeHost::mainWidth, 33);
            host.mainComponent.addAndMakeVisible(bar);
            bar.addAndMakeVisible(button);
            button.setTopLeftPosition(16, 1);
            button.addListener(&counter);
        }
        // The counter is declared after the button and so is destroyed before it; it has to leave
        // the listener list while both still exist.
        ~TopBar() { button.removeListener(&counter); }

        juce::Colour pixelOfButton(int x, int y)
        {
            return snapshotOf(*window).getPixelAt(button.getX() + x, button.getY() + y);
        }

        RecordingHost host;
        SxColorComponent bar;
        SxMainMenuButton button { "originalButton", icon(24), "Show the original" };
        ClickCounter counter;
        // Member initialisers run before the constructor body, so the window already shows the
        // host when the bar is added to it.
        std::unique_ptr<TestWindow> window = std::make_unique<TestWindow>(host.mainComponent);
        MouseDriver mouse;
    };
} // namespace

// A 40 pixel icon is shown at 20. Centred in 51 by 30 that gives x = (51 - 20) / 2 = 15, rounded
// down, and y = 5. The icon must let clicks through, or the button beneath it would miss them.
TEST(KitTopBar, MainMenuButtonIsHalfItsPictureWithTheIconCentredAtHalfSize)
{
    FakeHost host;
    SxMainMenuButton button("getPhotoButton", icon(40), "Get a photo");
    EXPECT_EQ(button.getName(), "getPhotoButton");
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(0, 0, 51, 30));
    EXPECT_EQ(button.getTooltip(), "Get a photo");
    ASSERT_EQ(button.getNumChildComponents(), 1);
    auto* iconView = button.getChildComponent(0);
    EXPECT_EQ(iconView->getBounds(), juce::Rectangle<int>(15, 5, 20, 20));
    bool clicks = true, childClicks = true;
    iconView->getInterceptsMouseClicks(clicks, childClicks);
    EXPECT_FALSE(clicks || childClicks);
    EXPECT_FALSE(button.reportsPress);
}

// Counts are clamped to the range 0 to 9 when they are set: 12 reads back as 9 and -1 as 0. The
// cases switch between shown and hidden so that the badge has to come back after a zero.
TEST(KitTopBar, NotifyBadgeShowsTheCountFromOneToNineAndHidesAtZero)
{
    FakeHost host;
    SxNotifyButton news("newsButton", icon(24), "News");
    auto& badge = news.getBadge();
    EXPECT_EQ(badge.getBounds(), juce::Rectangle<int>(28, 11, 16, 16));
    EXPECT_FALSE(badge.isVisible());
    EXPECT_EQ(news.getNumberLabel().getName(), "numberLabel");

    const struct
    {
        int count;
        int shown;
    } cases[] = { { 3, 3 }, { 12, 9 }, { 0, 0 }, { 9, 9 }, { -1, 0 } };
    for (const auto& c : cases)
    {
        news.setNotificationCount(c.count);
        EXPECT_EQ(news.getNotificationCount(), c.shown) << c.count;
        EXPECT_EQ(badge.isVisible(), c.shown != 0) << c.count;
        EXPECT_EQ(news.getNumberLabel().isVisible(), c.shown != 0) << c.count;
        if (c.shown != 0)
        {
            EXPECT_EQ(news.getNumberLabel().getText(), juce::String(c.shown));
        }
    }
}

TEST(KitTopBar, ReportingButtonTellsThePressTheReleaseAndTheLeave)
{
    TopBar top;
    top.button.reportsPress = true;

    // The button stands at (16, 1), so this samples its point (2, 15), near the left edge and
    // clear of the centred icon. The bar shows through there unless the button is down.
    EXPECT_TRUE(pixelNear(snapshotOf(*top.window), 16 + 2, 1 + 15, barColour));
    top.mouse.press(top.button, { 25, 15 });
    EXPECT_TRUE(pixelNear(snapshotOf(*top.window), 16 + 2, 1 + 15, toolDown, 3));
    top.mouse.release(top.button, { 25, 15 });
    EXPECT_TRUE(pixelNear(snapshotOf(*top.window), 16 + 2, 1 + 15, barColour));
    // The leave is a report of its own, so the pointer has to move off the button before three
    // calls can be counted.
    top.mouse.moveTo(top.host.mainComponent, { 600, 400 });

    EXPECT_EQ(top.host.changedNames,
              (std::vector<juce::String> { "originalButton", "originalButton", "originalButton" }));
    EXPECT_EQ(top.host.downStates, (std::vector<bool> { true, false, false }));
    EXPECT_EQ(top.counter.clicks, 1);
    EXPECT_FALSE(top.button.isHeld);

    // Pressed, dragged off and released outside: the press, then the release
    // and the leave in the framework's order; no click.
    top.host.changedNames.clear();
    top.host.downStates.clear();
    top.mouse.press(top.button, { 25, 15 });
    top.mouse.dragTo(top.host.mainComponent, { 600, 400 });
    top.mouse.release(top.host.mainComponent, { 600, 400 });
    EXPECT_EQ(top.host.changedNames.size(), 3u);
    EXPECT_EQ(top.host.downStates, (std::vector<bool> { true, false, false }));
    EXPECT_EQ(top.counter.clicks, 1);
}

TEST(KitTopBar, QuietOrDisabledButtonsReportNothing)
{
    TopBar top;
    // Reporting is off by default, and an ordinary listener still hears the click.
    top.mouse.click(top.button, { 25, 15 });
    top.mouse.moveTo(top.host.mainComponent, { 600, 400 });
    EXPECT_TRUE(top.host.changedNames.empty());
    EXPECT_EQ(top.counter.clicks, 1);

    // Being disabled wins over reporting: press, release and leave stay silent and the click count
    // remains at 1.
    top.button.reportsPress = true;
    top.button.setEnabled(false);
    top.mouse.press(top.button, { 25, 15 });
    top.mouse.release(top.button, { 25, 15 });
    top.mouse.moveTo(top.host.mainComponent, { 600, 400 });
    EXPECT_TRUE(top.host.changedNames.empty());
    EXPECT_EQ(top.counter.clicks, 1);
}

TEST(KitTopBar, InputCloseFrameStaysOnInsideClicksAndGoesOnAnOutsideOne)
{
    FakeHost host;
    TestWindow window(host.mainComponent);
    MouseDriver mouse;

    // The test holds the frame by SafePointer because the frame deletes itself when it closes; a
    // null pointer is the sign that this happened.
    juce::Component::SafePointer<SxInputCloseComponent> aboutBox(new SxInputCloseComponent("aboutBox"));
    host.mainComponent.addAndMakeVisible(aboutBox.getComponent());
    aboutBox->setBounds(340, 267, 400, 266);
    juce::Component::SafePointer<SxRoundedComponent> body(new SxRoundedComponent("aboutBoxRounded", 4.5f));
    aboutBox->addAndMakeVisible(body.getComponent());
    body->setBounds(aboutBox->getLocalBounds());

    // Showing the frame is enough to make it modal, which switches off the toolbar and the alert
    // sound.
    EXPECT_TRUE(aboutBox->isCurrentlyModal());
    EXPECT_FALSE(host.isToolbarEnabled());
    EXPECT_FALSE(host.alertSoundAllowed());

    // The point is the middle of the 400 by 266 body, well inside the frame.
    mouse.click(*body, { 200, 133 });
    pumpFor(50); // a closing frame would be gone by now
    ASSERT_NE(aboutBox, nullptr);
    EXPECT_TRUE(aboutBox->isCurrentlyModal());

    mouse.press(host.mainComponent, { 100, 100 });
    EXPECT_NE(aboutBox, nullptr); // a press alone does not close it
    mouse.release(host.mainComponent, { 100, 100 });
    EXPECT_TRUE(pumpUntil([&] { return aboutBox == nullptr; }));
    // The body goes together with the frame that contains it.
    EXPECT_EQ(body, nullptr);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE(host.isToolbarEnabled());
}

TEST(KitTopBar, InputCloseFrameLeavesTheToolbarOffWhileAnotherPanelIsModal)
{
    FakeHost host;
    TestWindow window(host.mainComponent);
    MouseDriver mouse;

    SxComponent other("otherPanel");
    host.mainComponent.addAndMakeVisible(other);
    other.setBounds(0, 0, 10, 10);
    // A second modal panel is open before the frame appears. Closing the frame must not switch the
    // toolbar on, since this panel still needs it off; only ending the panel does.
    host.beginModalPanel(&other, false);

    juce::Component::SafePointer<SxInputCloseComponent> aboutBox(new SxInputCloseComponent("aboutBox"));
    host.mainComponent.addAndMakeVisible(aboutBox.getComponent());
    aboutBox->setBounds(340, 267, 400, 266);

    mouse.click(host.mainComponent, { 900, 700 });
    EXPECT_TRUE(pumpUntil([&] { return aboutBox == nullptr; }));
    EXPECT_FALSE(host.isToolbarEnabled());
    host.endModalPanel(&other);
    EXPECT_TRUE(host.isToolbarEnabled());
}
