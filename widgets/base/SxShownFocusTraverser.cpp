/*
 * Narrows the framework's keyboard-focus walk to components that are not hidden by transparency.
 * The next and previous steps repeat the framework's own step until it lands on a shown component
 * or runs out. The default choice keeps the framework's pick when that is shown and otherwise
 * takes the first entry of the filtered list.
 */
#include "SxShownFocusTraverser.h"

#include <algorithm>

namespace
{
    // The framework's walk already passes over what its visible flags hide.
    bool hiddenByAlpha(const juce::Component* component)
    {
        // Alpha is read on every ancestor, since a parent at alpha 0 hides its children while
        // their own alpha stays at 1.
        for (; component != nullptr; component = component->getParentComponent())
            if (component->getAlpha() <= 0.0f)
                return true;
        return false;
    }

    // The hidden ones are skipped within the framework's own walk, so the walk
    // ends where the framework's ends.
    template <typename Step> juce::Component* firstShown(juce::Component* from, Step step)
    {
        juce::Component* next = step(from);
        while (next != nullptr && hiddenByAlpha(next))
            next = step(next);
        return next;
    }
} // namespace

juce::Component* SxShownFocusTraverser::getDefaultComponent(juce::Component* parentComponent)
{
    juce::Component* first = juce::KeyboardFocusTraverser::getDefaultComponent(parentComponent);
    if (first == nullptr || !hiddenByAlpha(first))
        return first;
    // This class's own override supplies the list, so its front is already a shown component; with
    // everything hidden the result is null.
    const auto shown = getAllComponents(parentComponent);
    return shown.empty() ? nullptr : shown.front();
}

juce::Component* SxShownFocusTraverser::getNextComponent(juce::Component* current)
{
    return firstShown(current, [this](juce::Component* c) { return juce::KeyboardFocusTraverser::getNextComponent(c); });
}

juce::Component* SxShownFocusTraverser::getPreviousComponent(juce::Component* current)
{
    return firstShown(current,
                      [this](juce::Component* c) { return juce::KeyboardFocusTraverser::getPreviousComponent(c); });
}

std::vector<juce::Component*> SxShownFocusTraverser::getAllComponents(juce::Component* parentComponent)
{
    auto all = juce::KeyboardFocusTraverser::getAllComponents(parentComponent);
    all.erase(std::remove_if(all.begin(), all.end(), [](juce::Component* c) { return hiddenByAlpha(c); }),
              all.end());
    return all;
}
