/*
 * Draws a flat button from colours and a corner size that are fixed at construction, with the
 * caption as a child label on top. Painting depends on the pressed state alone, and the hit test
 * decides whether the mouse reaches the button at all.
 */
#include "SxRoundRectangleButton.h"

#include "SxButtonLabel.h"
#include "SxComponentTree.h"
#include "SxPackedColour.h"

SxRoundRectangleButton::SxRoundRectangleButton(const juce::String& componentName, const juce::String& text,
                                               const juce::String& tooltip, int corner, PackedColor border,
                                               PackedColor pressedBorder, PackedColor fill, PackedColor pressedFill)
    : juce::Button(componentName), labelText(text), cornerSize(corner), borderColour(border),
      pressedBorderColour(pressedBorder), fillColour(fill), pressedFillColour(pressedFill)
{
    setComponentID(componentName);
    setTooltip(tooltip);
    label = sx::addButtonLabel(*this, labelText);
}

SxRoundRectangleButton::~SxRoundRectangleButton()
{
    // The label is a child held by a raw pointer. The destructor of juce::Component detaches its
    // children without deleting them, so they have to be deleted here.
    deleteChildrenLastFirst(*this);
}

bool SxRoundRectangleButton::hitTest(int x, int y)
{
    // Returning false lets the mouse go to whatever lies behind the button.
    return sx::takesMouseClicks(*this) && juce::Button::hitTest(x, y);
}

void SxRoundRectangleButton::paintButton(juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                         bool shouldDrawButtonAsDown)
{
    juce::ignoreUnused(shouldDrawButtonAsHighlighted);
    const auto area = getLocalBounds().toFloat();
    const auto corner = static_cast<float>(cornerSize);
    g.setOpacity(1.0f);
    // The fill goes first, because the outline drawn after it has to stay visible along the edge.
    g.setColour(sx::toColour(shouldDrawButtonAsDown ? pressedFillColour : fillColour));
    g.fillRoundedRectangle(area, corner);
    g.setColour(sx::toColour(shouldDrawButtonAsDown ? pressedBorderColour : borderColour));
    g.drawRoundedRectangle(area, corner, shouldDrawButtonAsDown ? 1.5f : 1.0f);
}
