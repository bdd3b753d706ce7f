#pragma once

#include "SxComponent.h"
#include "SxLabelSliderPro.h"

#include <memory>

// A ring of a painting brush's size on top of the host's main component,
// centred on the mouse pointer: a component of side brushSize x zoom + 15
// (zoom: the host's canvas zoom) with a white outline circle of diameter
// brushSize x zoom x 0.8 - 2 in its middle. It takes no clicks.
class SxBrushSizeComponent : public SxComponent
{
public:
    explicit SxBrushSizeComponent(int brushSize);
    ~SxBrushSizeComponent() override;

    // Sizes the ring for the brush and centres it on the pointer.
    virtual void setBrushSize(int size);
    int getBrushSize() const { return brushSize; }

    void paint(juce::Graphics& g) override;

private:
    float zoom() const;

    int brushSize;
};

// The brush-size row of a painting tool: an SxLabelSliderPro that shows an
// SxBrushSizeComponent of the slider's value (truncated) while the slider is
// dragged with the mouse, and removes it when the drag ends. A typed number,
// a key or an owner's change shows no ring.
class SxBrushSizeSlider : public SxLabelSliderPro
{
public:
    SxBrushSizeSlider(const juce::String& componentName, const juce::String& captionText);
    ~SxBrushSizeSlider() override;

    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;
    void numberEntered(juce::String text, int value) override;
    void numberEditFinished(juce::String text, int value) override;

    // The ring while a drag shows one; null otherwise.
    SxBrushSizeComponent* getPreview() const { return preview.get(); }

private:
    std::unique_ptr<SxBrushSizeComponent> preview;
    bool valueWasTyped = false;
};
