#include "SxTooltipWindow.h"

SxTooltipWindow::SxTooltipWindow(int millisecondsBeforeTipAppears)
    : juce::TooltipWindow(nullptr, millisecondsBeforeTipAppears)
{
}

juce::String SxTooltipWindow::getTipFor(juce::Component& component)
{
    const juce::Point<int> pointer =
        juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    if (!isUnderPoint(component, pointer))
        return {};
    return juce::TooltipWindow::getTipFor(component);
}

bool SxTooltipWindow::isUnderPoint(juce::Component& component, juce::Point<int> screenPoint)
{
    if (!component.isShowing())
        return false;
    juce::Component* window = component.getTopLevelComponent();
    juce::Component* under = window->getComponentAt(window->getLocalPoint(nullptr, screenPoint));
    return under == &component || component.isParentOf(under);
}
