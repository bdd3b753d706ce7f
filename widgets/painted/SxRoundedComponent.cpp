#include "SxRoundedComponent.h"

namespace
{
    constexpr float bodyCorner = 10.0f;
    constexpr float shadowInset = 30.0f;
    constexpr float plainInset = 2.0f;
    constexpr float headerHeight = 25.0f;

    // The speech-bubble shape with its tip at (0, 0) and no arrow base: a
    // rectangle with quarter-circle corners of radius 10. The alternate form is
    // the framework's older way to the same shape, its rounded rectangle, which
    // takes no tip and so never grows an arrow.
    void addRoundedBody(juce::Path& path, juce::Rectangle<float> body, juce::Rectangle<float> area, bool alternate)
    {
        if (alternate)
            path.addRoundedRectangle(body, bodyCorner);
        else
            path.addBubble(body, area, {}, bodyCorner, 0.0f);
    }
} // namespace

SxRoundedComponent::SxRoundedComponent(const juce::String& componentName, float corner)
    : SxComponent(componentName), cornerRadius((int)corner)
{
    rebuildShape();
}

void SxRoundedComponent::rebuildShape()
{
    repaint();
    bodyPath.clear();
    headerPath.clear();
    bottomBarPath.clear();

    const auto area = getLocalBounds().toFloat();
    const float inset = hasShadow ? shadowInset : plainInset;
    const juce::Rectangle<float> body(area.getX() + inset, area.getY() + inset,
                                      juce::jmax(0.0f, area.getWidth() - 2.0f * inset),
                                      juce::jmax(0.0f, area.getHeight() - 2.0f * inset));

    if (isSquare)
        bodyPath.addRectangle(body);
    else
        addRoundedBody(bodyPath, body, area, usesAlternateBubble);

    addRoundedBody(headerPath, body.withHeight(juce::jmin(headerHeight, body.getHeight())), area,
                   usesAlternateBubble);
    bottomBarPath.addRectangle(25.0f, (float)(getHeight() - 30 - bottomBarHeight), (float)getWidth() - 50.0f,
                               (float)bottomBarHeight);

    if (hasShadow && getWidth() > 0 && getHeight() > 0 && !shadowImage.isValid())
    {
        shadowImage = juce::Image(juce::Image::ARGB, getWidth(), getHeight(), true);
        juce::Graphics g(shadowImage);
        juce::DropShadow(juce::Colours::black, 25, {}).drawForPath(g, bodyPath);
    }
}

void SxRoundedComponent::resized()
{
    rebuildShape();
}

void SxRoundedComponent::paint(juce::Graphics& g)
{
    if (hasShadow && shadowImage.isValid())
        g.drawImage(shadowImage, 0, 0, getWidth(), getHeight(), 0, 0, shadowImage.getWidth(), shadowImage.getHeight());

    // An empty body (below 60 px with the shadow) would still stroke a line.
    if (bodyPath.getBounds().isEmpty())
        return;

    g.setColour(juce::Colour(53, 53, 53));
    g.fillPath(bodyPath);

    if (showsBottomBar)
    {
        g.reduceClipRegion(bodyPath);
        g.setColour(juce::Colour(61, 61, 61));
        g.fillPath(bottomBarPath);
    }

    if (showsHeader)
    {
        g.setColour(juce::Colour(77, 77, 77));
        g.fillPath(headerPath);
    }

    g.setColour(juce::Colours::white.withAlpha((juce::uint8)204));
    g.strokePath(bodyPath,
                 juce::PathStrokeType(outlineThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
}
