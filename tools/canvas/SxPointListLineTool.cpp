/*
 * Turns the drag of a lone pointer into a list of image points, paints the line while it grows and
 * hands the result to the callback on release. Drags append points and ask for a repaint, and
 * paintOverImage() then has strokeNewPoints() stroke what is new. Points are kept in image
 * coordinates, the cached outlines in view coordinates. The base class helpers and the pinching
 * flag settle whether an event belongs to the line or to a pinch.
 */
#include "SxPointListLineTool.h"

#include "ToolDocument.h"
#include "ToolHost.h"

#include <algorithm>

namespace
{
    const juce::Colour lineGrey(128, 128, 128);
    constexpr float outerWidth = 3.0f;
    // Painted over the grey, the white leaves (3 - 2) / 2 = 0.5 view pixels of grey on each side.
    constexpr float innerWidth = 2.0f;
    constexpr float endMarkSize = 10.0f;
    constexpr float viewRepaintMargin = 10.0f;

    // The box spanned by the two points' whole-pixel parts.
    SxBounds wholePixelBox(juce::Point<float> a, juce::Point<float> b)
    {
        // The casts cut toward zero: (12.7, 3.2) and (10.4, 8.9) give the box 10, 3, 12, 8.
        const auto ax = static_cast<float>(static_cast<int>(a.x)), ay = static_cast<float>(static_cast<int>(a.y));
        const auto bx = static_cast<float>(static_cast<int>(b.x)), by = static_cast<float>(static_cast<int>(b.y));
        return { std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by) };
    }
} // namespace

SxPointListLineTool::SxPointListLineTool(const juce::String& toolName, const juce::Image& normal,
                                         const juce::Image& over, const juce::Image& down,
                                         SxPointListLineToolCallback* lineCallback, uint8_t tag, bool throughApp)
    : SxTool(toolName, normal, over, down), callback(lineCallback), lineTag(tag), renderThroughApp(throughApp)
{
}

void SxPointListLineTool::setSelected(bool shouldBeSelected)
{
    SxTool::setSelected(shouldBeSelected);
    buildBrush();
}

void SxPointListLineTool::showImageBox(const SxBounds& box)
{
    if (renderThroughApp)
    {
        if (ToolHost* host = getHost())
            host->renderPreviewRegion(box, true);
        return;
    }
    SxBounds view = getDocument()->imageToView(box);
    // The box covers bare point positions. An end mark reaches 5 + 1.5 = 6.5 view pixels from its
    // centre, so the margin has to be larger than that.
    view.expand(viewRepaintMargin);
    getDocument()->repaintViewArea(view.toIntRectangle());
}

void SxPointListLineTool::documentMouseDown(const PointerEvent& event)
{
    if (callback == nullptr)
        return;
    if (!isSinglePointerPress(event, pinching))
        return;
    drawing = true;
    // strokedCount tells how many points the outlines already hold, so all three are reset
    // together; a stale count would make strokeNewPoints() skip the start of the new line.
    outerOutline.clear();
    innerOutline.clear();
    strokedCount = 0;
    const juce::Point<float> p = getDocument()->viewToImage(event.position);
    lastPoint = p;
    points = { p };
    strokeBounds = { p.x, p.y, p.x, p.y };
    if (renderThroughApp)
    {
        if (ToolHost* host = getHost())
            host->renderPreviewRegion(strokeBounds, true);
    }
    else
    {
        getDocument()->repaintView();
    }
}

void SxPointListLineTool::documentMouseDrag(const PointerEvent& event)
{
    if (!isSinglePointerDrag(event, pinching) || !drawing)
        return;
    const juce::Point<float> e = getDocument()->viewToImage(event.position);
    const SxBounds box = wholePixelBox(lastPoint, e);
    const float d = lastPoint.getDistanceFrom(e);
    // Moves under one pixel leave lastPoint alone, so slow movement adds up until it counts. From
    // (0, 0) to (3.5, 0), steps is 3 and the points land at x = 1, 2 and 3, while lastPoint
    // becomes 3.5.
    if (d >= 1.0f)
    {
        const juce::Point<float> unit = (e - lastPoint) / d;
        const int steps = static_cast<int>(d);
        for (int i = 1; i <= steps; ++i)
            points.push_back(lastPoint + unit * static_cast<float>(i));
        strokeBounds.addBounds(box);
        lastPoint = e;
    }
    showImageBox(box);
}

void SxPointListLineTool::documentMouseUp(const PointerEvent& event)
{
    // The first release clears drawing even if another pointer is still down, so a line broken by
    // a pinch is not resumed. In the test below, isSinglePointerRelease() has to stand first: it
    // also clears pinching, and if it were skipped after a pinch, later presses would be refused.
    const bool lineUnderWay = drawing;
    drawing = false;
    // A release whose press went to another tool ends no line.
    if (!isSinglePointerRelease(event, pinching) || !lineUnderWay || callback == nullptr)
        return;

    const juce::Point<float> p = getDocument()->viewToImage(event.position);
    points.push_back(p);
    lastPoint = p;
    strokeBounds.addPoint(p);
    PointList smoothed;
    smoothPointList(points, smoothingSpacing, smoothed);
    points = smoothed;
    // With drawing already false, this repaint takes the line off the canvas.
    if (!renderThroughApp)
        getDocument()->repaintView();
    if (event.dragged)
        callback->lineDrawn(this, smoothed, lineTag);
    else
        callback->pointClicked(this, p, lineTag);
}

void SxPointListLineTool::strokeNewPoints()
{
    const ToolDocument& document = *getDocument();
    const int count = static_cast<int>(points.size());
    juce::Path polyline;
    // Starts at the last point already stroked so that the new piece joins the old one: with 5
    // stroked and 8 in the list, it covers indexes 4 to 7.
    const int first = std::max(0, strokedCount - 1);
    for (int i = first; i < count; ++i)
    {
        const juce::Point<float> at = document.imageToView(points[static_cast<size_t>(i)]);
        if (i == first)
            polyline.startNewSubPath(at);
        else
            polyline.lineTo(at);
    }
    strokedCount = count;
    for (auto [outline, width] : { std::pair<juce::Path*, float> { &outerOutline, outerWidth },
                                   std::pair<juce::Path*, float> { &innerOutline, innerWidth } })
    {
        juce::Path stroked;
        juce::PathStrokeType(width, juce::PathStrokeType::mitered, juce::PathStrokeType::butt)
            .createStrokedPath(stroked, polyline);
        outline->addPath(stroked);
    }
}

void SxPointListLineTool::paintOverImage(juce::Graphics& g, const SxBounds&)
{
    const ToolDocument* document = getDocument();
    if (document == nullptr || document->getImageSize().x <= 0.0f || renderThroughApp || !drawing || pinching ||
        points.empty())
        return;

    juce::Path endMarks;
    for (const juce::Point<float> end : { points.front(), points.back() })
    {
        const juce::Point<float> at = document->imageToView(end);
        endMarks.addEllipse(at.x - endMarkSize * 0.5f, at.y - endMarkSize * 0.5f, endMarkSize, endMarkSize);
    }
    g.setColour(lineGrey);
    g.strokePath(endMarks, juce::PathStrokeType(outerWidth));
    g.setColour(juce::Colours::white);
    g.strokePath(endMarks, juce::PathStrokeType(innerWidth));

    // Comes before the clip test, so the outlines keep up with the points even when nothing is to
    // be painted.
    strokeNewPoints();
    if (g.getClipBounds().isEmpty())
        return;
    if (!outerOutline.isEmpty())
    {
        g.setColour(lineGrey);
        g.fillPath(outerOutline);
    }
    if (!innerOutline.isEmpty())
    {
        g.setColour(juce::Colours::white);
        g.fillPath(innerOutline);
    }
}
