/*
 * Checks a colour selector in its compact layout: the colour it previews, when a drag is announced
 * and what its swatch menu stores. Changes are announced through the message loop, so
 * ChangeCounter is read after pumping. SwatchSelector supplies the swatch storage that the base
 * class reaches through virtual calls, and counts the writes so that a needless one shows.
 */
#include "FakeHost.h"
#include "GuiHarness.h"
#include "SxColourSelectorBase.h"

#include <gtest/gtest.h>

using namespace testing_support;

namespace
{
    constexpr int allButAlpha = SxColourSelectorBase::showColourAtTop | SxColourSelectorBase::showSliders |
                                SxColourSelectorBase::showColourspace;

    // A compact selector with two swatches that counts the colours stored
    // into them.
    struct SwatchSelector : public SxColourSelectorBase
    {
        SwatchSelector() : SxColourSelectorBase(allButAlpha, 4, 7, Layout::compact) {}
        int getNumSwatches() const override { return 2; }
        juce::Colour getSwatchColour(int index) const override { return swatches[static_cast<size_t>(index)]; }
        void setSwatchColour(int index, juce::Colour colour) override
        {
            swatches[static_cast<size_t>(index)] = colour;
            ++stores;
        }
        // Black at first, so that storing (200, 50, 50) is a real change.
        std::array<juce::Colour, 2> swatches { juce::Colours::black, juce::Colours::black };
        int stores = 0;
    };

    struct ChangeCounter : juce::ChangeListener
    {
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    };

    // Popup menus are windows of their own on the desktop, found here by name. Null means that
    // none is showing; callers look again before each use, since a closed menu may be deleted.
    juce::Component* openMenuWindow()
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* window = desktop.getComponent(i); window->getName() == "menu" && window->isShowing())
                return window;
        return nullptr;
    }
} // namespace

TEST(KitCompactColourSelector, ShowsTheColourLeftOfTheSquareAndAnnouncesASquareDragAtRelease)
{
    FakeHost host;
    SxColourSelectorBase selector(allButAlpha, 4, 7, SxColourSelectorBase::Layout::compact);
    selector.setSize(240, 260);
    TestWindow window(selector);
    ChangeCounter counter;
    selector.addChangeListener(&counter);
    selector.setCurrentColour(juce::Colour(30, 120, 200));
    EXPECT_TRUE(pixelNear(snapshotOf(selector), 15, 15, juce::Colour(30, 120, 200)));

    MouseDriver mouse;
    mouse.press(selector.getColourSpace(), { 40, 40 });
    mouse.dragTo(selector.getColourSpace(), { 100, 60 });
    pumpFor(100); // a change announced during the drag would have come by now
    // The listener was added before setCurrentColour, so 0 also shows that setting the colour from
    // code announces nothing.
    EXPECT_EQ(counter.changes, 0);
    mouse.release(selector.getColourSpace(), { 100, 60 });
    ASSERT_TRUE(pumpUntil([&] { return counter.changes == 1; }));
    EXPECT_NE(selector.getCurrentColour(), juce::Colour(30, 120, 200));
    EXPECT_TRUE(pixelNear(snapshotOf(selector), 15, 15, selector.getCurrentColour()));
    // The counter is declared after the selector and so destroyed first; it has to leave the
    // listener list before that.
    selector.removeChangeListener(&counter);
}

TEST(KitCompactColourSelector, ASwatchMenuStoresTheCurrentColourOnlyWhenItDiffers)
{
    FakeHost host;
    SwatchSelector selector;
    selector.setSize(240, 300);
    TestWindow window(selector);
    selector.setCurrentColour(juce::Colour(200, 50, 50));
    juce::Component* swatch = nullptr;
    // The swatches are the visible children below y 240. The leftmost one is index 0, which the
    // checks at the end read.
    for (auto* child : selector.getChildren())
        if (child->isVisible() && child->getY() > 240)
            swatch = swatch == nullptr || child->getX() < swatch->getX() ? child : swatch;
    ASSERT_NE(swatch, nullptr);

    MouseDriver mouse;
    // Round 0 stores into a black swatch. In round 1 the swatch already holds the colour, so the
    // count must stay 1; the wait then ends with the menu's closing, and the pause after it
    // catches a late store. Two downs and Return pick the second entry, the one that stores.
    for (int round = 0; round < 2; ++round)
    {
        mouse.click(*swatch, { 5, 5 });
        ASSERT_TRUE(pumpUntil([&] { return openMenuWindow() != nullptr; }));
        // The menu is asked for at each key: a window of another program taking the
        // focus closes it.
        for (const auto& key : { juce::KeyPress::downKey, juce::KeyPress::downKey, juce::KeyPress::returnKey })
        {
            auto* menu = openMenuWindow();
            ASSERT_NE(menu, nullptr);
            menu->keyPressed(juce::KeyPress(key));
            ASSERT_TRUE(dispatchPendingMessages());
        }
        ASSERT_TRUE(pumpUntil([&] { return openMenuWindow() == nullptr && selector.stores == 1; })) << round;
        pumpFor(50); // a second store would have come by now
        EXPECT_EQ(selector.swatches[0], juce::Colour(200, 50, 50)) << round;
        EXPECT_EQ(selector.stores, 1) << round;
    }
}
