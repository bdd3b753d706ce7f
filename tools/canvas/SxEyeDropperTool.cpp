/*
 * Shows the colour under the pointer while it moves and hands the owner the point where it is
 * released. A move just marks a small area for repainting; painting then reads the pointer
 * position from the document and asks the owner for the colour, so no colour is stored here.
 * lastPointer links two moves: it tells the later one where the old swatch has to be cleared. The
 * free function at the end is a sampler that owners can use for their answer.
 */
#include "SxEyeDropperTool.h"

#include "SxClickTool.h"
#include "SxImageRgbaBytes.h"
#include "SxKitImages.h"
#include "ToolDocument.h"

#include <cmath>

SxEyeDropperTool::SxEyeDropperTool(const juce::String& toolName, const juce::Image& normal, const juce::Image& over,
                                   const juce::Image& down, SxEyeDropperToolCallback* dropperCallback)
    : SxTool(toolName, normal, over, down), callback(dropperCallback)
{
}

const juce::MouseCursor& SxEyeDropperTool::getCursor()
{
    // Made at the first call and kept: if the image is missing then, the crosshair stays for the
    // rest of the run.
    static const juce::MouseCursor cursor = []
    {
        const juce::Image image = SxKitImages::get().getUIImage("eyedropper_cursor");
        if (!image.isValid())
            return juce::MouseCursor(juce::MouseCursor::CrosshairCursor);
        // The image is made at twice the drawn size; the hot spot is in drawn pixels.
        return juce::MouseCursor(juce::ScaledImage(image, 2.0),
                                 { 1, static_cast<int>(static_cast<float>(image.getHeight()) * 0.5f - 1.0f) });
    }();
    return cursor;
}

void SxEyeDropperTool::setSelected(bool shouldBeSelected)
{
    // The base goes first, since the cursor it sets would replace this one.
    SxTool::setSelected(shouldBeSelected);
    if (shouldBeSelected && getDocument() != nullptr)
        getDocument()->setMouseCursor(getCursor());
}

juce::Point<int> SxEyeDropperTool::swatchOrigin(juce::Point<int> pointer, int viewWidth)
{
    // In a view 400 wide, a pointer at (380, 20) gives min(364, 390) = 364 and max(4, -10) = 4.
    return { juce::jmin(viewWidth - 36, pointer.x + 10), juce::jmax(4, pointer.y - 30) };
}

void SxEyeDropperTool::paintOverImage(juce::Graphics& g, const SxBounds& imageDisplayBox)
{
    ToolDocument* document = getDocument();
    if (callback == nullptr || document == nullptr)
        return;
    callback->paintOverlay(this, g, document->getViewComponent(), imageDisplayBox);

    const juce::Point<int> pointer = document->getPointerPosition();
    const juce::Point<float> p = document->viewToImage(pointer.toFloat());
    const juce::Point<float> size = document->getImageSize();
    // Written as a negation so that NaN coordinates also leave here; points on the border itself
    // show no swatch.
    if (!(p.x > 0.0f && p.x < size.x && p.y > 0.0f && p.y < size.y))
        return;
    const juce::Point<int> origin = swatchOrigin(pointer, static_cast<int>(document->getViewSize().x));
    const PackedColor colour = callback->sampleColour(this, p);

    juce::Graphics::ScopedSaveState state(g);
    g.setOpacity(1.0f);
    const juce::Rectangle<float> swatch(static_cast<float>(origin.x), static_cast<float>(origin.y),
                                        static_cast<float>(swatchSize), static_cast<float>(swatchSize));
    g.setColour(juce::Colour(redOf(colour), greenOf(colour), blueOf(colour), alphaOf(colour)));
    g.fillEllipse(swatch);
    g.setColour(juce::Colours::white);
    g.drawEllipse(swatch, 2.0f);
}

void SxEyeDropperTool::documentMouseMove(const PointerEvent& event)
{
    ToolDocument* document = getDocument();
    if (document == nullptr)
        return;
    const auto around = [](juce::Point<int> p)
    {
        return juce::Rectangle<int>::leftTopRightBottom(p.x - repaintReach, p.y - repaintReach, p.x + repaintReach,
                                                        p.y + repaintReach);
    };
    const juce::Point<int> now(static_cast<int>(event.position.x), static_cast<int>(event.position.y));
    juce::Rectangle<int> area = around(now);
    // The old box is included so that the swatch left there goes: from (100, 100) to (130, 100)
    // the area is x 60 to 170, y 60 to 140.
    if (lastPointer)
        area = area.getUnion(around(*lastPointer));
    document->repaintViewArea(area);
    lastPointer = now;
}

void SxEyeDropperTool::documentMouseUp(const PointerEvent& event)
{
    if (callback != nullptr && getDocument() != nullptr)
        callback->picked(this, SxClickTool::releasePoint(*getDocument(), event.position),
                         event.modifiers.isShiftDown());
}

PackedColor samplePhotoColour(juce::Point<float>& point, juce::Point<int> previewSize, const SxImageRgbaBytes* photo)
{
    // A point that is not a number goes to 0.
    const auto limit = [](float value, int size)
    { return std::isnan(value) ? 0.0f : juce::jlimit(0.0f, static_cast<float>(size), value); };
    point.x = limit(point.x, previewSize.x);
    point.y = limit(point.y, previewSize.y);
    const int x = static_cast<int>(point.x);
    const int y = static_cast<int>(point.y);
    // The limits include the size itself, so with preview and photo both 800 wide an x of 800 gets
    // here and gives 0; so does a point beyond a photo smaller than the preview.
    if (photo == nullptr || x < 0 || y < 0 || x >= photo->width || y >= photo->height)
        return 0;
    return photo->getPixel(x, y);
}
