/*
 * Checks that the display and message loop can show a native window, and that a snapshot of its
 * content has the right pixels. A component with a red left half and a blue right half makes a
 * wrong offset or size visible.
 */
#include "MessagePump.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
    class TwoColourComponent : public juce::Component
    {
    public:
        TwoColourComponent() { setSize(200, 100); }

        void paint(juce::Graphics& g) override
        {
            g.fillAll(juce::Colours::red);
            g.setColour(juce::Colours::blue);
            // The cut is made from a temporary rectangle, so it yields x from 100 to 199 and
            // leaves the component's bounds alone.
            g.fillRect(getLocalBounds().removeFromRight(100));
        }
    };
} // namespace

TEST(WindowSnapshot, RealWindowShowsAndSnapshotsItsContent)
{
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr) << "no display: run under Xvfb";

    juce::DocumentWindow window("Snapshot test", juce::Colours::black, juce::DocumentWindow::allButtons);
    window.setUsingNativeTitleBar(true);
    // The window takes ownership of the component, and true makes it fit itself to the 200 by 100
    // content.
    window.setContentOwned(new TwoColourComponent(), true);
    window.setVisible(true);
    ASSERT_TRUE(testing_support::dispatchMessagesUntil([&] { return window.isShowing(); }));
    EXPECT_TRUE(testing_support::dispatchPendingMessages());

    ASSERT_TRUE(window.isOnDesktop());
    ASSERT_NE(window.getPeer(), nullptr);

    auto* content = window.getContentComponent();
    ASSERT_NE(content, nullptr);
    const juce::Image snapshot = content->createComponentSnapshot(content->getLocalBounds());

    ASSERT_EQ(snapshot.getWidth(), 200);
    ASSERT_EQ(snapshot.getHeight(), 100);
    // Both samples lie 10 pixels or less from an outer edge, far from the colour change at 100.
    EXPECT_EQ(snapshot.getPixelAt(10, 50).getARGB(), juce::Colours::red.getARGB());
    EXPECT_EQ(snapshot.getPixelAt(190, 50).getARGB(), juce::Colours::blue.getARGB());
}
