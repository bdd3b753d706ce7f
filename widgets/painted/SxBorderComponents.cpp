/*
 * Draws each component afresh from its current bounds and colours, keeping no picture between
 * paints. The two turquoise frames share one helper and differ in the thickness they pass it; the
 * bordered frame and the notification disc paint themselves, and the last component hands its
 * painting to an outside object. Changed colours show only after the next repaint.
 */
#include "SxBorderComponents.h"

#include "SxPackedColour.h"

namespace
{
    const juce::Colour frameTurquoise(78, 191, 208);

    void paintWhiteTurquoise(juce::Graphics& g, const juce::Component& component, int thickness)
    {
        // Restores the caller's colour on return, so the helper leaves the graphics state as it
        // found it.
        const juce::Graphics::ScopedSaveState saved(g);
        g.setColour(juce::Colours::white);
        g.drawRect(component.getLocalBounds(), thickness);
        g.setColour(frameTurquoise);
        // Starts where the white line ends: at thickness 2 a 100 x 50 component gets turquoise on
        // the rectangle (2, 2, 96, 46).
        g.drawRect(component.getLocalBounds().reduced(thickness), thickness);
    }
} // namespace

WhiteTurquoiseBorderComponent::WhiteTurquoiseBorderComponent(const juce::String& componentName)
    : SxComponent(componentName)
{
}

void WhiteTurquoiseBorderComponent::paint(juce::Graphics& g)
{
    paintWhiteTurquoise(g, *this, 1);
}

WhiteTurquoiseThickBorderComponent::WhiteTurquoiseThickBorderComponent(const juce::String& componentName)
    : SxComponent(componentName)
{
}

void WhiteTurquoiseThickBorderComponent::paint(juce::Graphics& g)
{
    paintWhiteTurquoise(g, *this, 2);
}

SxBorderComponent::SxBorderComponent(const juce::String& componentName) : SxComponent(componentName)
{
}

void SxBorderComponent::paint(juce::Graphics& g)
{
    g.setColour(juce::Colours::black);
    g.drawRect(getLocalBounds().reduced(1), 1);
    g.setColour(borderColour);
    g.drawRect(getLocalBounds(), 1);
}

SxNotificationCircleComponent::SxNotificationCircleComponent(const juce::String& componentName)
    : SxComponent(componentName)
{
}

void SxNotificationCircleComponent::paint(juce::Graphics& g)
{
    // Stays visible in the corners that the ellipse leaves free.
    g.fillAll(sx::toColour(backgroundColour));
    g.setColour(juce::Colour(255, 0, 0));
    g.fillEllipse(getLocalBounds().toFloat());

    const float w = (float)getWidth();
    const float h = (float)getHeight();
    juce::GlyphArrangement glyphs;
    glyphs.addFittedText(juce::Font(26.0f, juce::Font::plain), "13+", 0.0f, 0.0f, 0.9f * w, 0.9f * h,
                         juce::Justification::centred, 1, 0.65f);
    // A count of -1 takes in all glyphs from the first. The 0.9 box shifted by 0.05 is centred: at
    // width 40, 36 pixels with 2 on either side.
    glyphs.moveRangeOfGlyphs(0, -1, 0.05f * w, 0.05f * h);
    g.setColour(juce::Colours::white);
    glyphs.draw(g);
}

SxPaintComponent::SxPaintComponent(const juce::String& componentName, Painter* paintingObject)
    : SxComponent(componentName), painter(paintingObject)
{
}

void SxPaintComponent::paint(juce::Graphics& g)
{
    if (painter != nullptr)
        painter->paint(*this, g);
}
