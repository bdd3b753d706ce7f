/*
 * Holds framework components by raw pointer, by value and by SafePointer.
 */
#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

class Widgets
{
    juce::Slider* slider = nullptr;
    void mouseDown(const juce::MouseEvent& event);
    juce::Component panel;
    juce::Component::SafePointer<juce::Component> watched;
};
