/*
 * Shows the photo with the crop rectangle over it and lets the pointer edit that rectangle. The
 * geometry lives in area; this component feeds it pointer positions, repaints what changed and
 * draws from its state. layOutImageArea needs the photo and the component's size, and makes the
 * scaled picture that paint uses from then on. Until it has run, paint draws nothing.
 */
#include "CropInsideComponent.h"

#include "Resampling.h"
#include "SxImageRgbaBytes.h"
#include "SxKitImages.h"

#include <array>

namespace
{
    // How far a drag's repaint reaches around what moved: the edge lines and
    // the handle pictures on the corners.
    constexpr int repaintReach = 45;

    // The corner pictures, read once for the whole run: top left, top right,
    // bottom left, bottom right.
    const std::array<juce::Image, 4>& handlePictures()
    {
        // A function-local static, so the pictures are fetched at the first paint that needs them
        // and not at program start.
        static const std::array<juce::Image, 4> pictures = []
        {
            SxKitImages& images = SxKitImages::get();
            return std::array<juce::Image, 4> { images.getUIImage("crop-circle-l.r"),
                                                images.getUIImage("crop-circle-l.l"),
                                                images.getUIImage("crop-circle-u.r"),
                                                images.getUIImage("crop-circle-u.l") };
        }();
        return pictures;
    }

    int pixels(float low, float high)
    {
        // Both ends are pixels that belong to the box, hence the added one: 10 to 19 is 10 pixels.
        return static_cast<int>(high - low + 1.0f);
    }

    juce::Rectangle<int> wholePixels(const SxBounds& box)
    {
        return { static_cast<int>(box.left), static_cast<int>(box.top), pixels(box.left, box.right),
                 pixels(box.top, box.bottom) };
    }

    juce::Rectangle<int> spanning(float left, float top, float right, float bottom)
    {
        // Rounds outwards before growing, so no partly covered pixel is missed: 100.4 to 200.2
        // becomes 100 to 201, then 55 to 246.
        return juce::Rectangle<float>::leftTopRightBottom(left, top, right, bottom)
            .getSmallestIntegerContainer()
            .expanded(repaintReach);
    }
} // namespace

CropInsideComponent::CropInsideComponent()
{
    // paint leaves the margins around the photo untouched, so what lies behind must be drawn
    // first.
    setOpaque(false);
}

void CropInsideComponent::layOutImageArea()
{
    if (area.isLaidOut() || source == nullptr)
        return;
    area.layOut(source->width, source->height, getWidth(), getHeight());
    const juce::Rectangle<int> box = wholePixels(area.getImageArea());
    // The kept picture has one and a half times the box's pixels per side, 450 x 300 for a box of
    // 300 x 200; paint scales it down into the box.
    const int shownWidth = static_cast<int>(static_cast<float>(box.getWidth()) * 1.5f);
    const int shownHeight = static_cast<int>(static_cast<float>(box.getHeight()) * 1.5f);
    auto scaled = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(shownWidth, shownHeight));
    // If the scaled picture can't be made, shownPhoto stays invalid and paint still draws the
    // shade and the rectangle.
    if (scaled && !scaled->isEmpty() && !source->isEmpty())
    {
        scaled->drawScaled(
            *source,
            SxBounds(0.0f, 0.0f, static_cast<float>(source->width - 1), static_cast<float>(source->height - 1)),
            SxBounds(0.0f, 0.0f, static_cast<float>(shownWidth - 1), static_cast<float>(shownHeight - 1)),
            ScaleFilter::automatic);
        scaled->wrapAsImage(shownPhoto);
    }
    // Only the scaled picture is needed from here on.
    source = nullptr;
    repaint();
}

void CropInsideComponent::setCropRect(const SxBounds& normalised)
{
    // The fractions refer to the image area, so it has to be laid out before they can be
    // converted.
    layOutImageArea();
    area.setNormalisedCropRect(normalised);
    repaint();
}

void CropInsideComponent::setAspectMode(int mode)
{
    area.setAspectMode(mode);
    repaint();
}

void CropInsideComponent::mouseDown(const juce::MouseEvent& event)
{
    area.press(event.position);
    repaint();
}

void CropInsideComponent::mouseDrag(const juce::MouseEvent& event)
{
    // The press grabbed neither a corner nor the rectangle, so there is nothing to move.
    if (area.getDragMode() == CropArea::none)
        return;
    // A copy, not a reference: getCropRect refers to the very rectangle that drag changes, and
    // repaintChange needs the old one.
    const SxBounds before = area.getCropRect();
    area.drag(event.position);
    repaintChange(before);
}

void CropInsideComponent::repaintChange(const SxBounds& before)
{
    const SxBounds& after = area.getCropRect();
    const CropArea::DragMode mode = area.getDragMode();
    if (mode == CropArea::move)
    {
        // A move changes a frame around the old and new outlines. From 100..300 to 110..310
        // across, the outer span is 55 to 355.
        juce::RectangleList<int> ring(spanning(before.left, before.top, before.right, before.bottom)
                                          .getUnion(spanning(after.left, after.top, after.right, after.bottom)));
        const juce::Rectangle<float> overlap =
            juce::Rectangle<float>::leftTopRightBottom(before.left, before.top, before.right, before.bottom)
                .getIntersection(
                    juce::Rectangle<float>::leftTopRightBottom(after.left, after.top, after.right, after.bottom));
        // Well inside both rectangles the photo looks the same before and after, so that part is
        // left out: 155 to 255 in the same example. An overlap under 90 pixels wide or high leaves
        // nothing to spare.
        ring.subtract(overlap.getSmallestIntegerContainer().reduced(repaintReach));
        for (const juce::Rectangle<int>& box : ring)
            repaint(box);
        return;
    }
    // A corner drag moves one vertical and one horizontal edge. Each sweeps a strip between its
    // old and new place, and the two repaints below cover those strips over the rectangle's full
    // height and width.
    const bool leftMoves = mode == CropArea::topLeft || mode == CropArea::bottomLeft;
    const bool topMoves = mode == CropArea::topLeft || mode == CropArea::topRight;
    const float oldX = leftMoves ? before.left : before.right;
    const float newX = leftMoves ? after.left : after.right;
    const float oldY = topMoves ? before.top : before.bottom;
    const float newY = topMoves ? after.top : after.bottom;
    repaint(spanning(std::min(oldX, newX), std::min(before.top, after.top), std::max(oldX, newX),
                     std::max(before.bottom, after.bottom)));
    repaint(spanning(std::min(before.left, after.left), std::min(oldY, newY), std::max(before.right, after.right),
                     std::max(oldY, newY)));
}

void CropInsideComponent::paint(juce::Graphics& g)
{
    if (!area.isLaidOut())
        return;
    const juce::Rectangle<int> imageBox = wholePixels(area.getImageArea());
    const SxBounds& crop = area.getCropRect();
    const juce::Rectangle<int> cropBox = wholePixels(crop);
    // Always draws the whole photo into the same box and leaves the choice of visible part to the
    // clip, so the two passes line up exactly.
    const auto drawPhoto = [&]
    {
        if (shownPhoto.isValid())
            g.drawImage(shownPhoto, imageBox.getX(), imageBox.getY(), imageBox.getWidth(), imageBox.getHeight(), 0, 0,
                        shownPhoto.getWidth(), shownPhoto.getHeight());
    };

    {
        // The saved state brings the clip back afterwards; otherwise the second pass could not
        // draw inside the crop box.
        const juce::Graphics::ScopedSaveState outside(g);
        g.setOpacity(1.0f);
        g.setImageResamplingQuality(juce::Graphics::mediumResamplingQuality);
        g.excludeClipRegion(cropBox);
        drawPhoto();
    }
    {
        const juce::Graphics::ScopedSaveState shade(g);
        g.setColour(juce::Colour(uint8_t(15), uint8_t(15), uint8_t(15), uint8_t(160)).withMultipliedAlpha(0.6f));
        // The shade covers the crop box too, and the photo is then drawn over it there. Clipping
        // before this fill would shade the inside and leave the outside bright.
        g.fillRect(imageBox);
        g.reduceClipRegion(cropBox);
        // Images take their opacity from the current fill, which the shade's colour has just made
        // translucent (160 x 0.6 = 96 of 255).
        g.setOpacity(1.0f);
        drawPhoto();
    }

    const float left = crop.left, top = crop.top;
    const float width = static_cast<float>(cropBox.getWidth()), height = static_cast<float>(cropBox.getHeight());
    g.setColour(juce::Colours::white);
    g.drawLine(left, top, left + width, top, 3.0f);
    g.drawLine(left + width, top, left + width, top + height, 3.0f);
    g.drawLine(left + width, top + height, left, top + height, 3.0f);
    g.drawLine(left, top + height, left, top, 3.0f);

    g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
    // Ten pixels back from the corner centres a 20-pixel picture on it. The order must match
    // handlePictures, as the loop pairs them by index.
    const juce::Point<int> corners[] = { { static_cast<int>(left - 10.0f), static_cast<int>(top - 10.0f) },
                                         { static_cast<int>(left + width - 10.0f), static_cast<int>(top - 10.0f) },
                                         { static_cast<int>(left - 10.0f), static_cast<int>(top + height - 10.0f) },
                                         { static_cast<int>(left + width - 10.0f),
                                           static_cast<int>(top + height - 10.0f) } };
    const std::array<juce::Image, 4>& handles = handlePictures();
    for (size_t i = 0; i < handles.size(); ++i)
        if (handles[i].isValid())
            g.drawImage(handles[i], corners[i].x, corners[i].y, 20, 20, 0, 0, handles[i].getWidth(),
                        handles[i].getHeight());
}
