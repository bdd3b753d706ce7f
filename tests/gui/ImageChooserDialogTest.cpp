/*
 * Checks that asking for an image returns at once while the dialog opens later from the message
 * loop, and that cancelling it reports the empty file. The dialog is found by going through JUCE's
 * top-level windows for a visible one with the expected title.
 */
#include "ImageChooser.h"
#include "MessagePump.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    juce::TopLevelWindow* findWindow(const juce::String& title)
    {
        for (int i = 0; i < juce::TopLevelWindow::getNumTopLevelWindows(); ++i)
            if (juce::TopLevelWindow* window = juce::TopLevelWindow::getTopLevelWindow(i);
                window->getName() == title && window->isVisible())
                return window;
        return nullptr;
    }
} // namespace

TEST(ImageChooserDialog, OpensWithoutBlockingAndCancelGivesTheEmptyFile)
{
    bool answered = false;
    juce::File chosen("/not/yet");
    chooseImageFile(
        [&](const juce::File& file)
        {
            answered = true;
            chosen = file;
        });
    EXPECT_FALSE(answered); // the call returned before any answer

    using testing_support::dispatchMessagesUntil;
    ASSERT_TRUE(dispatchMessagesUntil([] { return findWindow("Image Selection") != nullptr; }));

    juce::ModalComponentManager::getInstance()->cancelAllModalComponents();
    ASSERT_TRUE(dispatchMessagesUntil([&] { return answered; }));
    EXPECT_TRUE(testing_support::dispatchPendingMessages());
    // The starting path differs from the empty file, so this comparison holds just when the
    // callback has assigned its argument.
    EXPECT_EQ(chosen, juce::File());
    EXPECT_EQ(findWindow("Image Selection"), nullptr);
}
