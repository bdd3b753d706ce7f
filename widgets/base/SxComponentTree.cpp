#include "SxComponentTree.h"

namespace
{
    const juce::Identifier boundsExpressionProperty("boundsExpression");
}

void sx::collectDescendants(const juce::Component& component, juce::Array<juce::Component*>& out)
{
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
    component.setVisible(component.getAlpha() > 0.0f);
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
    component.getProperties().set(boundsExpressionProperty, expression);
    juce::RelativeRectangle(expression).applyToComponent(component);
}

juce::String sx::boundsExpression(const juce::Component& component)
{
    return component.getProperties()[boundsExpressionProperty].toString();
}
