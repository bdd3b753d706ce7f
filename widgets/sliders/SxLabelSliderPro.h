#pragma once

#include "EditableNumber.h"
#include "SxSlider.h"

// The slider row of the piece and texture panels: a caption (80 wide), the
// slider and a 36 x 18 number box at the right that shows the value as a whole
// number (value x 100 in percent mode) and takes a typed one.
// - Every drag step writes the bound variable; the one listener (addListener
//   replaces it; it is not added to the slider) hears sliderValueChanged once,
//   at drag end, and once per typed number (when the box loses focus).
// - setRange makes the slider continuous and puts the box in percent mode for
//   a maximum of 1 or less.
// - Hovering over the row turns the caption (87, 195, 211) and shows the box's
//   grey background; leaving restores both.
class SxLabelSliderPro : public SxSlider, public EditableNumberCallback
{
public:
    // `unused` is taken for the callers' sake and ignored.
    SxLabelSliderPro(const juce::String& componentName, juce::Component* unused, const juce::String& captionText);
    ~SxLabelSliderPro() override;

    void addListener(juce::Slider::Listener* newListener) override;
    virtual void setValue(double value, juce::NotificationType notification);
    virtual void setRange(double minimum, double maximum, double step);
    // Box limits: minimum and maximum (x 100 and rounded half away from zero in
    // percent mode), truncated toward zero. The slider gets step 0.
    virtual void setNumberRange(double minimum, double maximum, bool percent);
    virtual void refreshNumberText();

    void update() override;
    void mouseMove(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseEnter(const juce::MouseEvent&) override {}
    void mouseDown(const juce::MouseEvent&) override {}
    void mouseDrag(const juce::MouseEvent&) override {}
    void mouseUp(const juce::MouseEvent&) override {}

    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;
    void numberEntered(juce::String text, int value) override;
    void numberEditFinished(juce::String text, int value) override;

    SxLabel* getCaption() const { return caption; }
    EditableNumber* getNumberBox() const { return numberBox; }
    bool isPercentMode() const { return percentMode; }

private:
    SxLabel* caption;
    EditableNumber* numberBox;
    int numberMin = 0;
    int numberMax = 0;
    bool percentMode = true;
    juce::Slider::Listener* listener = nullptr;

    JUCE_DECLARE_NON_COPYABLE(SxLabelSliderPro)
};
