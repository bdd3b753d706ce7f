#pragma once

#include "SxComponent.h"

// The about box's panel: a grey 53 body with corners of radius 10 and a 3-px
// white outline at alpha 0.8, inset 30 px inside its bounds over a black drop
// shadow (radius 25), or inset 2 px without the shadow. The shadow is rendered
// once, on the first rebuild with a non-empty size; later sizes stretch it.
// Below 60 px either way the body is empty and only the shadow shows.
class SxRoundedComponent : public SxComponent
{
public:
    // The corner radius is kept for the owner's sake; the body's corners are
    // always 10.
    SxRoundedComponent(const juce::String& componentName, float cornerRadius);

    // Rebuilds the body, header and bottom-bar shapes for the current size.
    virtual void rebuildShape();

    void paint(juce::Graphics& g) override;
    void resized() override;

    float outlineThickness = 3.0f;
    int bottomBarHeight = 30;
    int cornerRadius;
    // Set by no screen of the program: a grey 77 header strip (25 px), the
    // body and header built by the framework's other rounded-shape builder, a
    // grey 61 bar near the bottom, a plain rectangle as the body.
    bool showsHeader = false;
    bool usesAlternateBubble = false;
    bool showsBottomBar = false;
    bool isSquare = false;
    // Read by rebuildShape; change it before the component gets a size.
    bool hasShadow = true;

    const juce::Path& getBodyPath() const { return bodyPath; }

private:
    juce::Path bodyPath, headerPath, bottomBarPath;
    juce::Image shadowImage;

    JUCE_DECLARE_NON_COPYABLE(SxRoundedComponent)
};
