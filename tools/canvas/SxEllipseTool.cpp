/*
 * Turns presses, drags and releases into changes of ellipses that stay in the owner's list. The
 * press picks one ellipse and an edit mode, the drag rewrites that ellipse in place, and the
 * release compares it with the snapshot taken at the press to decide whether to report. The list
 * is fetched again from the callback at each event and the edited ellipse is remembered by index,
 * so no pointer into it outlives an event. Grabbing is measured in view pixels, centres and radii
 * in image pixels.
 */
#include "SxEllipseTool.h"

#include "ToolDocument.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr double pi = juce::MathConstants<double>::pi;
    const juce::Colour outlineGrey(0x96808080);
    const juce::Colour outlineWhite(0x96ffffff);
    const juce::Colour ellipseHandleGrey(0xff808080);
    constexpr float handleDiameter = 16.0f;
    constexpr float handleCoreDiameter = 14.0f;

    // Exact comparison, with selection left out: selecting alone is no edit, and a drag back to
    // the very same values reports nothing.
    bool sameShape(const SxEllipse& a, const SxEllipse& b)
    {
        return a.center == b.center && a.rx == b.rx && a.ry == b.ry && a.rotation == b.rotation;
    }

    // radius × factor, kept finite and at least 1.
    float scaled(float radius, float factor)
    {
        const float result = radius * factor;
        // A zero divisor in the factor gives infinity or NaN; the old radius is kept then.
        return std::isfinite(result) ? std::max(1.0f, result) : radius;
    }

    void fillDisc(juce::Graphics& g, juce::Point<float> centre, float diameter)
    {
        g.fillEllipse(centre.x - diameter * 0.5f, centre.y - diameter * 0.5f, diameter, diameter);
    }
} // namespace

SxEllipseTool::SxEllipseTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                             const juce::Image& down, SxEllipseToolCallback* callback)
    : SxTool(toolName, normal, over, down), ellipseCallback(callback)
{
}

void SxEllipseTool::setSelected(bool shouldBeSelected)
{
    if (shouldBeSelected != isSelected())
        overlayHidden = false;
    SxTool::setSelected(shouldBeSelected);
}

void SxEllipseTool::repaintWhole()
{
    getDocument()->repaintView();
}

SxEllipse* SxEllipseTool::editedEllipse()
{
    std::vector<SxEllipse>& ellipses = ellipseCallback->getEllipses(this);
    if (editedIndex < 0 || static_cast<size_t>(editedIndex) >= ellipses.size())
        return nullptr;
    return &ellipses[static_cast<size_t>(editedIndex)];
}

// Relies on pressPosition being set and the ellipse's trig being fresh, both done by
// documentMouseDown beforehand. Handle numbers double as edit modes, so the matching index is
// returned as it is.
int SxEllipseTool::modeForPress(const SxEllipse& ellipse, juce::Point<float> imagePoint) const
{
    const ToolDocument& document = *getDocument();
    float d[4];
    for (int handle = 0; handle < 4; ++handle)
        d[handle] = pressPosition.getDistanceFrom(document.imageToView(ellipse.getHandlePoint(handle)));
    const float dc = pressPosition.getDistanceFrom(document.imageToView(ellipse.center));
    if (std::min({ d[0], d[1], d[2], d[3], dc }) < grabRadius)
    {
        const float m = std::min({ std::min(d[0], 5000.0f), d[2], d[3], d[1], dc });
        // With distances 12, 40, 12 and 50 and the centre at 12, the loop stops at handle 0; it
        // runs through when the centre alone is nearest.
        for (int handle = 0; handle < 4; ++handle)
            if (m == d[handle])
                return handle;
        return moving;
    }
    return ellipse.containsPoint(imagePoint) ? moving : idle;
}

void SxEllipseTool::documentMouseDown(const PointerEvent& event)
{
    if (ellipseCallback == nullptr)
        return;
    if (!isSinglePointerPress(event, pinching))
        return;

    pressed = true;
    pressPosition = event.position;
    editMode = idle;
    editedIndex = -1;
    const juce::Point<float> p = getDocument()->viewToImage(event.position);
    std::vector<SxEllipse>& ellipses = ellipseCallback->getEllipses(this);
    for (size_t i = 0; i < ellipses.size(); ++i)
    {
        SxEllipse& ellipse = ellipses[i];
        editMode = idle;
        if (!ellipse.selected)
            continue;
        pressSnapshot = ellipse;
        ellipse.updateTrig();
        editMode = modeForPress(ellipse, p);
        // Added to the pointer during a move so that the ellipse does not jump: centre (100, 80)
        // pressed at (110, 90) gives (-10, -10), and a drag to (150, 120) puts the centre at (140,
        // 110).
        grabOffset = ellipse.center - p;
        if (editMode != idle)
        {
            editedIndex = static_cast<int>(i);
            return;
        }
    }

    // Nothing of a selected ellipse was hit: a press inside one selects it, without editing it.
    for (SxEllipse& ellipse : ellipses)
    {
        if (!ellipse.containsPoint(p))
            continue;
        for (SxEllipse& other : ellipses)
            if (&other != &ellipse && other.selected)
            {
                other.selected = false;
                // Tells the release that this click hit something, so it neither flips the overlay
                // nor reports an edit.
                editMode = selectionMoved;
            }
        ellipse.selected = true;
        pressSnapshot = ellipse;
        return;
    }
}

void SxEllipseTool::dragHandle(SxEllipse& ellipse, const PointerEvent& event) const
{
    const ToolDocument& document = *getDocument();
    const juce::Point<float> c = document.imageToView(ellipse.center);
    // The swapped arguments measure from straight down toward the right: a pointer right of the
    // centre gives pi / 2, one below it 0. For the right handle that makes rotation 0 and pi / 2;
    // the left handle adds half a turn. The result is not wrapped, so a left handle pulled
    // straight left gives 2 pi.
    const double a =
        std::atan2(static_cast<double>(event.position.x - c.x), static_cast<double>(event.position.y - c.y));
    const float dist = ellipse.center.getDistanceFrom(document.viewToImage(event.position));
    const bool shift = event.modifiers.isShiftDown();
    if (editMode == topHandle || editMode == bottomHandle)
    {
        ellipse.rotation = -a + (editMode == bottomHandle ? pi : 0.0);
        if (dist > shortestRadius)
        {
            // The other radius goes first, as its factor needs the old ry: rx 40, ry 50 and dist
            // 75 give rx 60, then ry 75.
            if (shift)
                ellipse.rx = scaled(ellipse.rx, dist / ellipse.ry);
            ellipse.ry = dist;
        }
    }
    else
    {
        ellipse.rotation = pi * 0.5 - a + (editMode == leftHandle ? pi : 0.0);
        if (dist > shortestRadius)
        {
            if (shift)
                ellipse.ry = scaled(ellipse.ry, dist / ellipse.rx);
            ellipse.rx = dist;
        }
    }
}

void SxEllipseTool::documentMouseDrag(const PointerEvent& event)
{
    if (ellipseCallback == nullptr)
        return;
    if (!isSinglePointerDrag(event, pinching) || !pressed)
        return;
    if (SxEllipse* ellipse = editMode != idle && editMode != selectionMoved ? editedEllipse() : nullptr)
    {
        if (editMode == moving)
        {
            ellipse->center = getDocument()->viewToImage(event.position) + grabOffset;
            pressPosition = event.position;
        }
        else
        {
            dragHandle(*ellipse, event);
        }
        ellipse->updateTrig();
    }
    repaintWhole();
}

void SxEllipseTool::documentMouseUp(const PointerEvent& event)
{
    if (ellipseCallback == nullptr)
        return;
    if (isSinglePointerRelease(event, pinching) && pressed)
    {
        // In mode idle a still click flips the overlay; a drag, or another mode, shows it again.
        overlayHidden = editMode == idle && !event.dragged ? !overlayHidden : false;
        repaintWhole();
        if (editMode != idle && editMode != selectionMoved)
        {
            if (const SxEllipse* ellipse = editedEllipse(); ellipse != nullptr && !sameShape(*ellipse, pressSnapshot))
                ellipseCallback->ellipsesEdited(this);
            pressPosition = {};
        }
    }
    // Cleared for a pinch's release too, so drags wait for a new press.
    pressed = false;
}

void SxEllipseTool::paintOverImage(juce::Graphics& g, const SxBounds&)
{
    const ToolDocument* document = getDocument();
    if (overlayHidden || ellipseCallback == nullptr || document == nullptr)
        return;
    const float zoom = document->getZoom();
    const std::vector<SxEllipse>& ellipses = ellipseCallback->getEllipses(this);
    for (const SxEllipse& ellipse : ellipses)
    {
        const juce::Point<float> c = document->imageToView(ellipse.center);
        const float rx = ellipse.rx * zoom, ry = ellipse.ry * zoom;
        juce::Path outline;
        outline.addEllipse(c.x - rx, c.y - ry, 2.0f * rx, 2.0f * ry);
        outline.applyTransform(juce::AffineTransform::rotation(static_cast<float>(ellipse.rotation), c.x, c.y));
        g.setColour(outlineGrey);
        g.strokePath(outline, juce::PathStrokeType(3.0f));
        g.setColour(outlineWhite);
        g.strokePath(outline, juce::PathStrokeType(2.0f));
    }
    // A second pass keeps the handles above the outlines of ellipses later in the list.
    for (const SxEllipse& ellipse : ellipses)
    {
        if (!ellipse.selected)
            continue;
        // The list is const here, so the handle points come from a copy with fresh trig.
        SxEllipse fresh = ellipse;
        fresh.updateTrig();
        for (int handle = 0; handle <= 4; ++handle)
        {
            const juce::Point<float> at =
                document->imageToView(handle < 4 ? fresh.getHandlePoint(handle) : fresh.center);
            g.setColour(ellipseHandleGrey);
            fillDisc(g, at, handleDiameter);
            g.setColour(juce::Colours::white);
            fillDisc(g, at, handleCoreDiameter);
        }
    }
}
