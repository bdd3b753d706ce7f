/*
 * Turns a drag, or calls from the owner, into a chain of segments that the owner draws. Pointer
 * events and the stroke calls meet in begin, step and finish, which share the stroke, the
 * collected points and the two press flags. The base class gets a null mask callback, so nothing
 * here stamps a mask; the base supplies the brush, the cursor and the rendering of a box.
 */
#include "SxBrushLineTool.h"

#include "PointUtilities.h"
#include "ToolDocument.h"

SxBrushLineTool::SxBrushLineTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                                 const juce::Image& down, SxBrushLineToolCallback* lineCallback)
    : SxBrushTool(toolName, normal, over, down, nullptr, 3), lineCallback(lineCallback)
{
}

juce::Point<float> SxBrushLineTool::imagePointAt(int x, int y) const
{
    // The event holds only a position, so a stroke driven by the owner goes through the same
    // view-to-image mapping as one from the pointer.
    PointerEvent at;
    at.position = { static_cast<float>(x), static_cast<float>(y) };
    return brush_tools::imagePointOf(*getDocument(), at);
}

bool SxBrushLineTool::wantsLiveRender() const
{
    return lineCallback != nullptr && lineCallback->wantsLiveRender();
}

void SxBrushLineTool::renderIfLive(const SxBounds& box)
{
    if (wantsLiveRender())
        renderBox(box);
}

void SxBrushLineTool::begin(juce::Point<float> t)
{
    pressed = true;
    stampedSincePress = false;
    strokePoints = { t };
    if (lineCallback != nullptr)
        lineCallback->drawSegment(this, t, t, brush.get(), eraseMode);
    stroke.begin(t, dabWidth());
    renderIfLive(stroke.dirtyBounds);
}

void SxBrushLineTool::step(juce::Point<float> t)
{
    const float width = static_cast<float>(dabWidth());
    // Without an owner the steps lie a fifth of the dab apart: a dab 30 wide gives 6 pixels.
    const float spacing = lineCallback != nullptr ? lineCallback->getDabSpacing(width) : width / 5.0f;
    const SxBounds touched =
        stroke.stampTowards(t, spacing, dabWidth(), true,
                            [this](juce::Point<float> q, juce::Point<float> previous)
                            {
                                if (lineCallback != nullptr)
                                    lineCallback->drawSegment(this, q, previous, brush.get(), eraseMode);
                                strokePoints.push_back(q);
                            });
    if (!touched.isEmpty())
        stampedSincePress = true;
    // A drag too short for a step still renders the box of a dab at the pointer.
    renderIfLive(touched.isEmpty() ? stroke.stampBox(t, dabWidth()) : touched);
}

void SxBrushLineTool::finish(juce::Point<float> t)
{
    stroke.lastPoint = t;
    const SxBounds box = stroke.stampBox(t, dabWidth());
    // The release adds its box to the dirty bounds but no point to strokePoints, so the owner's
    // list ends at the last full step.
    stroke.dirtyBounds.addBounds(box);
    if (lineCallback != nullptr)
        lineCallback->strokeFinished(this, strokePoints);
    renderIfLive(box);
}

// ---- Pointer events

void SxBrushLineTool::documentMouseDown(const PointerEvent& event)
{
    if (!isSinglePointerPress(event, pinching))
        return;
    const juce::Point<float> t = brush_tools::imagePointOf(*getDocument(), event);
    if (isFinitePoint(t))
        begin(t);
}

void SxBrushLineTool::documentMouseDrag(const PointerEvent& event)
{
    if (!isSinglePointerDrag(event, pinching))
        return;
    moveDrawnCursor(event);
    const juce::Point<float> t = brush_tools::imagePointOf(*getDocument(), event);
    if (pressed && isFinitePoint(t))
        step(t);
}

void SxBrushLineTool::documentMouseUp(const PointerEvent& event)
{
    // The flags are read, then cleared before the tests below, so a release that fails them still
    // ends the stroke, and later drags draw nothing until a new press.
    const bool strokeUnderWay = pressed || stampedSincePress;
    pressed = false;
    stampedSincePress = false;
    if (!isSinglePointerRelease(event, pinching) || !strokeUnderWay)
        return;
    const juce::Point<float> t = brush_tools::imagePointOf(*getDocument(), event);
    if (isFinitePoint(t))
        finish(t);
}

// ---- Strokes without pointer events

void SxBrushLineTool::strokeBegan(int x, int y)
{
    const juce::Point<float> t = imagePointAt(x, y);
    if (isFinitePoint(t))
        begin(t);
}

// Unlike a pointer drag, this does not test pressed, so the caller has to begin the stroke first;
// otherwise the step starts from whatever last point the stroke still holds.
void SxBrushLineTool::strokeMoved(int x, int y)
{
    PointerEvent at;
    at.position = { static_cast<float>(x), static_cast<float>(y) };
    moveDrawnCursor(at);
    const juce::Point<float> t = imagePointAt(x, y);
    if (isFinitePoint(t))
        step(t);
}

void SxBrushLineTool::strokeEnded(int x, int y)
{
    pressed = false;
    stampedSincePress = false;
    const juce::Point<float> t = imagePointAt(x, y);
    if (isFinitePoint(t))
        finish(t);
    // While a pointer is still down, its own release has to see the pinch flag, so the flag is
    // cleared here only when none is left.
    if (pointersDown() == 0)
        pinching = false;
}

void SxBrushLineTool::paintOverImage(juce::Graphics& g, const SxBounds& imageArea)
{
    if (lineCallback != nullptr)
        lineCallback->paintOverlay(this, g, getDocument()->getViewComponent(), imageArea);
    paintDrawnCursor(g);
}
