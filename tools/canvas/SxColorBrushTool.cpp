/*
 * Paints or erases dabs along a pointer stroke directly in the callback's colour image, using the
 * dab at scale 1, and asks the host to redraw just the touched box. A press starts the stroke and
 * stamps once, drags hand the path to the stroke for spaced stamps, and the release adds a dab if
 * no drag did. Each step fetches the image and the mapped point afresh and gives up when there is
 * no image to paint or the point is not finite.
 */
#include "SxColorBrushTool.h"

#include "BrushDabs.h"
#include "PointUtilities.h"
#include "SxBrush.h"
#include "SxImageRgbaBytes.h"
#include "ToolDocument.h"

SxColorBrushTool::SxColorBrushTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                                   const juce::Image& down, SxBrushToolCallback* callback)
    : SxTool(toolName, normal, over, down), callback(callback)
{
}

int SxColorBrushTool::dabWidth() const
{
    const SxImageAlphaByte* dab = brush != nullptr ? brush->getScaledDab(1.0f) : nullptr;
    return dab != nullptr ? dab->width : 0;
}

SxImageRgbaBytes* SxColorBrushTool::paintableImage() const
{
    SxImageRgbaBytes* image = callback != nullptr ? callback->getColourImage() : nullptr;
    return brush != nullptr && image != nullptr && !image->isEmpty() ? image : nullptr;
}

juce::Point<float> SxColorBrushTool::targetPointOf(const PointerEvent& event) const
{
    const juce::Point<float> p = brush_tools::imagePointOf(*getDocument(), event);
    return callback != nullptr ? callback->mapPoint(p) : p;
}

void SxColorBrushTool::stampAt(SxImageRgbaBytes& image, juce::Point<float> q)
{
    const SxImageAlphaByte* dab = brush->getScaledDab(1.0f);
    if (dab == nullptr)
        return;
    if (eraseMode)
        eraseBrushDab(image, q, *dab);
    else
        paintBrushDab(image, q, colour, *dab);
}

void SxColorBrushTool::renderBox(const SxBounds& box)
{
    if (getHost() != nullptr)
        getHost()->renderPreviewRegion(box, false);
}

// ---- Pointer events

void SxColorBrushTool::documentMouseDown(const PointerEvent& event)
{
    if (!isSinglePointerPress(event, pinching))
        return;
    SxImageRgbaBytes* image = paintableImage();
    const juce::Point<float> t = targetPointOf(event);
    if (image == nullptr || !isFinitePoint(t))
        return;
    pressed = true;
    stampedSincePress = false;
    stampAt(*image, t);
    stroke.begin(t, dabWidth());
    renderBox(stroke.dirtyBounds);
}

void SxColorBrushTool::documentMouseDrag(const PointerEvent& event)
{
    if (!isSinglePointerDrag(event, pinching))
        return;
    SxImageRgbaBytes* image = paintableImage();
    const juce::Point<float> t = targetPointOf(event);
    if (!pressed || image == nullptr || !isFinitePoint(t))
        return;
    const float width = static_cast<float>(dabWidth());
    // The callback cannot be null here, because paintableImage() returns an image only when there
    // is one.
    const float spacing = callback->getDabSpacing(width);
    const SxBounds touched = stroke.stampTowards(
        t, spacing, dabWidth(), false, [this, image](juce::Point<float> q, juce::Point<float>) { stampAt(*image, q); });
    // A move that lays no dab leaves stampedSincePress as it was, so a stroke without drag stamps
    // still gets its dab on release.
    if (touched.isEmpty())
        return;
    stampedSincePress = true;
    renderBox(touched);
}

void SxColorBrushTool::documentMouseUp(const PointerEvent& event)
{
    const bool wasPressed = pressed;
    // Cleared before the tests below, so a release that belongs to a pinch also ends the stroke
    // and stops the overlay.
    pressed = false;
    if (!isSinglePointerRelease(event, pinching) || !wasPressed || stampedSincePress)
        return;
    SxImageRgbaBytes* image = paintableImage();
    const juce::Point<float> t = targetPointOf(event);
    if (image != nullptr && isFinitePoint(t))
    {
        stampAt(*image, t);
        // This dab bypasses stampTowards(), so the last point and the dirty bounds are brought up
        // to date here; getDirtyBounds() would otherwise leave it out.
        stroke.lastPoint = t;
        const SxBounds box = stroke.stampBox(t, dabWidth());
        stroke.dirtyBounds.addBounds(box);
        renderBox(box);
    }
}

// ---- Cursor, selection and drawing

void SxColorBrushTool::buildBrush()
{
    if (getDocument() == nullptr || !isSelected() || brush == nullptr)
        return;
    const SxImageAlphaByte* dab = brush->getScaledDab(getDocument()->getZoom());
    if (dab == nullptr)
        return;
    const juce::Image picture = brush_tools::dabPicture(*dab, 25);
    // The hot spot is the middle of the picture, rounded down: a width of 41 gives 20.
    if (picture.isValid())
        getDocument()->setMouseCursor(juce::MouseCursor(picture, static_cast<int>(picture.getWidth() * 0.5f),
                                                        static_cast<int>(picture.getHeight() * 0.5f)));
}

void SxColorBrushTool::setSelected(bool shouldBeSelected)
{
    // The base call comes first because buildBrush() does nothing unless isSelected() is already
    // true.
    SxTool::setSelected(shouldBeSelected);
    buildBrush();
    optionControls.setEnabled(shouldBeSelected);
}

void SxColorBrushTool::paintOverImage(juce::Graphics& g, const SxBounds&)
{
    SxImageRgbaBytes* image = callback != nullptr ? callback->getColourImage() : nullptr;
    if (image != nullptr && !image->isEmpty() && !overlayHidden && pressed)
        brush_tools::paintOverShownImage(g, *getDocument(), *image);
}
