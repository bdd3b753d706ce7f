/*
 * Joins a caption and a segment row and carries the index both ways: a click comes in through
 * segmentChanged and goes out to the bound int, while update brings the int back to the row.
 */
#include "SxLabelSegmentController.h"

#include "SxComponentTree.h"

SxLabelSegmentController::SxLabelSegmentController(const juce::String& componentName, const juce::String& caption,
                                                   int* boundValue, bool labelBeside)
    : SxComponent({}), value(boundValue), label(new SxLabel("SxLabelSegmentControllerLabel", caption)),
      segments(new SegmentController())
{
    setName(componentName);

    label->setFont(juce::Font(12.0f, juce::Font::plain));
    label->setColour(juce::Label::textColourId, juce::Colour(250, 250, 250));
    addAndMakeVisible(label);
    label->setBounds(0, 0, 190, 20);
    label->setJustificationType(juce::Justification::left);
    label->setInterceptsMouseClicks(false, false);

    segments->setName("presetSegmentController");
    addAndMakeVisible(segments);
    sx::setBounds(*segments, "8, 20, left + parent.width - 8, top + 27");
    segments->callback = this;

    if (labelBeside)
    {
        label->setTopLeftPosition(0, 3);
        const int captionWidth = label->getRequiredWidth();
        // A caption 60 px wide in a 200-px parent puts the left edge at 65 and the right at 65 +
        // 200 - 60 - 5 = 200.
        sx::setBounds(*segments, juce::String::formatted("%d + 5, 0, left + parent.width - %d - 5, top + 27",
                                                         captionWidth, captionWidth));
    }
}

SxLabelSegmentController::~SxLabelSegmentController()
{
    deleteChildrenLastFirst(*this);
}

void SxLabelSegmentController::update()
{
    if (value == nullptr)
        return;
    // Keeps the bound value unclamped: 9 with four segments shows the last one, yet lastIndex and
    // the int stay 9.
    lastIndex = *value;
    segments->selectSegment(lastIndex);
}

void SxLabelSegmentController::segmentChanged(int index, juce::Component*)
{
    lastIndex = index;
    // Written before the callback, so the owner already finds the new index in its model.
    if (value != nullptr)
        *value = index;
    if (callback != nullptr)
        callback->controlChanged(this);
}
