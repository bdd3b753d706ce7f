#pragma once

#include "PackedColor.h"
#include "SxComponent.h"

// Small kit components that only paint a frame or a shape. All lines lie
// inside the component, as the framework's rectangle outline draws them.

// 1-px white outline on the bounds, 1-px turquoise (78, 191, 208) inside it.
class WhiteTurquoiseBorderComponent : public SxComponent
{
public:
    explicit WhiteTurquoiseBorderComponent(const juce::String& componentName);
    void paint(juce::Graphics& g) override;
};

// 2-px white outline on the bounds, 2-px turquoise (78, 191, 208) inside it.
class WhiteTurquoiseThickBorderComponent : public SxComponent
{
public:
    explicit WhiteTurquoiseThickBorderComponent(const juce::String& componentName);
    void paint(juce::Graphics& g) override;
};

// 1-px borderColour outline on the bounds over a 1-px black one inside it.
class SxBorderComponent : public SxComponent
{
public:
    explicit SxBorderComponent(const juce::String& componentName);
    void paint(juce::Graphics& g) override;

    juce::Colour borderColour;
};

// A red disc with a white "13+" over a background colour.
class SxNotificationCircleComponent : public SxComponent
{
public:
    explicit SxNotificationCircleComponent(const juce::String& componentName);
    void paint(juce::Graphics& g) override;

    // Stores the background colour; the owner repaints.
    virtual void setColor(PackedColor color) { backgroundColour = color; }

private:
    PackedColor backgroundColour = packColor(255, 255, 255, 255);
};

// Whatever paints it (not owned) paints the component.
class SxPaintComponent : public SxComponent
{
public:
    class Painter
    {
    public:
        virtual void paint(juce::Component& component, juce::Graphics& g) = 0;

    protected:
        ~Painter() = default;
    };

    SxPaintComponent(const juce::String& componentName, Painter* painter);
    void paint(juce::Graphics& g) override;

private:
    Painter* painter;
};
