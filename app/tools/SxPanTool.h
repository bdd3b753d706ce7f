#pragma once

#include "SxImageButton.h"
#include "SxToolItem.h"

#include <memory>

// The hand tool: a picture button ("panTool") on the tool row, without an
// option panel. While it is the current tool, dragging on the canvas moves the
// image. It owns its button.
class SxPanTool : public SxToolItem
{
public:
    SxPanTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
              const juce::Image& down);

    juce::Button& getToolButton() override { return *button; }
    juce::Component* getOptionPanel() override { return nullptr; }

private:
    std::unique_ptr<SxImageButton> button;
};
