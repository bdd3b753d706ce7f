/*
 * Gives the kit's bases their teardown, hit test, focus order and modal input. Both destructors
 * run the same loop, because the framework's own destructor detaches children without deleting
 * them. A blocked press arms the shared watcher, whose later call is passed on to the registered
 * callback.
 */
#include "SxComponent.h"

#include "SxComponentTree.h"
#include "SxShownFocusTraverser.h"

void deleteChildrenLastFirst(juce::Component& parent)
{
    // The count is read afresh on each pass, so a child whose destructor takes siblings away
    // leaves no stale index.
    while (parent.getNumChildComponents() > 0)
    {
        juce::Component* last = parent.getChildComponent(parent.getNumChildComponents() - 1);
        last->setPositioner(nullptr);
        parent.removeChildComponent(last);
        delete last;
    }
}

SxComponent::SxComponent(const juce::String& componentName) : juce::Component(componentName)
{
}

SxComponent::~SxComponent()
{
    deleteChildrenLastFirst(*this);
}

bool SxComponent::hitTest(int x, int y)
{
    return sx::takesMouseClicks(*this) && juce::Component::hitTest(x, y);
}

std::unique_ptr<juce::ComponentTraverser> SxComponent::createKeyboardFocusTraverser()
{
    return std::make_unique<SxShownFocusTraverser>();
}

void SxComponent::inputAttemptWhenModal()
{
    juce::Component::inputAttemptWhenModal();
    sx::armModalMouseUpWatcher();
}

void SxComponent::inputAttemptOnMouseUpWhenModal()
{
    if (modelInputCallback != nullptr)
        modelInputCallback->onModelInput(this);
}

SxDeleteChildrenComponent::SxDeleteChildrenComponent(const juce::String& componentName) : juce::Component(componentName)
{
}

SxDeleteChildrenComponent::~SxDeleteChildrenComponent()
{
    deleteChildrenLastFirst(*this);
}

bool SxDeleteChildrenComponent::hitTest(int x, int y)
{
    return sx::takesMouseClicks(*this) && juce::Component::hitTest(x, y);
}
