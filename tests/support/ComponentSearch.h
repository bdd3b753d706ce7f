#pragma once

#include "SxComponentTree.h"

#include <vector>

namespace testing_support
{
    // The descendants of the component that are of the type, in the kit's search order.
    template <typename Type> std::vector<Type*> descendantsOf(const juce::Component& component)
    {
        juce::Array<juce::Component*> all;
        sx::collectDescendants(component, all);
        std::vector<Type*> found;
        for (juce::Component* each : all)
            if (auto* typed = dynamic_cast<Type*>(each))
                found.push_back(typed);
        return found;
    }
} // namespace testing_support
