/*
 * Runs the drop-in alerts and the fading message in a fake host window and checks their layout,
 * timing, answers and deletion. An alert is given no parent: with a FakeHost alive it puts itself
 * under the host's main component, and without one it is never shown. Sliding follows a stepped
 * clock that the tests advance by hand, while timers and deletion need the message loop, so most
 * checks pump messages until a condition holds. Alerts can delete themselves, so they are held
 * through SafePointers, which turn null when that happens.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "SxAlertComponent.h"
#include "SxAlertFadeMessage.h"
#include "SxAppHost.h"
#include "SxClock.h"
#include "SxComponentTree.h"
#include "SxImageButton.h"
#include "SxOkCancelAlert.h"

#include <gtest/gtest.h>

#include <vector>

using namespace testing_support;

namespace
{
    // The creator's callback: what it heard and how things stood then.
    class Answers : public SxControlChangedCallback
    {
    public:
        // Each call adds one entry to all three vectors, so the same index in each describes the
        // same answer.
        void controlChanged(juce::Component* sender) override
        {
            // The name is copied because the sender may be deleted before the test looks at the
            // result.
            senders.push_back(sender != nullptr ? sender->getName() : juce::String());
            modalCounts.push_back(juce::ModalComponentManager::getInstance()->getNumModalComponents());
            alertAlive.push_back(watched != nullptr);
        }

        // Set by the test once the alert exists, since the alert's constructor already takes this
        // callback. Where a test leaves it unset, alertAlive records false and says nothing about
        // the alert.
        juce::Component::SafePointer<juce::Component> watched;
        std::vector<juce::String> senders;
        std::vector<int> modalCounts;
        std::vector<bool> alertAlive;
    };

    juce::Button& buttonOf(juce::Component& alert, const juce::String& name)
    {
        // The result is null both when no descendant has the name and when the one found is not a
        // button.
        auto* button = dynamic_cast<juce::Button*>(sx::findDescendantByName(alert, name));
        EXPECT_NE(button, nullptr) << name;
        return *button;
    }

    // Ends the slide-in: the stepped clock moves the animator on, and timer 1
    // gives the alert its resting placement.
    void finishSlideIn(sx::ScopedSteppedClock& clock, SxAlertPanel& alert)
    {
        // Both conditions are needed: the slide may have ended while timer 1 has yet to set the
        // resting place. The clock moves on by 10 each time the condition is tried, so the slide
        // advances only while messages are being pumped.
        ASSERT_TRUE(pumpUntil(
            [&]
            {
                clock.advance(10);
                return !alert.isSliding() && !alert.isTimerRunning(1);
            }));
        EXPECT_EQ(alert.getY(), -25);
    }

    // Smallest rectangle holding every pixel that is not fully transparent, or an empty one if
    // nothing was drawn. Pixels at (3, 5) and (7, 9) alone give x 3, y 5, width 5, height 5.
    juce::Rectangle<int> inkBounds(const juce::Image& image)
    {
        juce::Rectangle<int> ink;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                if (image.getPixelAt(x, y).getAlpha() > 0)
                    ink = ink.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1) : ink.getUnion({ x, y, 1, 1 });
        return ink;
    }
} // namespace

TEST(KitAlerts, PlainAlertDropsInIgnoresEarlyClicksAndAnswersAfterItsModalStateEnds)
{
    FakeHost host;
    TestWindow window(host.mainComponent);
    MouseDriver mouse;
    sx::ScopedSteppedClock clock(1000);
    Answers answers;

    juce::Component::SafePointer<SxAlertComponent> alert(
        new SxAlertComponent("refusedSaveAlert", "Not saved", "The folder is read-only.", &answers));
    answers.watched = alert.getComponent();
    EXPECT_EQ(alert->getParentComponent(), &host.mainComponent);
    // Centred across a host 1280 wide: (1280 - 600) / 2 = 340. With a height of 200 and y at -201
    // the bottom edge is at -1, just out of sight above the host.
    EXPECT_EQ(alert->getBounds(), juce::Rectangle<int>(340, -201, 600, 200));
    EXPECT_TRUE(alert->isCurrentlyModal());
    EXPECT_FALSE(host.isToolbarEnabled());
    EXPECT_TRUE(host.alertSoundAllowed());
    EXPECT_EQ(alert->getTimerInterval(1), 300);

    auto& ok = buttonOf(*alert, "sxAlertDoneButton");
    EXPECT_EQ(ok.getBounds(), juce::Rectangle<int>(251, 149, 97, 31));

    // Still sliding in: the click is ignored.
    EXPECT_TRUE(alert->isSliding());
    // triggerClick only posts the click, so the pending messages must be dispatched before the
    // timers can show whether it was ignored.
    ok.triggerClick();
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_FALSE(alert->isTimerRunning(2));
    EXPECT_FALSE(alert->isTimerRunning(3));

    finishSlideIn(clock, *alert);
    EXPECT_EQ(alert->getBounds(), juce::Rectangle<int>(340, -25, 600, 200));
    // A resting alert follows the host's width and keeps its height on screen: (1000 - 600) / 2 =
    // 200, with y still -25.
    host.mainComponent.setSize(1000, 800);
    EXPECT_EQ(alert->getBounds(), juce::Rectangle<int>(200, -25, 600, 200));
    host.mainComponent.setSize(FakeHost::mainWidth, FakeHost::mainHeight);

    // Keys do nothing.
    pressKey(*alert, juce::KeyPress(juce::KeyPress::returnKey));
    pressKey(*alert, juce::KeyPress(juce::KeyPress::escapeKey));
    EXPECT_FALSE(alert->isTimerRunning(2));
    ASSERT_TRUE(answers.senders.empty());

    // The point is relative to the button and is the middle of its 97 by 31 area.
    mouse.click(ok, { 48, 15 });
    ASSERT_TRUE(alert->isTimerRunning(2));
    EXPECT_TRUE(alert->isSliding());
    EXPECT_EQ(alert->getTimerInterval(2), 300);
    EXPECT_EQ(alert->getTimerInterval(3), 600);
    // The click only starts the way out. The answer is still to come and the alert stays modal
    // until then.
    EXPECT_TRUE(answers.senders.empty());
    EXPECT_TRUE(alert->isCurrentlyModal());

    // Unlike finishSlideIn, this condition does not advance the clock, so the answer must not
    // depend on the slide out being played to its end.
    ASSERT_TRUE(pumpUntil([&] { return !answers.senders.empty(); }));
    EXPECT_EQ(answers.senders, std::vector<juce::String> { "refusedSaveAlert" });
    // No modal component is left when the creator hears the answer, though the alert itself still
    // exists.
    EXPECT_EQ(answers.modalCounts.front(), 0);
    EXPECT_TRUE(answers.alertAlive.front());
    EXPECT_TRUE(host.isToolbarEnabled());

    EXPECT_TRUE(pumpUntil([&] { return alert == nullptr; }));
    // Checked after the deletion, so a second answer sent while the alert goes away would be
    // caught too.
    EXPECT_EQ(answers.senders.size(), 1u);
    EXPECT_EQ(host.mainComponent.getNumChildComponents(), 1);
}

TEST(KitAlerts, PlainAlertWithoutCallbackStillLeavesAndDeletesItself)
{
    FakeHost host;
    TestWindow window(host.mainComponent);
    MouseDriver mouse;
    sx::ScopedSteppedClock clock(1000);

    juce::Component::SafePointer<SxAlertComponent> alert(new SxAlertComponent("alert", "Title", "Message", nullptr));
    finishSlideIn(clock, *alert);
    mouse.click(buttonOf(*alert, "sxAlertDoneButton"), { 48, 15 });
    EXPECT_TRUE(pumpUntil([&] { return alert == nullptr; }));
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    EXPECT_TRUE(host.isToolbarEnabled());
}

TEST(KitAlerts, AlertsWithoutAHostAreNotShownAndStillDeleteThemselves)
{
    // The case means something only if no host is left over from an earlier test.
    ASSERT_EQ(SxAppHost::getInstance(), nullptr);
    Answers answers;
    juce::Component::SafePointer<SxAlertComponent> plain(
        new SxAlertComponent("alert", "Title", "Message", &answers));
    juce::Component::SafePointer<SxPluginAlertComponent> quit(
        new SxPluginAlertComponent("quitAlert", "Quit or Apply?", "Plugin is active", &answers));
    // Deletion does not happen inside the constructors' callers at once but is waited for through
    // the message loop; the creator hears no answer.
    EXPECT_TRUE(pumpUntil([&] { return plain == nullptr && quit == nullptr; }));
    EXPECT_TRUE(answers.senders.empty());
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}

TEST(KitAlerts, QuitAlertAppliesAtOnceQuitsAndCancelsLater)
{
    FakeHost host;
    TestWindow window(host.mainComponent);
    MouseDriver mouse;
    sx::ScopedSteppedClock clock(1000);
    const juce::String title = "Quit or Apply?", message = "Plugin is active, would you like to Quit or Apply?";

    {
        Answers answers;
        juce::Component::SafePointer<SxPluginAlertComponent> alert(
            new SxPluginAlertComponent("pluginQuitAlert", title, message, &answers));
        // Apply and Quit sit together at the right, 10 apart (366 + 97 = 463, then 473), while
        // Cancel ends at 291, 75 before Quit.
        EXPECT_EQ(alert->getApplyButton()->getBounds(), juce::Rectangle<int>(473, 135, 97, 31));
        EXPECT_EQ(alert->getQuitButton()->getBounds(), juce::Rectangle<int>(366, 135, 97, 31));
        EXPECT_EQ(alert->getCancelButton()->getBounds(), juce::Rectangle<int>(194, 135, 97, 31));
        finishSlideIn(clock, *alert);

        mouse.click(*alert->getApplyButton(), { 48, 15 });
        // Nothing is pumped between the click and this check: Apply answers during the click
        // itself, with the modal state already ended.
        ASSERT_EQ(answers.senders, std::vector<juce::String> { "pluginQuitAlertApplyButton" });
        EXPECT_EQ(answers.modalCounts.front(), 0);
        for (const int id : { 2, 3, 20 })
            EXPECT_FALSE(alert->isTimerRunning(id)) << id;
        delete alert.getComponent(); // the shell ends the program after Apply
    }
    {
        Answers answers;
        juce::Component::SafePointer<SxPluginAlertComponent> alert(
            new SxPluginAlertComponent("pluginQuitAlert", title, message, &answers));
        finishSlideIn(clock, *alert);

        mouse.click(*alert->getQuitButton(), { 48, 15 });
        EXPECT_TRUE(answers.senders.empty());
        // Quit ends the modal state at once but holds its answer back until timer 20 has run.
        EXPECT_FALSE(alert->isCurrentlyModal());
        EXPECT_EQ(alert->getTimerInterval(20), 300);
        ASSERT_TRUE(pumpUntil([&] { return !answers.senders.empty(); }));
        EXPECT_EQ(answers.senders, std::vector<juce::String> { "pluginQuitAlertQuitButton" });
        EXPECT_FALSE(alert->isTimerRunning(3));
        ASSERT_NE(alert, nullptr);
        // After Quit the alert does not delete itself, so the test must, or it would still be on
        // the host in the next block.
        delete alert.getComponent();
    }
    {
        Answers answers;
        juce::Component::SafePointer<SxPluginAlertComponent> alert(
            new SxPluginAlertComponent("pluginQuitAlert", title, message, &answers));
        answers.watched = alert.getComponent();
        finishSlideIn(clock, *alert);

        mouse.click(*alert->getCancelButton(), { 48, 15 });
        EXPECT_TRUE(answers.senders.empty());
        EXPECT_EQ(alert->getTimerInterval(2), 300);
        EXPECT_EQ(alert->getTimerInterval(3), 600);
        ASSERT_TRUE(pumpUntil([&] { return !answers.senders.empty(); }));
        // Cancel reports the alert's bare name, whereas Apply and Quit add the button to it.
        EXPECT_EQ(answers.senders, std::vector<juce::String> { "pluginQuitAlert" });
        EXPECT_TRUE(answers.alertAlive.front());
        EXPECT_TRUE(pumpUntil([&] { return alert == nullptr; }));
        EXPECT_TRUE(host.isToolbarEnabled());
    }
}

// What a window test's "at rest" waits on: an alert counts as having a step to come from its
// slide-in until its resting place is set, and again from the answering key until it is gone,
// also once its slide out has ended and the answer is still to come. One left in place after
// its last step (the quit alert after Quit) counts no more.
TEST(KitAlerts, AnAlertCountsAsHavingStepsToComeUntilItIsAnsweredAndGone)
{
    FakeHost host;
    TestWindow window(host.mainComponent);
    MouseDriver mouse;
    sx::ScopedSteppedClock clock(1000);
    // The count is shared by the whole process, so an alert left by an earlier test would shift
    // every number below.
    ASSERT_EQ(SxAlertPanel::withStepsToComeInProcess(), 0);

    std::vector<bool> answers;
    std::vector<int> countsAtAnswer;
    juce::Component::SafePointer<SxOkCancelAlert> question(sx::askOkCancel(
        "Crop Image?", "This will clear your layers back to the defaults",
        [&](bool ok)
        {
            answers.push_back(ok);
            // Read inside the callback to catch the moment between the answer and the deletion,
            // when the alert must still count.
            countsAtAnswer.push_back(SxAlertPanel::withStepsToComeInProcess());
        },
        SxOkCancelAlert::Keys::returnAndEscape));
    EXPECT_EQ(SxAlertPanel::withStepsToComeInProcess(), 1) << "sliding in";
    finishSlideIn(clock, *question);
    EXPECT_EQ(SxAlertPanel::withStepsToComeInProcess(), 0) << "at rest, waiting for the user";

    pressKey(*question, juce::KeyPress(juce::KeyPress::escapeKey));
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            clock.advance(50);
            return !question->isSliding();
        }));
    EXPECT_EQ(SxAlertPanel::withStepsToComeInProcess(), 1) << "slid out, its answer and its going still to come";
    ASSERT_TRUE(pumpUntil([&] { return question == nullptr; }));
    EXPECT_EQ(answers, std::vector<bool> { false });
    EXPECT_EQ(countsAtAnswer, std::vector<int> { 1 }) << "its deletion still to come";
    EXPECT_EQ(SxAlertPanel::withStepsToComeInProcess(), 0);

    juce::Component::SafePointer<SxPluginAlertComponent> quit(
        new SxPluginAlertComponent("pluginQuitAlert", "Quit or Apply?", "Plugin is active", nullptr));
    finishSlideIn(clock, *quit);
    mouse.click(*quit->getQuitButton(), { 48, 15 });
    EXPECT_EQ(SxAlertPanel::withStepsToComeInProcess(), 1);
    // With no callback given, the end of the quit timer is what shows that the last step is done.
    ASSERT_TRUE(pumpUntil([&] { return !quit->isTimerRunning(SxAlertPanel::quitTimer); }));
    EXPECT_EQ(SxAlertPanel::withStepsToComeInProcess(), 0) << "left in place, out of sight, with nothing to come";
    delete quit.getComponent();
}

TEST(KitAlerts, MessageOfOneLineIsCentredVerticallyAndOneWithABreakStartsAtTheTop)
{
    SxAlertPaintComponent message;
    message.setSize(435, 90);

    message.text = "The photo was saved.";
    const auto oneLine = inkBounds(snapshotOf(message));
    ASSERT_FALSE(oneLine.isEmpty());
    EXPECT_LE(oneLine.getX(), 2);
    // Half of the height of 90 is 45; the tolerance of 4 allows for glyphs whose ink is not
    // centred within their line.
    EXPECT_NEAR(oneLine.getCentreY(), 45, 4);

    message.text = "The photo was saved.\nIt is in your pictures folder.";
    const auto twoLines = inkBounds(snapshotOf(message));
    EXPECT_LE(twoLines.getY(), 5);
    // Being more than 10 taller than the single line shows that the second line was really drawn.
    EXPECT_GT(twoLines.getHeight(), oneLine.getHeight() + 10);
}

TEST(KitFadeMessage, CoversTheHostFadesAndDeletesItself)
{
    FakeHost host;
    TestWindow window(host.mainComponent);

    juce::Component::SafePointer<SxAlertFadeMessage> toast(new SxAlertFadeMessage("savedMessage", "Saved", nullptr));
    EXPECT_EQ(toast->getName(), "savedMessage");
    EXPECT_EQ(toast->getParentComponent(), &host.mainComponent);
    EXPECT_EQ(toast->getBounds(), host.mainComponent.getLocalBounds());
    ASSERT_EQ(toast->getNumChildComponents(), 1);
    const auto* box = toast->getChildComponent(0);
    // The box is centred in the 1280 by 720 host, so it starts at x = 640 - 118 = 522 and ends at
    // 758.
    EXPECT_EQ(box->getBounds(), juce::Rectangle<int>(236, 169).withCentre({ 640, 360 }));
    EXPECT_NE(sx::findDescendantByName(*toast, "SxAlertFadeMessageLabel"), nullptr);
    EXPECT_EQ(toast->getAlpha(), 0.0f);

    // The null check comes first because the message may delete itself while pumping; if it went
    // without timer 2 being seen, the wait fails.
    ASSERT_TRUE(pumpUntil([&] { return toast != nullptr && toast->isTimerRunning(2); }));
    ASSERT_TRUE(pumpUntil([&] { return toast == nullptr; }));
    EXPECT_EQ(host.mainComponent.getNumChildComponents(), 1);
}

TEST(KitFadeMessage, PressBesideTheBoxDismissesItAtOnceAndAPressOnTheBoxDoesNot)
{
    FakeHost host;
    TestWindow window(host.mainComponent);
    MouseDriver mouse;

    juce::Component::SafePointer<SxAlertFadeMessage> toast(new SxAlertFadeMessage("savedMessage", "Saved", nullptr));
    ASSERT_TRUE(pumpUntil([&] { return toast->isVisible() && toast->getAlpha() > 0.0f; }));

    // The middle of the host lies inside the box, so neither press nor release may dismiss the
    // message.
    mouse.press(host.mainComponent, { 640, 360 });
    mouse.release(host.mainComponent, { 640, 360 });
    ASSERT_NE(toast, nullptr);

    mouse.press(host.mainComponent, { 50, 50 });
    // Checked before the release: the press alone, at a point well outside the box, deletes the
    // message.
    EXPECT_EQ(toast, nullptr);
    mouse.release(host.mainComponent, { 50, 50 });
    EXPECT_EQ(host.mainComponent.getNumChildComponents(), 1);
}
