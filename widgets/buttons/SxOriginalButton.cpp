/*
 * Tells the host's control callback about presses, releases and leaving while held. Each handler
 * lets the framework's button act first, so the receiver finds the button's state already changed,
 * and the held flag links a press to a later leave or release.
 */
#include "SxOriginalButton.h"

#include "SxAppHost.h"
#include "SxComponentTree.h"

SxOriginalButton::SxOriginalButton(const juce::String& componentName) : juce::ImageButton(juce::String())
{
    setName(componentName);
}

SxOriginalButton::~SxOriginalButton()
{
    deleteChildrenLastFirst(*this);
}

bool SxOriginalButton::hitTest(int x, int y)
{
    // The kit's mouse rule comes first; the framework's own image test then decides for the point.
    return sx::takesMouseClicks(*this) && juce::ImageButton::hitTest(x, y);
}

void SxOriginalButton::report()
{
    if (auto* host = SxAppHost::getInstance())
        if (auto* callback = host->getControlCallback())
            callback->controlChanged(this);
}

void SxOriginalButton::mouseMove(const juce::MouseEvent& e)
{
    juce::ignoreUnused(e);
}

void SxOriginalButton::mouseEnter(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseEnter(e);
}

void SxOriginalButton::mouseDrag(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseDrag(e);
}

void SxOriginalButton::mouseDown(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseDown(e);
    if (isEnabled())
    {
        held = true;
        report();
    }
}

void SxOriginalButton::mouseUp(const juce::MouseEvent& e)
{
    const juce::Component::SafePointer<SxOriginalButton> self(this);
    juce::ImageButton::mouseUp(e); // a click listener may delete the button
    if (self != nullptr && isEnabled())
    {
        // Cleared before the report, so isHeld already answers false when the receiver asks.
        held = false;
        report();
    }
}

void SxOriginalButton::mouseExit(const juce::MouseEvent& e)
{
    juce::ImageButton::mouseExit(e);
    // The flag stays set here, so leaving again during the same press reports again.
    if (held && isEnabled())
        report();
}
