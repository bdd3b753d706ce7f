/*
 * Checks the rule that decides whether a tooltip may show for a component at a given screen point.
 * One button and one cover share a small window, and each case rearranges them before asking the
 * tooltip class about a point.
 */
#include "GuiHarness.h"
#include "SxTooltipWindow.h"

#include <gtest/gtest.h>

using namespace testing_support;

// A tip belongs to the component the window shows at the pointer now: not to
// one moved away, hidden or covered since the pointer entered it.
TEST(KitTooltipWindow, ATipBelongsOnlyToTheShowingComponentThatTheWindowHoldsAtThePointer)
{
    juce::Component content;
    content.setSize(300, 200);
    juce::TextButton button("tipped"), cover("cover");
    button.setTooltip("Save Preset.");
    button.setBounds(10, 10, 100, 30);
    content.addAndMakeVisible(button);
    // Added hidden, so that it takes no part until a case shows it.
    content.addChildComponent(cover);
    TestWindow window(content);

    struct Case
    {
        const char* what;
        std::function<void()> arrange;
        juce::Point<int> pointInContent;
        bool expected;
    };
    const Case cases[] = {
        { "over the button", [] {}, { 50, 20 }, true },
        { "beside the button", [] {}, { 200, 20 }, false },
        { "where the button was before a layout", [&] { button.setTopLeftPosition(150, 150); }, { 50, 20 }, false },
        { "over the hidden button", [&] { button.setVisible(false); }, { 50, 20 }, false },
        { "over the button covered by another",
          [&]
          {
              cover.setBounds(button.getBounds());
              cover.setVisible(true);
          },
          { 50, 20 }, false },
    };
    for (const Case& c : cases)
    {
        // Each case starts from the same layout, because the ones before it may have moved, hidden
        // or covered the button.
        button.setBounds(10, 10, 100, 30);
        button.setVisible(true);
        cover.setVisible(false);
        c.arrange();
        // The question is asked in screen coordinates, hence the conversion.
        EXPECT_EQ(SxTooltipWindow::isUnderPoint(button, content.localPointToGlobal(c.pointInContent)), c.expected)
            << c.what;
    }
}
