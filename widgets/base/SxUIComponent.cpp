#include "SxUIComponent.h"

#include "SxComponentTree.h"

#include <vector>

SxUIComponent::SxUIComponent(const juce::String& componentName) : SxComponent(componentName)
{
}

void SxUIComponent::update()
{
    juce::Array<juce::Component*> descendants;
    sx::collectDescendants(*this, descendants);
    // A control deleted by an earlier one's update is skipped, not touched.
    const std::vector<juce::Component::SafePointer<juce::Component>> walk(descendants.begin(), descendants.end());
    for (const auto& descendant : walk)
        if (auto* control = dynamic_cast<SxUpdateComponent*>(descendant.getComponent()))
            control->update();
}
