/*
 * Paints or erases a mask along the pointer's path and draws the tool's own cursor. A press stamps
 * once and opens the stroke; drags let BrushStroke place further stamps through stampAt; the
 * release adds a stamp only if no drag made one, then reports the stroke as finished. The pressed
 * flag ties the three together, so a drag or release without an accepted press paints nothing.
 * Size and softness reach the paint only through a new brush and the cursor picture only through
 * buildBrush, while opacity and erase mode are also read at each stamp.
 */
#include "SxBrushTool.h"

#include "BrushDabs.h"
#include "PointUtilities.h"
#include "SxImageRgbaBytes.h"
#include "ToolDocument.h"

#include <algorithm>
#include <cmath>

namespace
{
    // Truncated left and top, width and height right - left + 1 and bottom - top + 1.
    juce::Rectangle<int> viewArea(const SxBounds& box)
    {
        return { static_cast<int>(box.left), static_cast<int>(box.top), static_cast<int>(box.right - box.left + 1.0f),
                 static_cast<int>(box.bottom - box.top + 1.0f) };
    }

    // The side of a cursor picture for a wanted side: at least 1, at most
    // SxBrushTool::maximumCursorSide, 1 for a side that is not finite.
    float cursorSide(float side)
    {
        // The test for finite values comes first because clamp would pass a NaN through, and the
        // result becomes the side of an image.
        return std::isfinite(side) ? std::clamp(side, 1.0f, SxBrushTool::maximumCursorSide) : 1.0f;
    }

    // A ring of diameter `diameter` in an int(diameter) square picture: black at alpha 100, 4 px, under white, 2 px.
    juce::Image ringPicture(float diameter)
    {
        const int n = static_cast<int>(diameter);
        juce::Image ring(juce::Image::ARGB, n, n, true, juce::SoftwareImageType());
        juce::Graphics g(ring);
        // The ellipse is inset by 3 pixels on each side; the 4-pixel line reaches 2 pixels outside
        // it and so stays inside the picture. A diameter of 6 or less leaves the picture
        // transparent.
        const float side = diameter - 6.0f;
        if (side > 0.0f)
        {
            g.setColour(juce::Colours::black.withAlpha(static_cast<juce::uint8>(100)));
            g.drawEllipse(3.0f, 3.0f, side, side, 4.0f);
            g.setColour(juce::Colours::white);
            g.drawEllipse(3.0f, 3.0f, side, side, 2.0f);
        }
        return ring;
    }
} // namespace

SxBrushTool::SxBrushTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                         const juce::Image& down, SxBrushToolCallback* callback)
    : SxBrushTool(toolName, normal, over, down, callback, 1)
{
}

SxBrushTool::SxBrushTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                         const juce::Image& down, SxBrushToolCallback* callback, int stampBoxMargin)
    : SxTool(toolName, normal, over, down),
      brush(std::make_unique<SxBrush>(initialSize, initialSoftness, initialOpacity)), stroke(stampBoxMargin),
      callback(callback)
{
    // The dab is built at once, so the tool can stamp before anyone calls setBrush.
    brush->buildDab();
}

void SxBrushTool::setBrush(std::unique_ptr<SxBrush> newBrush)
{
    if (newBrush != nullptr)
        brush = std::move(newBrush);
}

// ---- Shared steps

int SxBrushTool::dabWidth() const
{
    const SxImageAlphaByte* dab = brush != nullptr ? brush->getScaledDab(1.0f) : nullptr;
    return dab != nullptr ? dab->width : 0;
}

void SxBrushTool::renderBox(const SxBounds& box)
{
    if (getHost() != nullptr)
        getHost()->renderPreviewRegion(box, false);
}

float SxBrushTool::dabSpacing() const
{
    const float width = static_cast<float>(dabWidth());
    // The callback decides the spacing when there is one; otherwise a dab 30 wide is stamped every
    // 6 pixels.
    return callback != nullptr ? callback->getDabSpacing(width) : width / 5.0f;
}

juce::Point<float> SxBrushTool::targetPointOf(const PointerEvent& event) const
{
    const juce::Point<float> p = brush_tools::imagePointOf(*getDocument(), event);
    // The callback may map the image point into its mask's own pixels, so stamps and dirty bounds
    // are in target pixels, not always image pixels.
    return callback != nullptr ? callback->mapPoint(p) : p;
}

SxImageAlphaByte* SxBrushTool::paintableMask() const
{
    SxImageAlphaByte* mask = callback != nullptr ? callback->getMaskImage() : nullptr;
    return brush != nullptr && mask != nullptr && !mask->isEmpty() ? mask : nullptr;
}

void SxBrushTool::stampAt(SxImageAlphaByte& mask, juce::Point<float> q)
{
    const SxImageAlphaByte* dab = brush->getScaledDab(1.0f);
    if (dab == nullptr)
        return;
    if (eraseMode)
        eraseBrushDab(mask, q, *dab, opacity * 0.35f);
    else
        paintBrushDab(mask, q, brush_tools::strengthOf(opacity), *dab);
}

void SxBrushTool::followZoom()
{
    const float diameter = size / getDocument()->getZoom();
    if (!std::isfinite(diameter))
        return;
    // Whole diameters keep small zoom changes from rebuilding the brush: size 30 at zoom 2 gives
    // 15, and at zoom 2.05 it gives 14.
    const float wanted = std::trunc(std::clamp(diameter, 0.0f, SxBrush::maximumDiameter));
    if (brush != nullptr && brush->getDiameter() == wanted)
        return;
    brush = std::make_unique<SxBrush>(wanted, softness, opacity);
    brush->buildDab();
}

// ---- Pointer events

void SxBrushTool::documentMouseDown(const PointerEvent& event)
{
    if (!isSinglePointerPress(event, pinching))
        return;
    // The brush has to be renewed before the first stamp, since that stamp and the stroke's box
    // both use its dab.
    if (sizeFollowsZoom)
        followZoom();
    SxImageAlphaByte* mask = paintableMask();
    const juce::Point<float> t = targetPointOf(event);
    if (mask == nullptr || !isFinitePoint(t))
        return;
    pressed = true;
    stampedSincePress = false;
    stampAt(*mask, t);
    stroke.begin(t, dabWidth());
    renderBox(stroke.dirtyBounds);
}

void SxBrushTool::documentMouseDrag(const PointerEvent& event)
{
    if (!isSinglePointerDrag(event, pinching))
        return;
    moveDrawnCursor(event);
    SxImageAlphaByte* mask = paintableMask();
    const juce::Point<float> t = targetPointOf(event);
    if (!pressed || mask == nullptr || !isFinitePoint(t))
        return;
    // The lambda gets the mask found for this event, so the mask is fetched anew for each drag
    // step and not kept between events.
    const SxBounds touched =
        stroke.stampTowards(t, dabSpacing(), dabWidth(), false,
                            [this, mask](juce::Point<float> q, juce::Point<float>) { stampAt(*mask, q); });
    // A drag shorter than the spacing makes no stamp and leaves stampedSincePress unset, so the
    // release still stamps.
    if (touched.isEmpty())
        return;
    stampedSincePress = true;
    renderBox(touched);
}

void SxBrushTool::documentMouseUp(const PointerEvent& event)
{
    // Cleared before the tests, so a release that fails them cannot leave the tool drawing.
    const bool wasPressed = pressed;
    pressed = false;
    if (!isSinglePointerRelease(event, pinching) || !wasPressed)
        return;
    SxImageAlphaByte* mask = paintableMask();
    const juce::Point<float> t = targetPointOf(event);
    // After a drag that stamped, the release adds nothing; after a plain click it stamps a second
    // time at the release point.
    if (!stampedSincePress && mask != nullptr && isFinitePoint(t))
    {
        stampAt(*mask, t);
        stroke.lastPoint = t;
        const SxBounds box = stroke.stampBox(t, dabWidth());
        stroke.dirtyBounds.addBounds(box);
        renderBox(box);
    }
    // The report goes out even when the release paints nothing, because the accepted press has
    // already changed the mask.
    if (callback != nullptr)
        callback->strokeFinished(this);
}

// ---- The drawn cursor

SxBounds SxBrushTool::cursorBox(juce::Point<float> at) const
{
    // The picture is drawn at half its size around the pointer, so a quarter of its width is the
    // drawn radius, with 1 pixel to spare. A picture 60 wide gives r = 16 and a box from 16 before
    // the pointer to 32 after it.
    const float r = cursorImage.getWidth() * 0.25f + 1.0f;
    return { at.x - r, at.y - r, at.x + 2.0f * r, at.y + 2.0f * r };
}

void SxBrushTool::moveDrawnCursor(const PointerEvent& event)
{
    // The old place is included so that the cursor drawn there is wiped; after an exit there is no
    // old place and the box starts empty.
    SxBounds area = hasCursorPosition() ? cursorBox(cursorPosition) : SxBounds::emptyValue();
    cursorPosition = event.position.roundToInt().toFloat();
    area.addBounds(cursorBox(cursorPosition));
    getDocument()->repaintViewArea(viewArea(area));
}

void SxBrushTool::documentMouseMove(const PointerEvent& event)
{
    moveDrawnCursor(event);
}

void SxBrushTool::documentMouseEnter(const PointerEvent&)
{
    getDocument()->setMouseCursor(juce::MouseCursor::NoCursor);
}

void SxBrushTool::documentMouseExit(const PointerEvent&)
{
    // The repaint needs the last position, so it comes before the position is reset; otherwise the
    // cursor would stay painted at the edge.
    if (hasCursorPosition())
    {
        const float r = cursorImage.getWidth() * 0.25f + 1.0f;
        const int side = static_cast<int>(3.0f * r + 1.0f);
        getDocument()->repaintViewArea(
            { static_cast<int>(cursorPosition.x - r), static_cast<int>(cursorPosition.y - r), side, side });
    }
    cursorPosition = { noCursor, noCursor };
    getDocument()->resetCursor();
}

float SxBrushTool::cursorSize() const
{
    return sizeFollowsZoom ? std::trunc(size / getDocument()->getZoom()) : size;
}

void SxBrushTool::buildBrush()
{
    // The zoom and the system cursor belong to the document, and a tool that is not selected must
    // not hide that cursor.
    if (getDocument() == nullptr || !isSelected())
        return;
    cursorImage = {};
    const float zoom = getDocument()->getZoom();
    if (circleCursor)
    {
        // A softer brush gets a smaller ring, by at most 15 percent. Size 30 with softness 0.5
        // gives 0.925 * 30 = 27.75, cut to 27 and doubled to 54; at zoom 1 the ring is then drawn
        // 27 wide.
        const float edge = std::clamp(softness * 0.15f, 0.0f, 0.15f);
        const float diameter = 2.0f * std::trunc((1.0f - edge) * cursorSize());
        cursorImage = ringPicture(cursorSide(diameter * zoom));
    }
    else
    {
        // The dab is built at twice the shown size because paintDrawnCursor halves it, and it
        // takes the softness of the brush in use, not a setting still waiting for a new brush.
        SxBrush shapeOfCursor(std::trunc(cursorSide(size * zoom * 2.0f)),
                              brush != nullptr ? brush->getSoftness() : softness,
                              brush != nullptr ? brush->getOpacity() : opacity);
        if (const SxImageAlphaByte* dab = shapeOfCursor.getScaledDab(1.0f))
            cursorImage = brush_tools::dabPicture(*dab, 55);
    }
    getDocument()->setMouseCursor(juce::MouseCursor::NoCursor);
}

void SxBrushTool::paintDrawnCursor(juce::Graphics& g) const
{
    if (!cursorImage.isValid() || !hasCursorPosition())
        return;
    const float m = cursorImage.getWidth() * 0.25f;
    const int side = static_cast<int>(2.0f * m);
    g.drawImage(cursorImage, static_cast<int>(cursorPosition.x - m), static_cast<int>(cursorPosition.y - m), side, side,
                0, 0, cursorImage.getWidth(), cursorImage.getHeight());
}

// ---- Selection and drawing

void SxBrushTool::setSelected(bool shouldBeSelected)
{
    // The base has to run first, because buildBrush does nothing unless the tool already counts as
    // selected.
    SxTool::setSelected(shouldBeSelected);
    buildBrush();
    optionControls.setEnabled(shouldBeSelected);
}

void SxBrushTool::paintOverImage(juce::Graphics& g, const SxBounds&)
{
    const SxImageAlphaByte* mask = callback != nullptr ? callback->getMaskImage() : nullptr;
    if (mask != nullptr && !mask->isEmpty() && !overlayHidden && pressed)
    {
        // The overlay is made anew for each paint at the mask's size, so it shows the mask as it
        // is now and keeps no state between paints.
        SxRef<SxImageRgbaBytes> overlay =
            SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(mask->width, mask->height));
        if (overlay)
        {
            overlay->clear();
            overlay->fillWithMask(packColor(255, 255, 0, 0), *mask);
            brush_tools::paintOverShownImage(g, *getDocument(), *overlay);
        }
    }
    // Drawn last, so the cursor lies over the red overlay.
    paintDrawnCursor(g);
}
