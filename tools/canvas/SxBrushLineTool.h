#pragma once

#include "SxBrushTool.h"

#include <vector>

// A brush tool that paints nothing itself: it walks the stroke at the dab
// spacing (the rest of a drag beyond its last step carries over to the next
// event), hands each step to its owner as a segment with the brush, collects
// the step points and hands them over when the stroke ends. The press draws
// one segment of length 0; the release draws none. An owner can also drive a
// stroke without pointer events (strokeBegan, strokeMoved, strokeEnded, in
// view pixels). Each step renders its box only while the owner wants live
// renders. It keeps the brush tool's drawn cursor and pinch.
// Message thread only.
class SxBrushLineTool : public SxBrushTool
{
public:
    SxBrushLineTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                    const juce::Image& down, SxBrushLineToolCallback* lineCallback);

    void paintOverImage(juce::Graphics& g, const SxBounds& imageArea) override;
    void documentMouseDown(const PointerEvent& event) override;
    void documentMouseDrag(const PointerEvent& event) override;
    void documentMouseUp(const PointerEvent& event) override;

    void strokeBegan(int x, int y) override;
    void strokeMoved(int x, int y) override;
    void strokeEnded(int x, int y) override;

    const std::vector<juce::Point<float>>& getStrokePoints() const { return strokePoints; }

private:
    juce::Point<float> imagePointAt(int x, int y) const;
    void begin(juce::Point<float> t);
    // One drag step to the image point t (the cursor already moved).
    void step(juce::Point<float> t);
    void finish(juce::Point<float> t);
    bool wantsLiveRender() const;
    void renderIfLive(const SxBounds& box);

    SxBrushLineToolCallback* const lineCallback;
    std::vector<juce::Point<float>> strokePoints;
    bool pressed = false;
    bool stampedSincePress = false;
};
