#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

class PresetSegmentController;

class PresetSegmentControllerCallback
{
public:
    virtual ~PresetSegmentControllerCallback() = default;
    // After a click has selected the segment at index.
    virtual void segmentClicked(int index, PresetSegmentController* row, juce::Button* button)
    {
        juce::ignoreUnused(index, row, button);
    }
};

// A row of picture segments, one per group of presets, each with the group's
// name across it; exactly one shows as selected (its down picture in every
// state). Every segment is half its normal picture's width and the row's
// height, so the pictures show at half their pixel size.
//
// Calling order: name, bounds (final height), callback and settings, then
// addSegment per group, then layoutSegments, which selects segment 0 without
// telling the callback. A click on another segment selects it and then calls
// back with its index; clicks on the selected segment or while the row is
// disabled do nothing. A row without segments has nothing to select.
// Message thread only.
class PresetSegmentController : public juce::Component, public juce::Button::Listener
{
public:
    PresetSegmentController();
    ~PresetSegmentController() override;

    void addSegment(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                    const juce::String& label);
    void layoutSegments();
    // Shows the segment as selected without telling the callback; an index
    // outside the segments does nothing.
    void selectSegment(int index);

    void setEnabled(bool shouldBeEnabled);
    void paint(juce::Graphics&) override {}
    void buttonClicked(juce::Button* button) override;

    int getNumSegments() const { return (int)buttons.size(); }
    // The selected segment; -1 before the first selection.
    int getSelectedIndex() const { return selected; }
    juce::ImageButton* getSegment(int index) const;
    juce::Component* getContainer() const { return container.get(); }
    int getSegmentWidth() const { return segmentWidth; }

    // Settings, before layoutSegments.
    bool centred = true;
    juce::Colour selectedTextColour = juce::Colours::white;
    juce::Colour normalTextColour { 72, 72, 72 };
    // Not owned.
    PresetSegmentControllerCallback* callback = nullptr;

private:
    struct Pictures
    {
        juce::Image normal, over, down;
    };

    static void showPictures(juce::ImageButton& button, const Pictures& pictures);
    static void setLabelColour(juce::Button& button, juce::Colour colour);

    int segmentWidth = 0;
    int segmentHeight = 0;
    bool clickable = true;
    std::unique_ptr<juce::Component> container;
    std::vector<std::unique_ptr<juce::ImageButton>> buttons;
    std::vector<Pictures> pictures;
    juce::StringArray labels;
    int selected = -1;
};
