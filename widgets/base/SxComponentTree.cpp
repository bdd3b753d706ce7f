/*
 * Walks component trees and applies the kit's rule that a fully transparent component counts as
 * hidden. Lookup by name runs over the flattened list of descendants, so the order of that list
 * decides which one wins when names repeat. Placement keeps its text among the component's own
 * properties, under one key shared by writer and reader.
 */
#include "SxComponentTree.h"

#include "SxComponent.h"

namespace
{
    const juce::Identifier boundsExpressionProperty("boundsExpression");
}

void sx::collectDescendants(const juce::Component& component, juce::Array<juce::Component*>& out)
{
    // Both loops run backwards: with children A and B, where B holds C, the result is B, A, C.
    for (int i = component.getNumChildComponents(); --i >= 0;)
        out.add(component.getChildComponent(i));
    for (int i = component.getNumChildComponents(); --i >= 0;)
        collectDescendants(*component.getChildComponent(i), out);
}

juce::Component* sx::findDescendantByName(const juce::Component& component, const juce::String& name)
{
    juce::Array<juce::Component*> descendants;
    collectDescendants(component, descendants);
    for (auto* descendant : descendants)
        if (descendant->getName() == name)
            return descendant;
    return nullptr;
}

void sx::setAlphaAndShow(juce::Component& component, float alpha)
{
    component.setAlpha(alpha);
    // The framework hands the mouse to a transparent component unless its hit
    // test says no, as the kit bases' does: any other loses its visible flag.
    const bool passesOverWhenTransparent =
        dynamic_cast<SxComponent*>(&component) != nullptr || dynamic_cast<SxDeleteChildrenComponent*>(&component) != nullptr;
    // The alpha is read back because the framework stores it in 8 bits: 0.001 rounds to 0 and
    // counts as transparent.
    if (component.getAlpha() > 0.0f)
        component.setVisible(true);
    else if (!passesOverWhenTransparent)
        component.setVisible(false);
}

bool sx::isVisible(const juce::Component& component)
{
    return component.isVisible() && component.getAlpha() > 0.0f;
}

bool sx::isShowing(const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (c->getAlpha() <= 0.0f)
            return false;
    return component.isShowing();
}

bool sx::takesMouseClicks(const juce::Component& component)
{
    return component.isEnabled() && component.getAlpha() > 0.0f;
}

void sx::setBounds(juce::Component& component, const juce::String& expression)
{
    // The text is stored first, so a resize handler run by the placement already reads the new
    // one.
    component.getProperties().set(boundsExpressionProperty, expression);
    juce::RelativeRectangle(expression).applyToComponent(component);
}

juce::String sx::boundsExpression(const juce::Component& component)
{
    return component.getProperties()[boundsExpressionProperty].toString();
}
