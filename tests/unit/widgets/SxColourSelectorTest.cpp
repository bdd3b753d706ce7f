/*
 * Drives the colour selectors through their public calls and their sliders' text boxes, then
 * compares pixel bounds and colours with fixed numbers. Layout checks size the selector first,
 * because the expected positions hold for that size alone. Typing checks open the editor of a
 * slider's label, press return and run the message queue before they look at the colour, the
 * delegate or the change counter. The small recorders at the top make it possible to check that a
 * callback did not come.
 */
#include "SxColorSelector.h"

#include "MessagePump.h"

#include <gtest/gtest.h>

namespace
{
    struct ChangeCounter : juce::ChangeListener
    {
        // Counts deliveries, not sends: a ChangeBroadcaster posts its message, so a zero here
        // means something once the queue has run.
        void changeListenerCallback(juce::ChangeBroadcaster*) override { ++changes; }
        int changes = 0;
    };

    struct ReturnRecorder : SxColourSelectorDelegate
    {
        // Keeps the sender pointers, so a test can check both how often return was reported and by
        // which selector.
        void colourSelectorReturnKeyPressed(SxColourSelectorBase* selector) override { selectors.push_back(selector); }
        std::vector<SxColourSelectorBase*> selectors;
    };

    // Takes the first direct child that is a Label as the box to type into. A slider without one
    // gives nullptr, so callers assert on the result before they open the editor.
    juce::Label* valueBoxOf(juce::Slider& slider)
    {
        for (auto* child : slider.getChildren())
            if (auto* label = dynamic_cast<juce::Label*>(child))
                return label;
        return nullptr;
    }
} // namespace

TEST(SxColorSelector, LaysOutTheStockPartsWithAndWithoutAlpha)
{
    SxColorSelector selector;
    selector.setBounds(0, 0, 300, 300);

    EXPECT_EQ(selector.getPreviewArea(), juce::Rectangle<int>(4, 4, 292, 30));
    EXPECT_EQ(selector.getColourSpace().getBounds(), juce::Rectangle<int>(4, 38, 247, 188));
    EXPECT_EQ(selector.getHueStrip().getBounds(), juce::Rectangle<int>(255, 38, 41, 188));
    // The square ends at 38 + 188 = 226, where the first slider begins; the tops then step by 23.
    const int sliderTops[] = { 226, 249, 272 };
    for (int i = 0; i < 3; ++i)
    {
        const auto& slider = selector.getSlider(i);
        EXPECT_TRUE(slider.isVisible()) << i;
        EXPECT_EQ(slider.getX(), 60) << i;
        EXPECT_EQ(slider.getWidth(), 216) << i;
        EXPECT_EQ(slider.getY(), sliderTops[i]) << i;
        EXPECT_EQ(slider.getTextBoxPosition(), juce::Slider::TextBoxLeft);
        EXPECT_EQ(slider.getTextBoxWidth(), 40);
        EXPECT_EQ(slider.getTextBoxHeight(), 20);
        EXPECT_TRUE(slider.isTextBoxEditable());
    }
    EXPECT_FALSE(selector.getSlider(3).isVisible());
    EXPECT_EQ(selector.getSlider(0).getName(), "Red");
    EXPECT_EQ(selector.getSlider(3).getName(), "Alpha");
    EXPECT_EQ(selector.getCurrentColour(), juce::Colours::white);

    selector.setSections(selector.getSections() | SxColourSelectorBase::showAlphaChannel);
    EXPECT_TRUE(selector.getSlider(3).isVisible());
    // The fourth slider takes its room from the square, which drops from 188 to 168 pixels; hiding
    // the slider below must give those 20 pixels back.
    EXPECT_EQ(selector.getColourSpace().getHeight(), 168);
    EXPECT_EQ(selector.getSlider(3).getY(), selector.getSlider(2).getBottom() + 2);

    selector.setSections(selector.getSections() & ~SxColourSelectorBase::showAlphaChannel);
    EXPECT_FALSE(selector.getSlider(3).isVisible());
    EXPECT_EQ(selector.getColourSpace().getHeight(), 188);
}

TEST(SxColorSelector, AlphaIsKeptOnlyWhileItsSectionIsShown)
{
    SxColorSelector selector;
    selector.setCurrentColour(juce::Colour::fromRGBA(10, 20, 30, 40));
    // The alpha of 40 is dropped and the colour comes back opaque, because the alpha section is
    // not shown yet.
    EXPECT_EQ(selector.getCurrentColour(), juce::Colour(10, 20, 30));

    selector.setSections(selector.getSections() | SxColourSelectorBase::showAlphaChannel);
    selector.setCurrentColour(juce::Colour::fromRGBA(10, 20, 30, 40));
    EXPECT_EQ(selector.getCurrentColour(), juce::Colour::fromRGBA(10, 20, 30, 40));
    EXPECT_EQ(selector.getSlider(3).getValue(), 40.0);
    EXPECT_EQ(selector.getSlider(1).getValue(), 20.0);
}

TEST(SxColorSelector, SettingAndTypingSendNoChangeMessageButReturnReachesTheDelegate)
{
    SxColorSelector selector;
    selector.setBounds(0, 0, 300, 300);
    ChangeCounter counter;
    ReturnRecorder delegate;
    selector.addChangeListener(&counter);
    selector.delegate = &delegate;

    // Sets green and blue to values that typing into the red box must leave alone, so the later
    // check shows that one channel changed.
    selector.setCurrentColour(juce::Colour(135, 206, 250));
    EXPECT_EQ(selector.getSlider(2).getValue(), 250.0);

    auto* box = valueBoxOf(selector.getSlider(0));
    ASSERT_NE(box, nullptr);
    box->showEditor();
    auto* editor = box->getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("12", false);
    editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // The change message would arrive through the queue, so without this dispatch the zero count
    // below would prove nothing.
    ASSERT_TRUE(testing_support::dispatchPendingMessages());

    EXPECT_EQ(selector.getCurrentColour(), juce::Colour(12, 206, 250));
    ASSERT_EQ(delegate.selectors.size(), 1u);
    EXPECT_EQ(delegate.selectors[0], &selector);

    EXPECT_EQ(counter.changes, 0) << "typing is announced only at the next release or drag end";

    selector.delegate = nullptr;
    // The editor is fetched again from the label, as the one used above closed with its return
    // key. With no delegate set, return must still be handled, and the recorder stays at one
    // entry.
    box->showEditor();
    box->getCurrentTextEditor()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(testing_support::dispatchPendingMessages());
    EXPECT_EQ(delegate.selectors.size(), 1u);
    // The counter is declared after the selector and so is destroyed first; the selector must not
    // keep a pointer to it.
    selector.removeChangeListener(&counter);
}

TEST(SxColourSelectorBase, TheCompactLayoutPutsThePreviewLeftOfTheSquareAndIgnoresReturn)
{
    SxColourSelectorBase selector(SxColourSelectorBase::showColourAtTop | SxColourSelectorBase::showSliders |
                                      SxColourSelectorBase::showColourspace,
                                  4, 7, SxColourSelectorBase::Layout::compact);
    selector.setBounds(0, 0, 240, 260);
    // The preview is inset by 7 from the top and bottom of the 158 pixel square: 158 - 2 * 7 =
    // 144.
    EXPECT_EQ(selector.getPreviewArea(), juce::Rectangle<int>(0, 7, 30, 144));
    EXPECT_EQ(selector.getColourSpace().getBounds(), juce::Rectangle<int>(35, 0, 153, 158));
    EXPECT_EQ(selector.getHueStrip().getBounds(), juce::Rectangle<int>(200, 0, 40, 158));
    const int sliderTops[] = { 186, 209, 232 };
    for (int i = 0; i < 3; ++i)
    {
        const auto bounds = selector.getSlider(i).getBounds();
        EXPECT_EQ(bounds.getX(), 48) << i;
        EXPECT_EQ(bounds.getWidth(), 173) << i;
        EXPECT_EQ(bounds.getY(), sliderTops[i]) << i;
    }
    EXPECT_FALSE(selector.getSlider(3).isVisible());

    ReturnRecorder delegate;
    selector.delegate = &delegate;
    auto* box = valueBoxOf(selector.getSlider(1));
    ASSERT_NE(box, nullptr);
    box->showEditor();
    ASSERT_NE(box->getCurrentTextEditor(), nullptr);
    box->getCurrentTextEditor()->setText("40", false);
    box->getCurrentTextEditor()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(testing_support::dispatchPendingMessages());
    // The selector starts out white, so typing 40 into the second slider changes green alone. The
    // value is taken over even though the delegate hears nothing.
    EXPECT_EQ(selector.getCurrentColour(), juce::Colour(255, 40, 255));
    EXPECT_TRUE(delegate.selectors.empty());
}
