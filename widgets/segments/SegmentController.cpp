/*
 * Collects names first, then turns them into buttons inside a container in one go. The selection
 * object keeps plain pointers to those buttons and switches between them, while deletion goes
 * through the container's children.
 */
#include "SegmentController.h"

#include "SxComponent.h"
#include "SxComponentTree.h"

SegmentController::SegmentController() = default;

SegmentController::~SegmentController()
{
    if (container != nullptr)
        deleteChildrenLastFirst(*container);
}

void SegmentController::addSegment(const juce::String& name)
{
    names.add(name.isEmpty() ? juce::String(names.size() + 1) : name);
}

void SegmentController::buildButtons()
{
    if (container != nullptr)
        deleteChildrenLastFirst(*container);
    container.reset();
    // Drops the pointers to the buttons just deleted, before new ones are added or the method
    // returns early.
    selection.forget();

    const int count = names.size();
    if (count == 0)
        return;

    const int width = getWidth();
    const int segmentWidth = (fillWidth ? width : width - 10) / count;
    container = std::make_unique<juce::Component>();
    addAndMakeVisible(*container);
    sx::setBounds(*container, "0, 0, parent.width, parent.height");

    int x = 0;
    for (int i = 0; i < count; ++i)
    {
        int w = segmentWidth;
        // Integer division can leave pixels over: width 100 with three segments gives 33, 33 and
        // 34. With fillWidth false it gives 30, 30 and 40. A lone segment is not stretched.
        if (i == count - 1 && i > 0 && x + w < width)
            w = width - x;
        auto button = sx::makeSegmentButton(i, count, this, names[i], static_cast<float>(fontHeight), w, getHeight());
        button->setTooltip(tooltips.isEmpty() ? commonTooltip : tooltips[i]);
        button->setBounds(x, 0, w, getHeight());
        button->addListener(this);
        container->addAndMakeVisible(button.get());
        button->toFront(false);
        selection.add(button.release());
        x += w;
    }
    selectSegment(0);
}

void SegmentController::selectSegment(int index)
{
    const int count = selection.size();
    if (count == 0)
        return;
    // With four segments, both -1 and 9 select index 3.
    selection.select(index >= 0 && index < count ? index : count - 1);
}

void SegmentController::buttonClicked(juce::Button* button)
{
    if (!isAcceptingClicks() || selection.isSelected(button))
        return;
    const int index = button->getName().getIntValue();
    selectSegment(index);
    if (callback != nullptr)
        callback->segmentChanged(index, this);
}
