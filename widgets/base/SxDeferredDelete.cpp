/*
 * Detaches a component at once and leaves its deletion to a posted message.
 */
#include "SxDeferredDelete.h"

#include <memory>

namespace sx
{
    void deleteAfterCurrentMessage(juce::Component* component)
    {
        if (component == nullptr)
            return;
        component->setVisible(false);
        if (auto* parent = component->getParentComponent())
            parent->removeChildComponent(component);
        // A shared pointer, since callAsync takes a std::function, whose captures must be
        // copyable.
        std::shared_ptr<juce::Component> owned(component);
        juce::MessageManager::callAsync([owned]() mutable { owned.reset(); });
    }
} // namespace sx
