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

void SxTooltipWindow::visibilityChanged()
{
    juce::TooltipWindow::visibilityChanged();
    followShownPlace();
}

void SxTooltipWindow::moved()
{
    juce::TooltipWindow::moved();
    followShownPlace();
}

void SxTooltipWindow::resized()
{
    juce::TooltipWindow::resized();
    followShownPlace();
}

void SxTooltipWindow::followShownPlace()
{
    const juce::Rectangle<int> now = isVisible() ? getScreenBounds() : juce::Rectangle<int>();
    if (now == shownPlace)
        return;
    const juce::Rectangle<int> uncovered = shownPlace;
    shownPlace = now;
    if (uncovered.isEmpty())
        return;
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (juce::Component* window = desktop.getComponent(i); window != this && window->isVisible())
            window->repaint(window->getLocalArea(nullptr, uncovered));
}
