#pragma once

#include "CanvasTool.h"

#include <juce_graphics/juce_graphics.h>

// The current tool's overlays, drawn once into pictures and drawn back from them while the pieces
// and shapes the tool reads are out of reach: a render thread has the layer stack and may be cutting
// them anew. The pictures hold only for the view they were drawn in; once the canvas is scrolled,
// zoomed or resized they are left out until the tool can draw again. Message thread only.
class HeldToolOverlays
{
public:
    // What the overlays were drawn for: the canvas's size, zoom and scroll offsets.
    struct View
    {
        int width = 0, height = 0;
        float zoom = 1.0f, offsetX = 0.0f, offsetY = 0.0f;

        bool operator==(const View& other) const
        {
            return width == other.width && height == other.height && zoom == other.zoom &&
                   offsetX == other.offsetX && offsetY == other.offsetY;
        }
    };

    // Draws `tool`'s overlays (none without a tool) for `view`, at `scale` pixels to a view unit,
    // with the image shown in `imageBox`, and holds them until release.
    void hold(CanvasTool* tool, const View& view, const SxBounds& imageBox, float scale);
    void release();
    bool isHeld() const { return held; }

    // The held picture of what the tool draws under the image, then over it, while `now` is the
    // view they were drawn for.
    void drawUnder(juce::Graphics& g, const View& now) const;
    void drawOver(juce::Graphics& g, const View& now) const;

private:
    void draw(juce::Graphics& g, const juce::Image& picture, const View& now) const;

    bool held = false;
    View drawnFor;
    juce::Image under, over;
};
