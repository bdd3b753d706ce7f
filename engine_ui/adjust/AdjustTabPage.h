#pragma once

#include "LayerPanel.h"
#include "SxMainTabComponent.h"

// A layer's Adjust page as the kit shows it: a tab page of the main tab
// controller that the layer owns while its controls are shown.
class AdjustTabPage : public SxMainTabComponent, public LayerPanel
{
public:
    using SxMainTabComponent::SxMainTabComponent;

    void showAsTabPage(const juce::String& name, juce::Rectangle<int> bounds, bool visible) override;
    void update() override;
    void deleteChildComponents() override;
};
