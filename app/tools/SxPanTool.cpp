/*
 * Builds the tool's button and gives it one picture for each of the normal, over and down states,
 * with transparent black as every overlay colour.
 */
#include "SxPanTool.h"

SxPanTool::SxPanTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                     const juce::Image& down)
    : button(std::make_unique<SxImageButton>(toolName))
{
    sx::setButtonImages(*button, false, true, true, normal, 1.0f, juce::Colours::transparentBlack, over, 1.0f,
                        juce::Colours::transparentBlack, down, 1.0f, juce::Colours::transparentBlack);
    button->setTooltip("Use this to move the image within the app.");
}
