/*
 * Keeps buttons, pictures and labels as parallel lists that addSegment grows together, then places
 * the buttons side by side in one container. Selection is shown by swapping a button's pictures
 * and label colour. The selected button also loses this row as its listener, which is why clicking
 * it again does nothing.
 */
#include "PresetSegmentController.h"

#include "SxComponentTree.h"

namespace
{
    const char* const labelID = "SxTiledButtonsLabel";
} // namespace

PresetSegmentController::PresetSegmentController() = default;

PresetSegmentController::~PresetSegmentController()
{
    // The labels are created with new, and a JUCE component does not delete its children by
    // itself.
    for (auto& button : buttons)
        button->deleteAllChildren();
}

void PresetSegmentController::addSegment(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                                         const juce::String& label)
{
    auto button = std::make_unique<juce::ImageButton>("newButton");
    const Pictures own { normal, over.isValid() ? over : normal, down.isValid() ? down : over };
    showPictures(*button, own);
    buttons.push_back(std::move(button));
    pictures.push_back(own);
    labels.add(label);
    // The first segment's normal picture sets the width for the whole row: 120 pixels wide gives
    // segments of 60.
    segmentWidth = buttons.front()->getNormalImage().getWidth() / 2;
    // Read here and not in layoutSegments, so a height set after the last addSegment does not
    // reach the buttons.
    segmentHeight = getHeight();
}

void PresetSegmentController::layoutSegments()
{
    const juce::String width(segmentWidth * (int)buttons.size());
    container = std::make_unique<juce::Component>();
    addAndMakeVisible(*container);
    sx::setBounds(*container, "0, 0, left + " + width + ", top + parent.height");
    for (size_t i = 0; i < buttons.size(); ++i)
    {
        juce::ImageButton& button = *buttons[i];
        // buttonClicked reads the index back from this name.
        button.setName(juce::String((int)i));
        button.setBounds((int)i * segmentWidth, 0, segmentWidth, segmentHeight);
        button.removeListener(this);
        button.addListener(this);
        container->addAndMakeVisible(button);
        button.toFront(false);

        auto* label = new juce::Label(labelID, labels[(int)i]);
        label->setComponentID(labelID);
        label->setFont(juce::Font(13.0f));
        label->setColour(juce::Label::textColourId, normalTextColour);
        label->setJustificationType(juce::Justification::centred);
        label->setInterceptsMouseClicks(false, false);
        button.addAndMakeVisible(label);
        label->setSize(190, 23);
        label->setCentreRelative(0.5f, 0.5f);
    }
    // Replaces the left-aligned bounds set above. Three segments of 60 in a 300-px row start at
    // 150 - 90 = 60.
    if (centred)
        sx::setBounds(*container, "(parent.width / 2) - (width / 2), 0, left + " + width + ", top + parent.height");
    selectSegment(0);
}

void PresetSegmentController::selectSegment(int index)
{
    if (index < 0 || index >= (int)buttons.size())
        return;
    // Gives the old segment its own pictures, listener and text colour back. Selecting the same
    // index again undoes and reapplies them, ending in the same state.
    if (selected >= 0)
    {
        juce::ImageButton& previous = *buttons[(size_t)selected];
        showPictures(previous, pictures[(size_t)selected]);
        previous.removeListener(this);
        previous.addListener(this);
        setLabelColour(previous, normalTextColour);
    }
    juce::ImageButton& button = *buttons[(size_t)index];
    const juce::Image down = pictures[(size_t)index].down;
    showPictures(button, { down, down, down });
    button.repaint();
    setLabelColour(button, selectedTextColour);
    button.removeListener(this);
    selected = index;
}

void PresetSegmentController::setEnabled(bool shouldBeEnabled)
{
    // JUCE's setEnabled is not virtual, so clickable follows only calls made on this type.
    juce::Component::setEnabled(shouldBeEnabled);
    clickable = shouldBeEnabled;
}

void PresetSegmentController::buttonClicked(juce::Button* button)
{
    if (!clickable)
        return;
    const int index = button->getName().getIntValue();
    selectSegment(index);
    if (callback != nullptr)
        callback->segmentClicked(index, this, button);
}

juce::ImageButton* PresetSegmentController::getSegment(int index) const
{
    return index >= 0 && index < (int)buttons.size() ? buttons[(size_t)index].get() : nullptr;
}

void PresetSegmentController::showPictures(juce::ImageButton& button, const Pictures& shown)
{
    // The pictures stretch to the button's size without keeping their proportions, and pixels less
    // than half opaque do not take the mouse.
    button.setImages(false, true, false, shown.normal, 1.0f, {}, shown.over, 1.0f, {}, shown.down, 1.0f, {}, 0.5f);
}

void PresetSegmentController::setLabelColour(juce::Button& button, juce::Colour colour)
{
    if (auto* label = dynamic_cast<juce::Label*>(button.findChildWithID(labelID)))
        label->setColour(juce::Label::textColourId, colour);
}
