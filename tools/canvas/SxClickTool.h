#pragma once

#include "SxTool.h"
#include "ToolCallbacks.h"

class ToolDocument;

// A tool that reports every pointer release on the canvas as an image point,
// with the shift state, to its owner; it draws nothing and handles no keys.
// Presses and drags are the base's (the two-pointer pinch), which its own
// release leaves for the next press to reset. Without a
// callback it reports nothing. Message thread only.
class SxClickTool : public SxTool
{
public:
    SxClickTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                const juce::Image& down, SxClickToolCallback* callback);

    void documentMouseUp(const PointerEvent& event) override;

    // (view point - offset) / zoom, not limited to the picture.
    static juce::Point<float> releasePoint(const ToolDocument& document, juce::Point<float> viewPoint);

private:
    SxClickToolCallback* const callback;

    JUCE_DECLARE_NON_COPYABLE(SxClickTool)
};
