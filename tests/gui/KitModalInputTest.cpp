/*
 * Sends presses, releases, a file drop and Tab to a window while a panel is modal, and counts what
 * reaches the panel and what reaches the components it blocks. ModalScene sets up the usual layout
 * with the panel already modal, and the tests switch that state through the host. Release reports
 * may come only after messages have run, so the tests pump until one arrives, or for a fixed time
 * where none should.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxComponent.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    // A modal kit panel that counts the two modal reports it hears.
    class CountingPanel : public SxComponent
    {
    public:
        CountingPanel() : SxComponent("countingPanel") {}

        // Counts first and then forwards to SxComponent, as the release version below does, so the
        // kit's own handling still runs and the count does not replace it.
        void inputAttemptWhenModal() override
        {
            ++pressAttempts;
            SxComponent::inputAttemptWhenModal();
        }
        void inputAttemptOnMouseUpWhenModal() override
        {
            ++releaseAttempts;
            SxComponent::inputAttemptOnMouseUpWhenModal();
        }
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::darkgrey); }

        int pressAttempts = 0;
        int releaseAttempts = 0;
    };

    class ProbeButton : public juce::TextButton
    {
    public:
        ProbeButton() : juce::TextButton("blockedButton")
        {
            // A test that assigns its own onClick replaces this counter, and clicks then stays at
            // 0.
            onClick = [this] { ++clicks; };
        }
        void mouseUp(const juce::MouseEvent& e) override
        {
            // Counted apart from clicks, because a release can reach a button without making it
            // click. A blocked button should see neither.
            ++mouseUps;
            juce::TextButton::mouseUp(e);
        }

        int clicks = 0;
        int mouseUps = 0;
    };

    class DropTarget : public juce::Component, public juce::FileDragAndDropTarget
    {
    public:
        DropTarget() : juce::Component("dropTarget") {}
        // Accepts every drag, so if drops stays at 0 the cause is not the target refusing the
        // files.
        bool isInterestedInFileDrag(const juce::StringArray&) override { return true; }
        void filesDropped(const juce::StringArray&, int, int) override { ++drops; }

        int drops = 0;
    };

    class RecordingModelInput : public SxModelInputCallback
    {
    public:
        // Keeps the senders in order and with repeats, so one comparison checks both who reported
        // and how often.
        void onModelInput(juce::Component* sender) override { senders.push_back(sender); }
        std::vector<juce::Component*> senders;
    };

    // The main component with a button and, over another part of it, a panel
    // made modal through the host.
    struct ModalScene
    {
        // The body runs after all members are built, so the window already shows the main
        // component when the panel turns modal. The button covers x 20 to 159 and y 20 to 59,
        // which holds the point (60, 40) the tests click; the panel starts at x 400 and leaves it
        // clear.
        ModalScene()
        {
            button.setBounds(20, 20, 120, 40);
            host.mainComponent.addAndMakeVisible(button);
            panel.setBounds(400, 200, 300, 200);
            host.mainComponent.addAndMakeVisible(panel);
            panel.modelInputCallback = &modelInput;
            host.beginModalPanel(&panel, true);
        }
        // Also runs after tests that have ended the modal state themselves, so endModalPanel must
        // accept a panel that is no longer modal.
        ~ModalScene() { host.endModalPanel(&panel); }

        // Members are destroyed from the bottom up, so the window goes before the main component
        // it shows, and the host outlives the button and the panel placed in it.
        FakeHost host;
        ProbeButton button;
        CountingPanel panel;
        RecordingModelInput modelInput;
        TestWindow window { host.mainComponent };
        MouseDriver mouse;
    };
} // namespace

TEST(KitModalInput, BlockedPressAndReleaseReachTheModalPanelOnceEachAndTheButtonNothing)
{
    ModalScene scene;
    const juce::Point<int> overButton(60, 40);

    scene.mouse.press(scene.host.mainComponent, overButton);
    // Read without running messages in between: the report of the press has to be there as soon as
    // press returns.
    EXPECT_EQ(scene.panel.pressAttempts, 1);
    EXPECT_EQ(scene.panel.releaseAttempts, 0); // the button is still down
    scene.mouse.release(scene.host.mainComponent, overButton);

    ASSERT_TRUE(pumpUntil([&] { return scene.panel.releaseAttempts > 0; }));
    EXPECT_EQ(scene.panel.pressAttempts, 1);
    EXPECT_EQ(scene.panel.releaseAttempts, 1);
    // One entry for the whole click, although the panel hears of both the press and the release.
    EXPECT_EQ(scene.modelInput.senders, std::vector<juce::Component*> { &scene.panel });
    EXPECT_EQ(scene.button.clicks, 0);
    EXPECT_EQ(scene.button.mouseUps, 0);
}

TEST(KitModalInput, ReleaseOverAComponentBlockedSinceItsUnblockedPressReachesTheModalPanel)
{
    for (const bool heldAMoment : { false, true })
    {
        SCOPED_TRACE(heldAMoment ? "released after a moment" : "released with no message run since the panel came");
        // A new scene for each pass, so the counts start from zero both times.
        ModalScene scene;
        scene.host.endModalPanel(&scene.panel);
        const juce::Point<int> overButton(60, 40);

        // The press goes through; the panel turns modal before the release, as
        // one that the pressed component's own handler opened would.
        scene.mouse.press(scene.host.mainComponent, overButton);
        scene.host.beginModalPanel(&scene.panel, true);
        if (heldAMoment)
        {
            pumpFor(60); // the button stays down a moment, as a user's does
            scene.mouse.release(scene.host.mainComponent, overButton);
        }
        else
        {
            // Queued behind the panel on a busy machine: no timer has looked
            // for the panel since it came.
            scene.mouse.releaseAtOnce(scene.host.mainComponent, overButton);
        }

        ASSERT_TRUE(pumpUntil([&] { return scene.panel.releaseAttempts > 0; }));
        // The panel was not modal when the button went down, so only the release counts as an
        // attempt.
        EXPECT_EQ(scene.panel.pressAttempts, 0);
        EXPECT_EQ(scene.panel.releaseAttempts, 1);
        EXPECT_EQ(scene.modelInput.senders, std::vector<juce::Component*> { &scene.panel });
        EXPECT_EQ(scene.button.clicks, 0) << "a blocked button does not click";

        // A release that is no longer blocked is nobody's modal input.
        scene.host.endModalPanel(&scene.panel);
        // This click reaches the button and makes its first click, while the panel's count stays
        // at 1 from the blocked release.
        scene.mouse.click(scene.host.mainComponent, overButton);
        EXPECT_EQ(scene.panel.releaseAttempts, 1);
        EXPECT_EQ(scene.button.clicks, 1);
    }
}

TEST(KitModalInput, APanelMadeModalByTheReleaseItselfDoesNotHearOfIt)
{
    ModalScene scene;
    scene.host.endModalPanel(&scene.panel);
    // The button clicks while it handles the release, so the panel turns modal in the middle of a
    // release that was not blocked when it began.
    scene.button.onClick = [&] { scene.host.beginModalPanel(&scene.panel, true); };

    scene.mouse.click(scene.host.mainComponent, { 60, 40 });
    pumpFor(60); // a late report of the release would have come by now
    EXPECT_TRUE(scene.panel.isCurrentlyModal(false));
    EXPECT_EQ(scene.panel.releaseAttempts, 0);
}

TEST(KitModalInput, BlockedDropReachesTheModalPanelAsAnAttemptAndItsMouseUp)
{
    ModalScene scene;
    DropTarget target;
    target.setBounds(20, 300, 200, 100);
    scene.host.mainComponent.addAndMakeVisible(target);
    auto* peer = scene.window.getPeer();
    ASSERT_NE(peer, nullptr);

    juce::ComponentPeer::DragInfo drop;
    drop.files.add("/tmp/photo.png");
    // The peer expects a position relative to its own component, so the middle of the target, (70,
    // 350) in the main component, is converted to that.
    drop.position = peer->getComponent().getLocalPoint(&target, juce::Point<int>(50, 50));
    // The move comes first, as in a real drag, which hovers before it drops. The single press
    // attempt expected below covers both calls.
    peer->handleDragMove(drop);
    peer->handleDragDrop(drop);

    ASSERT_TRUE(pumpUntil([&] { return scene.panel.releaseAttempts > 0; }));
    EXPECT_EQ(scene.panel.pressAttempts, 1);
    EXPECT_EQ(scene.panel.releaseAttempts, 1);
    EXPECT_EQ(target.drops, 0);
}

TEST(KitModalInput, PressAndReleaseInsideTheModalPanelAreNoModalAttempt)
{
    ModalScene scene;

    scene.mouse.click(scene.panel, { 150, 100 });
    // A blocked click afterwards: once its report has come, a report of the
    // inside click would have come too.
    scene.mouse.click(scene.host.mainComponent, { 60, 40 });
    ASSERT_TRUE(pumpUntil([&] { return scene.panel.releaseAttempts > 0; }));

    EXPECT_EQ(scene.panel.pressAttempts, 1);
    EXPECT_EQ(scene.panel.releaseAttempts, 1);
    // The click outside accounts for this one entry, so the click inside added none.
    EXPECT_EQ(scene.modelInput.senders.size(), 1u);
}

TEST(KitModalInput, ClicksGoThroughOnceThePanelIsNoLongerModal)
{
    ModalScene scene;
    scene.host.endModalPanel(&scene.panel);

    scene.mouse.click(scene.host.mainComponent, { 60, 40 });

    EXPECT_EQ(scene.button.clicks, 1);
    EXPECT_EQ(scene.panel.pressAttempts, 0);
}

TEST(KitModalInput, TabStaysInsideTheModalPanel)
{
    FakeHost host;
    juce::TextEditor outside("outsideEditor");
    outside.setBounds(20, 20, 200, 30);
    host.mainComponent.addAndMakeVisible(outside);
    CountingPanel panel;
    panel.setBounds(400, 200, 300, 200);
    host.mainComponent.addAndMakeVisible(panel);
    juce::TextEditor first("firstEditor"), second("secondEditor");
    first.setBounds(10, 10, 200, 30);
    second.setBounds(10, 60, 200, 30);
    panel.addAndMakeVisible(first);
    panel.addAndMakeVisible(second);
    TestWindow window(host.mainComponent);
    // A window without the focus cannot hand it to an editor, so the Tab order could not be
    // observed.
    if (!window.getPeer()->isFocused())
        GTEST_SKIP() << "the test window did not receive the keyboard focus";

    host.beginModalPanel(&panel, true);
    first.grabKeyboardFocus();
    ASSERT_TRUE(first.hasKeyboardFocus(false));

    std::vector<juce::String> focused;
    // Starting from the first editor, three presses go to the second, wrap round to the first and
    // reach the second again. The outside editor could take the focus too, so its name would show
    // up here if Tab left the panel.
    for (int i = 0; i < 3; ++i)
    {
        pressKey(panel, juce::KeyPress(juce::KeyPress::tabKey));
        auto* now = juce::Component::getCurrentlyFocusedComponent();
        focused.push_back(now != nullptr ? now->getName() : juce::String("none"));
    }
    // Ended before the checks, while the panel and its editors still exist.
    host.endModalPanel(&panel);

    EXPECT_EQ(focused, (std::vector<juce::String> { "secondEditor", "firstEditor", "secondEditor" }));
    EXPECT_EQ(panel.pressAttempts, 0);
}
