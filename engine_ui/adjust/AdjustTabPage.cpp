/*
 * Lets one object serve as tab component and layer panel by passing the panel calls on to
 * component code.
 */
#include "AdjustTabPage.h"

void AdjustTabPage::showAsTabPage(const juce::String& name, juce::Rectangle<int> bounds, bool visible)
{
    setName(name);
    setBounds(bounds);
    setVisible(visible);
}

void AdjustTabPage::update()
{
    SxMainTabComponent::update();
}

void AdjustTabPage::deleteChildComponents()
{
    deleteChildrenLastFirst(*this);
}
