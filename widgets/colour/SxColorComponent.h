#pragma once

#include "PackedColor.h"
#include "SxComponent.h"

// Plain colour fills, used as backgrounds throughout the kit and the shell.

// Fills its clip region with `colour` (transparent after construction), which
// its owners write directly. Unnamed.
class ColorComponent : public SxComponent
{
public:
    ColorComponent();

    void paint(juce::Graphics& g) override;

    juce::Colour colour;
};

// Fills its clip region with its colour, opaque white after construction.
// setColor only stores the colour: the owner repaints when it wants it shown.
// Unnamed.
class SxColorComponent : public SxComponent
{
public:
    SxColorComponent();

    void paint(juce::Graphics& g) override;
    virtual void setColor(PackedColor newColor) { color = newColor; }
    PackedColor getColor() const { return color; }

private:
    PackedColor color = packColor(255, 255, 255, 255);
};

// A one-pixel vertical line in its colour (opaque white after construction) at
// its left edge. setColor only stores the colour, as SxColorComponent's does.
class ScColorVerticalBar : public SxComponent
{
public:
    explicit ScColorVerticalBar(const juce::String& componentName);

    void paint(juce::Graphics& g) override;
    virtual void setColor(PackedColor newColor) { color = newColor; }

private:
    PackedColor color = packColor(255, 255, 255, 255);
};
