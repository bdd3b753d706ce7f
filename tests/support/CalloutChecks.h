#pragma once

#include "GuiHarness.h"
#include "SxCallOutBox.h"
#include "SxLayoutComponent.h"
#include "SxScroller.h"

// Checks shared by the tests of the tools' settings call-outs.
namespace testing_support
{
    // Whether `box` is a tool's open call-out: named `name`, filled at alpha
    // 0.75, modal and a child of `main`.
    inline testing::AssertionResult isOpenToolCallout(SxCallOutBox* box, const juce::String& name,
                                                      const juce::Component& main)
    {
        if (box == nullptr)
            return testing::AssertionFailure() << "no call-out";
        if (box->getName() != name)
            return testing::AssertionFailure() << "named " << box->getName();
        if (box->fillAlpha != 0.75f)
            return testing::AssertionFailure() << "alpha " << box->fillAlpha;
        if (!box->isCurrentlyModal(false))
            return testing::AssertionFailure() << "not modal";
        if (box->getParentComponent() != &main)
            return testing::AssertionFailure() << "not in the main component";
        return testing::AssertionSuccess();
    }

    // Whether the call-out's rows stand still: no scroll bar, and a drag over
    // them does not scroll.
    inline testing::AssertionResult doesNotScroll(const SxLayoutComponent* content)
    {
        if (content == nullptr)
            return testing::AssertionFailure() << "no content";
        const SxScroller* scroller = content->getScroller();
        if (scroller->isVerticalScrollBarShown() || scroller->isHorizontalScrollBarShown())
            return testing::AssertionFailure() << "a scroll bar shows";
        if (scroller->dragScrollEnabled)
            return testing::AssertionFailure() << "a drag scrolls";
        return testing::AssertionSuccess();
    }

    // Presses the slider's thumb in its middle and drags it 80 px past its
    // right end, still held; returns where to let go.
    inline juce::Point<int> dragPastTheEnd(MouseDriver& mouse, juce::Slider& slider)
    {
        const juce::Point<int> middle = slider.getLocalBounds().getCentre();
        mouse.press(slider, middle);
        mouse.dragTo(slider, middle + juce::Point<int>(60, 0));
        const juce::Point<int> end(slider.getWidth() + 80, middle.y);
        mouse.dragTo(slider, end);
        return end;
    }

    // Presses Escape on the box and waits until box and content are deleted
    // and no component is modal.
    inline testing::AssertionResult escapeDeletesCallout(juce::Component& box, juce::Component& content)
    {
        juce::Component::SafePointer<juce::Component> boxLeft(&box), contentLeft(&content);
        pressKey(box, juce::KeyPress(juce::KeyPress::escapeKey));
        if (!pumpUntil([&] { return boxLeft == nullptr && contentLeft == nullptr; }))
            return testing::AssertionFailure() << "the box or its content is still there";
        if (juce::Component::getCurrentlyModalComponent() != nullptr)
            return testing::AssertionFailure() << "a component is still modal";
        return testing::AssertionSuccess();
    }
} // namespace testing_support
