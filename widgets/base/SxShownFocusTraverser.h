#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The framework's keyboard-focus order without the components the kit counts
// as hidden: a component at alpha 0, or inside one, keeps its visible flag
// (rows and pages are hidden by transparency alone) but is never offered focus.
class SxShownFocusTraverser : public juce::KeyboardFocusTraverser
{
public:
    juce::Component* getDefaultComponent(juce::Component* parentComponent) override;
    juce::Component* getNextComponent(juce::Component* current) override;
    juce::Component* getPreviousComponent(juce::Component* current) override;
    std::vector<juce::Component*> getAllComponents(juce::Component* parentComponent) override;
};
