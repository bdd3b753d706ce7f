/*
 * Shows a ring for the brush size at the mouse pointer while a slider is dragged.
 * SxBrushSizeSlider makes the ring at the first change of a drag, resizes and moves it on further
 * ones and deletes it at the end, passing each event on to SxLabelSliderPro as well.
 */
#include "SxBrushSizeSlider.h"

#include "SxAppHost.h"
#include "SxSliderBase.h"

SxBrushSizeComponent::SxBrushSizeComponent(int size) : SxComponent({}), brushSize(size)
{
    setInterceptsMouseClicks(false, false);
    auto* host = SxAppHost::getInstance();
    // The main component only displays the ring and does not own it; the ring's destructor takes
    // it off the parent. Without a host it stays unseen.
    if (auto* main = host != nullptr ? host->getMainComponent() : nullptr)
        main->addAndMakeVisible(this, -1);
}

SxBrushSizeComponent::~SxBrushSizeComponent() = default;

float SxBrushSizeComponent::zoom() const
{
    auto* host = SxAppHost::getInstance();
    return host != nullptr ? host->getZoom() : 1.0f;
}

void SxBrushSizeComponent::setBrushSize(int size)
{
    brushSize = size;
    // A brush of 20 at zoom 2 gives a side of 55, with a circle of 20 x 2 x 0.8 - 2 = 30 inside.
    const int side = static_cast<int>(static_cast<float>(brushSize) * zoom() + 15.0f);
    const auto* parent = getParentComponent();
    const auto pointer = parent != nullptr ? parent->getMouseXYRelative() : juce::Point<int>();
    setBounds(pointer.x - side / 2, pointer.y - side / 2, side, side);
    repaint();
}

void SxBrushSizeComponent::paint(juce::Graphics& g)
{
    const float diameter = static_cast<float>(brushSize) * zoom() * 0.8f - 2.0f;
    // A brush of 2 at zoom 1 comes to -0.4, so nothing is drawn.
    if (diameter <= 0.0f)
        return;
    g.setColour(juce::Colours::white);
    g.drawEllipse(getLocalBounds().toFloat().withSizeKeepingCentre(diameter, diameter), 1.0f);
}

SxBrushSizeSlider::SxBrushSizeSlider(const juce::String& componentName, const juce::String& captionText)
    : SxLabelSliderPro(componentName, nullptr, captionText)
{
}

SxBrushSizeSlider::~SxBrushSizeSlider() = default;

void SxBrushSizeSlider::sliderValueChanged(juce::Slider* slider)
{
    const bool dragged = !valueWasTyped && innerSlider != nullptr && innerSlider->isMouseButtonDown();
    // A typed number holds the ring back for one change only.
    valueWasTyped = false;
    if (dragged)
    {
        const int size = static_cast<int>(innerSlider->getValue());
        if (preview == nullptr)
            preview = std::make_unique<SxBrushSizeComponent>(size);
        // Needed for a new ring too, as its constructor sets no bounds.
        preview->setBrushSize(size);
    }
    SxLabelSliderPro::sliderValueChanged(slider);
}

void SxBrushSizeSlider::sliderDragEnded(juce::Slider* slider)
{
    preview.reset();
    SxLabelSliderPro::sliderDragEnded(slider);
}

void SxBrushSizeSlider::numberEntered(juce::String text, int value)
{
    SxLabelSliderPro::numberEntered(text, value);
    valueWasTyped = true;
}

void SxBrushSizeSlider::numberEditFinished(juce::String text, int value)
{
    SxLabelSliderPro::numberEditFinished(text, value);
    valueWasTyped = true;
}
