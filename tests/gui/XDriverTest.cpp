// The X driver that tests of the built program use: it finds a window by its
// title, moves it, and clicks and types into it through the X server, shown
// here on a window of this process.
#include "XDriver.h"
#include "GuiHarness.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    class ProbeWindow : public juce::DocumentWindow
    {
    public:
        ProbeWindow() : juce::DocumentWindow("XDriver probe", juce::Colours::lightgrey, 0)
        {
            setUsingNativeTitleBar(true);
            content.setSize(300, 200);
            button.setBounds(20, 20, 100, 40);
            editor.setBounds(20, 100, 200, 30);
            content.addAndMakeVisible(button);
            content.addAndMakeVisible(editor);
            setContentNonOwned(&content, true);
            setVisible(true);
        }
        ~ProbeWindow() override { clearContentComponent(); }

        juce::Component content;
        juce::TextButton button { "probe" };
        juce::TextEditor editor;
    };
} // namespace

TEST(XDriverTest, FindsMovesClicksAndTypesIntoAWindowByItsTitle)
{
    XDriver driver;
    ASSERT_TRUE(driver.isOpen()) << "needs a display with XTEST";
    ProbeWindow window;
    ASSERT_TRUE(pumpUntil([&] { return window.isShowing(); }));

    const auto found = driver.findWindow("XDriver probe", std::chrono::milliseconds(messageWaitLimitMs));
    ASSERT_TRUE(found);
    EXPECT_FALSE(driver.findWindow("XDriver probe", std::chrono::milliseconds(0), *found)) << "only one such window";
    ASSERT_TRUE(driver.move(*found, 300, 200));
    ASSERT_TRUE(pumpUntil([&] { return window.getScreenPosition() == juce::Point<int>(300, 200); }));

    int clicks = 0;
    window.button.onClick = [&] { ++clicks; };
    driver.click(*found, 70, 40);
    ASSERT_TRUE(pumpUntil([&] { return clicks == 1; }));

    driver.click(*found, 100, 115);
    ASSERT_TRUE(pumpUntil([&] { return window.editor.hasKeyboardFocus(true); }));
    driver.type("z");
    driver.type("a", true); // select all
    driver.type("q");
    ASSERT_TRUE(pumpUntil([&] { return window.editor.getText() == "q"; })) << window.editor.getText();
}
