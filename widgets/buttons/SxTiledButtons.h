#pragma once

#include "SxComponent.h"

// A holder for a row of buttons that listens to them: it notes the name of the
// button last clicked and does nothing else. Its owner fills the lists.
class SxTiledButtons : public SxComponent, public juce::Button::Listener
{
public:
    explicit SxTiledButtons(const juce::String& componentName);
    ~SxTiledButtons() override;

    void buttonClicked(juce::Button* button) override;

    const juce::String& getLastClickedName() const { return lastClickedName; }

    juce::Array<int> buttonIds;
    juce::Array<int> buttonWidths;
    juce::StringArray buttonNames;

private:
    juce::String lastClickedName;
};
