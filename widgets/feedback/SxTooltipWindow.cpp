/*
 * Filters tips by what lies under the pointer now and clears the place a tip leaves. A tip's text
 * passes a position test first; moves, resizes, visibility changes and coming to the front compare
 * the tip's screen area with the one kept before.
 */
#include "SxTooltipWindow.h"

#include "SxDialogWindows.h"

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
    // A child under the pointer counts for the component that holds it; outside the window the
    // lookup gives null and the answer is false.
    return under == &component || component.isParentOf(under);
}

// Also reported once the display has put the tip's window on the screen.
void SxTooltipWindow::broughtToFront()
{
    uncoverFormerArea();
}

void SxTooltipWindow::moved()
{
    juce::TooltipWindow::moved();
    uncoverFormerArea();
}

void SxTooltipWindow::resized()
{
    juce::TooltipWindow::resized();
    uncoverFormerArea();
}

void SxTooltipWindow::visibilityChanged()
{
    juce::TooltipWindow::visibilityChanged();
    uncoverFormerArea();
}

void SxTooltipWindow::uncoverFormerArea()
{
    const juce::Rectangle<int> now = isVisible() && isOnDesktop() ? getScreenBounds() : juce::Rectangle<int>();
    // A first showing has no former area and a repeated notification finds the same one, so
    // neither repaints; hiding compares with an empty rectangle and does.
    if (!shownArea.isEmpty() && shownArea != now)
        sx::repaintWindowsUnder(*this, shownArea);
    shownArea = now;
}
