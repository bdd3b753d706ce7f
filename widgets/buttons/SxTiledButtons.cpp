/*
 * Deletes its children with itself and keeps a clicked button's name rather than its pointer, so
 * the name stays valid after the button is gone.
 */
#include "SxTiledButtons.h"

SxTiledButtons::SxTiledButtons(const juce::String& componentName) : SxComponent(componentName)
{
}

SxTiledButtons::~SxTiledButtons()
{
    deleteChildrenLastFirst(*this);
}

void SxTiledButtons::buttonClicked(juce::Button* button)
{
    lastClickedName = button->getName();
}
