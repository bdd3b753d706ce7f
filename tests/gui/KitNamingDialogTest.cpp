/*
 * Plays keystrokes and a hand-stepped clock against two modal dialogs that slide in from above the
 * window and hand a typed text to a callback. A test builds a DialogScene, runs the slide-in to
 * its end, types, presses Return or Escape, then advances the clock through the slide-out.
 * Stepping the clock lets a test stop just before the slide ends and tell what happens at the key
 * press from what happens at the end. SxNamingDialog reports after the slide-out,
 * SxTextEditSimpleDialog at the key press itself.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "MessagePump.h"
#include "SxClock.h"
#include "SxNamingDialog.h"
#include "SxTextEditSimpleDialog.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    struct NameRecorder : public SxNamingDialogCallback
    {
        struct Call
        {
            juce::String name, senderName;
            bool senderAlive;
        };

        void nameEntered(juce::String name, juce::Component* sender) override
        {
            // Name and parent are read during the call and kept by value, because the dialog may
            // be deleted before the test looks at them. A sender without a parent is recorded as
            // not alive.
            calls.push_back({ name, sender->getName(), sender->getParentComponent() != nullptr });
        }

        std::vector<Call> calls;
    };

    // A dialog over the FakeHost's main component, on a window, driven by a
    // stepped clock: it only slides as far as the test advances the clock.
    template <typename Dialog> struct DialogScene
    {
        DialogScene()
        {
            // Lets the main component hold the keyboard focus, which the Return test expects to
            // find there once the dialog gives it up.
            host.mainComponent.setWantsKeyboardFocus(true);
            dialog = new Dialog("PresetSaveDialog", &recorder, "Save Preset");
        }
        // A dialog that has closed has already deleted itself and left the pointer null, so the
        // delete does nothing then. One still open is deleted here, before the recorder, window
        // and host it was built on.
        ~DialogScene() { delete dialog.getComponent(); }

        // The dialog is 150 high, so at rest its top 25 px lie above the parent's top edge and 125
        // px show.
        static constexpr int restingY = -25;

        // Lets the clock run far enough for a slide (in or out) to end; the
        // slide's next step would have come within the pump.
        void advanceBeyondSlide()
        {
            // 500 ms is more than a slide-out takes: the tests below find it unfinished after 390
            // ms and finished after 410. The pump has a fixed length because callers also use it
            // to show that nothing moved.
            clock.advance(500);
            pumpFor(30);
        }
        // Lets the slide-in run to its end.
        bool finishSlideIn()
        {
            clock.advance(500);
            return pumpUntil([this] { return dialog->getY() == restingY; });
        }
        // Runs the clock until the slide-out has moved the dialog.
        bool startSlideOut(int milliseconds)
        {
            clock.advance(juce::uint32(milliseconds));
            // The null test comes first, so a dialog that deletes itself during the wait ends it
            // instead of being dereferenced. Callers must therefore check the pointer after a true
            // result.
            return pumpUntil([this] { return dialog == nullptr || dialog->getY() < restingY; });
        }
        void type(const juce::String& text)
        {
            // Characters go to the editor one key press at a time, so its filter and length limit
            // act on each as they would on real typing.
            for (auto c : text)
                pressKey(*dialog->getEditor(), juce::KeyPress(int(c), 0, c));
        }
        void press(int keyCode, int modifiers = 0)
        {
            // Aimed at the main component, so unlike type() it needs no living dialog.
            pressKey(host.mainComponent, juce::KeyPress(keyCode, juce::ModifierKeys(modifiers), 0));
        }

        // Members are destroyed in reverse order: the clock, declared first, outlasts everything
        // that might still read it, and the window goes before the main component it shows.
        sx::ScopedSteppedClock clock { 1000 };
        FakeHost host;
        TestWindow window { host.mainComponent };
        NameRecorder recorder;
        juce::Component::SafePointer<Dialog> dialog;
    };

    using NamingScene = DialogScene<SxNamingDialog>;
} // namespace

TEST(KitNamingDialog, RestsCentredAt25AboveTheTopWithTheButtonsInTheirColours)
{
    NamingScene scene;
    // Before the clock moves, the bottom edge is at -151 + 150 = -1, just out of sight. With 440
    // px on either side of its 400 the dialog is centred in a width of 1280.
    EXPECT_EQ(scene.dialog->getBounds(), juce::Rectangle<int>(440, -151, 400, 150));
    EXPECT_TRUE(scene.dialog->isCurrentlyModal(false));
    EXPECT_TRUE(scene.dialog->getEditor()->hasKeyboardFocus(false));

    ASSERT_TRUE(scene.finishSlideIn());
    EXPECT_EQ(scene.dialog->getBounds(), juce::Rectangle<int>(440, -25, 400, 150));
    EXPECT_EQ(scene.dialog->getEditor()->getBounds(), juce::Rectangle<int>(125, 60, 150, 25));
    // The buttons span 124 to 195 and 205 to 276, a 10-px gap centred on x 200, the middle of the
    // dialog.
    EXPECT_EQ(scene.dialog->getCancelButton()->getBounds(), juce::Rectangle<int>(124, 97, 71, 22));
    EXPECT_EQ(scene.dialog->getDoneButton()->getBounds(), juce::Rectangle<int>(205, 97, 71, 22));

    const auto image = snapshotOf(*scene.dialog);
    // Both samples lie 3 px inside a button's left edge (124 + 3 and 205 + 3) and at half its
    // height (97 + 11).
    EXPECT_TRUE(pixelNear(image, 127, 108, juce::Colour(79, 195, 212)));
    EXPECT_TRUE(pixelNear(image, 208, 108, juce::Colour(81, 196, 212)));
}

TEST(KitNamingDialog, TheFieldTakesOnlyTwentyAllowedCharactersTypedOrPasted)
{
    NamingScene scene;
    ASSERT_TRUE(scene.finishSlideIn());
    auto& editor = *scene.dialog->getEditor();

    scene.type("ab!c");
    EXPECT_EQ(editor.getText(), "abc");

    // These 17 characters and the "abc" already there make exactly 20, so the "r" typed next is
    // the one too many.
    scene.type("-_ 0123456789XYZq");
    EXPECT_EQ(editor.getText().length(), 20);
    scene.type("r");
    EXPECT_EQ(editor.getText(), "abc-_ 0123456789XYZq");

    // The field is full, so it has to be emptied before a paste can show anything. The paste then
    // loses its two forbidden characters and keeps the rest.
    editor.clear();
    juce::SystemClipboard::copyTextToClipboard("a/b.c");
    pressKey(editor, juce::KeyPress('v', juce::ModifierKeys::ctrlModifier, 0));
    EXPECT_EQ(editor.getText(), "abc");
}

TEST(KitNamingDialog, ReturnWithAModifierAndEscapeWithAModifierDoNothing)
{
    NamingScene scene;
    ASSERT_TRUE(scene.finishSlideIn());

    scene.press(juce::KeyPress::returnKey, juce::ModifierKeys::shiftModifier);
    scene.press(juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier);
    // If either key had begun to close the dialog, this much time would have carried it away from
    // its resting place.
    scene.advanceBeyondSlide();
    EXPECT_TRUE(scene.dialog->isCurrentlyModal(false));
    EXPECT_EQ(scene.dialog->getY(), -25);
    EXPECT_TRUE(scene.recorder.calls.empty());
}

TEST(KitNamingDialog, KeysAreIgnoredWhileItSlidesIn)
{
    NamingScene scene;
    // The clock has not moved yet, so the dialog is still at its starting position when the key
    // arrives.
    scene.press(juce::KeyPress::returnKey);
    ASSERT_TRUE(scene.finishSlideIn());
    // A second long advance shows that the early Return was dropped, not kept back until the
    // slide-in had ended.
    scene.advanceBeyondSlide();
    EXPECT_TRUE(scene.dialog->isCurrentlyModal(false));
    EXPECT_EQ(scene.dialog->getY(), -25);
    EXPECT_TRUE(scene.recorder.calls.empty());
}

TEST(KitNamingDialog, ReturnHandsOverOneNameAfterTheSlideOutThenTheDialogIsGone)
{
    NamingScene scene;
    ASSERT_TRUE(scene.finishSlideIn());
    scene.type("abc");

    scene.press(juce::KeyPress::returnKey);
    EXPECT_FALSE(scene.dialog->isCurrentlyModal(false));
    // The keys leave the dialog for the main component, which answers the program's keys.
    EXPECT_FALSE(scene.dialog->hasKeyboardFocus(true));
    EXPECT_EQ(juce::Component::getCurrentlyFocusedComponent(), &scene.host.mainComponent);
    // A second Return and a direct Done click arrive while the dialog is closing. Neither may add
    // a name, which the count at the end of the test checks.
    scene.press(juce::KeyPress::returnKey);
    scene.dialog->buttonClicked(scene.dialog->getDoneButton());

    // 390 ms moves the dialog but does not finish the slide: it still exists and nothing has been
    // reported.
    ASSERT_TRUE(scene.startSlideOut(390));
    ASSERT_NE(scene.dialog, nullptr);
    EXPECT_TRUE(scene.recorder.calls.empty());

    // Now 410 ms have passed since the key, which is beyond the end of the slide.
    scene.clock.advance(20);
    ASSERT_TRUE(pumpUntil([&] { return !scene.recorder.calls.empty(); }));
    EXPECT_EQ(scene.recorder.calls[0].name, "abc");
    EXPECT_EQ(scene.recorder.calls[0].senderName, "PresetSaveDialog");
    EXPECT_TRUE(scene.recorder.calls[0].senderAlive);
    // Nothing is pumped between the report and this check, so the deletion must come along with
    // the report.
    EXPECT_EQ(scene.dialog, nullptr);
    EXPECT_TRUE(scene.host.mainComponent.hasKeyboardFocus(false));

    pumpFor(50); // a second name would have come by now
    EXPECT_EQ(scene.recorder.calls.size(), 1u);
}

TEST(KitNamingDialog, EscapeClosesItWithoutAName)
{
    NamingScene scene;
    ASSERT_TRUE(scene.finishSlideIn());
    scene.type("abc");

    scene.press(juce::KeyPress::escapeKey);
    EXPECT_FALSE(scene.dialog->isCurrentlyModal(false));
    ASSERT_TRUE(scene.startSlideOut(390));
    EXPECT_NE(scene.dialog, nullptr);

    scene.clock.advance(20);
    ASSERT_TRUE(pumpUntil([&] { return scene.dialog == nullptr; }));
    // Empties the message queue, so a name still waiting there would be recorded before the check.
    ASSERT_TRUE(dispatchPendingMessages());
    EXPECT_TRUE(scene.recorder.calls.empty());
}

TEST(KitNamingDialog, NoNameReachesTheOwnerWhenTheDialogWasDeletedBeforeDelivery)
{
    // Deletes the dialog from a message queued before the name's message:
    // once the slide-out has ended, the dialog's children go first.
    struct DeleteBeforeDelivery : public juce::ComponentListener
    {
        void componentChildrenChanged(juce::Component& component) override
        {
            // The children are removed one after another, which can call this repeatedly; exchange
            // lets just the first call queue a deletion.
            if (std::exchange(queued, true))
                return;
            // The deletion is posted because the dialog is still in the middle of changing its
            // children here. The captured pointer turns null if the dialog goes first, and the
            // delete then does nothing.
            juce::MessageManager::callAsync([dialog = juce::Component::SafePointer<juce::Component>(&component)]
                                            { delete dialog.getComponent(); });
        }
        bool queued = false;
    };

    NamingScene scene;
    ASSERT_TRUE(scene.finishSlideIn());
    scene.type("abc");
    DeleteBeforeDelivery deleter;
    scene.dialog->addComponentListener(&deleter);

    scene.press(juce::KeyPress::returnKey);
    scene.advanceBeyondSlide();
    ASSERT_TRUE(pumpUntil([&] { return scene.dialog == nullptr; }));
    ASSERT_TRUE(dispatchPendingMessages());
    // Proves that the early deletion really was queued; an empty record alone would not show that
    // the case had occurred.
    EXPECT_TRUE(deleter.queued);
    EXPECT_TRUE(scene.recorder.calls.empty());
}

TEST(KitTextEditSimpleDialog, HandsTheTextOverDuringTheClickAndEndsAfterTheSlideOut)
{
    DialogScene<SxTextEditSimpleDialog> scene;
    EXPECT_EQ(scene.dialog->getDoneButton()->getName(), "SxTextEditSimpleDialogDoneButton");
    ASSERT_TRUE(scene.finishSlideIn());
    EXPECT_EQ(scene.dialog->getBounds(), juce::Rectangle<int>(440, -25, 400, 150));
    scene.type("my text");

    scene.press(juce::KeyPress::returnKey);
    // Nothing is pumped after the key, so the text must have been handed over during the key
    // press. The dialog is still modal at this point, whereas SxNamingDialog gives that up at
    // once.
    ASSERT_EQ(scene.recorder.calls.size(), 1u);
    EXPECT_EQ(scene.recorder.calls[0].name, "my text");
    EXPECT_EQ(scene.recorder.calls[0].senderName, "PresetSaveDialog");
    EXPECT_TRUE(scene.dialog->isCurrentlyModal(false));

    scene.advanceBeyondSlide();
    ASSERT_TRUE(pumpUntil([&] { return scene.dialog == nullptr; }));
    EXPECT_EQ(juce::Component::getCurrentlyModalComponent(), nullptr);
    EXPECT_EQ(scene.recorder.calls.size(), 1u);
}
