/*
 * Places a photo inside an area and keeps a crop rectangle over it that presses and drags change.
 * layOut() comes first and fixes imageArea, the frame against which the normalised form, the
 * aspect modes and the drags are measured. press() settles what is held, and drag() acts on that
 * choice until the next press.
 */
#include "CropArea.h"

#include <algorithm>
#include <cmath>

namespace
{
    constexpr float margin = 10.0f;

    int pixelsOf(float low, float high)
    {
        // Both edges count as pixels, so 20 to 379 is 360; a fraction is cut off.
        return static_cast<int>(high - low + 1.0f);
    }
} // namespace

void CropArea::layOut(int photoWidth, int photoHeight, int areaWidth, int areaHeight)
{
    // The first layout stays: later calls, even with other sizes, leave the image area and the
    // crop as they are.
    if (laidOut)
        return;
    laidOut = true;
    const float pw = static_cast<float>(std::max(photoWidth, 1));
    const float ph = static_cast<float>(std::max(photoHeight, 1));
    const float cw = static_cast<float>(areaWidth);
    const float ch = static_cast<float>(areaHeight);
    const float scale = std::min(cw / pw, ch / ph);
    const float aspect = pw / ph;
    // The margins follow the photo's shape: 10 and 5 at aspect 2, 5 and 10 at aspect 0.5.
    const float mx = aspect < 1.0f ? margin * aspect : margin;
    const float my = aspect < 1.0f ? margin : margin / aspect;

    SxBounds fitted(0.0f, 0.0f, pw - 1.0f, ph - 1.0f);
    fitted.fitInside(SxBounds(0.0f, 0.0f, static_cast<float>(static_cast<int>(pw * scale) - 1),
                              static_cast<float>(static_cast<int>(ph * scale) - 1)));
    const int fittedWidth = pixelsOf(fitted.left, fitted.right);
    const int fittedHeight = pixelsOf(fitted.top, fitted.bottom);
    const int boxWidth = static_cast<int>(static_cast<float>(fittedWidth) - 2.0f * mx);
    const int boxHeight = static_cast<int>(static_cast<float>(fittedHeight) - 2.0f * my);

    SxBounds area;
    // Each margin comes off twice per side. A fitted size of 400 by 200 in a 400 by 400 area gives
    // a box of 380 by 190, then left 10 + 10 = 20, right 379, top 110 and bottom 289: 360 by 180
    // pixels, still 2 to 1.
    area.left = static_cast<float>((areaWidth - boxWidth) / 2) + mx;
    area.top = static_cast<float>((areaHeight - boxHeight) / 2) + my;
    area.right = area.left + static_cast<float>(boxWidth) - 1.0f - 2.0f * mx;
    area.bottom = area.top + static_cast<float>(boxHeight) - 1.0f - 2.0f * my;
    // The margins can use up a small photo. Fitted to 30 by 30 in an area of that size, left is 20
    // and right 9, so 85 percent is taken instead: 25 pixels, from 2 to 26.
    if (area.left > area.right || area.top > area.bottom)
    {
        const int width = static_cast<int>(static_cast<float>(fittedWidth) * 0.85f);
        const int height = static_cast<int>(static_cast<float>(fittedHeight) * 0.85f);
        area.left = static_cast<float>((areaWidth - width) / 2);
        area.top = static_cast<float>((areaHeight - height) / 2);
        area.right = area.left + static_cast<float>(width) - 1.0f;
        area.bottom = area.top + static_cast<float>(height) - 1.0f;
    }
    // Two pixels at least: the normalised form divides by the size less one.
    area.right = std::max(area.right, area.left + 1.0f);
    area.bottom = std::max(area.bottom, area.top + 1.0f);
    imageArea = crop = area;
}

SxBounds CropArea::getNormalisedCropRect() const
{
    if (!laidOut)
        return { 0.0f, 0.0f, 1.0f, 1.0f };
    // Right and bottom are measured back from the far edge, so a crop that touches it gives
    // exactly 1.
    const float w = pixelWidth() - 1.0f;
    const float h = pixelHeight() - 1.0f;
    return { (crop.left - imageArea.left) / w, (crop.top - imageArea.top) / h,
             1.0f - (imageArea.right - crop.right) / w, 1.0f - (imageArea.bottom - crop.bottom) / h };
}

void CropArea::setNormalisedCropRect(const SxBounds& n)
{
    // Relies on layOut() having run, and takes the values as they come, without limiting them to
    // 0..1.
    const float w = pixelWidth() - 1.0f;
    const float h = pixelHeight() - 1.0f;
    crop = { w * n.left + imageArea.left, h * n.top + imageArea.top, w * n.right + imageArea.left,
             h * n.bottom + imageArea.top };
}

float CropArea::getAspectRatio() const
{
    switch (aspectMode)
    {
    case 0:
        return pixelWidth() / pixelHeight();
    case 2:
        return 2.0f / 3.0f;
    case 3:
        return 1.5f;
    case 4:
        return 0.75f;
    case 5:
        return 1.25f;
    case 6:
        return 16.0f / 9.0f;
    default:
        return 1.0f;
    }
}

void CropArea::setAspectMode(int mode)
{
    aspectMode = mode;
    if (mode == 0)
        return;
    // k is the wanted ratio relative to the image's own. On a 360 by 180 image, mode 3 gives 1.5 /
    // 2 = 0.75, so the crop runs from 0.2 to 0.8 across and from 0.1 to 0.9 down, about 216 by 144
    // pixels.
    const float k = getAspectRatio() / (pixelWidth() / pixelHeight());
    if (k >= 1.0f)
        setNormalisedCropRect({ 0.1f, 0.5f - 0.4f / k, 0.9f, 0.5f + 0.4f / k });
    else
        setNormalisedCropRect({ 0.5f - 0.4f * k, 0.1f, 0.5f + 0.4f * k, 0.9f });
}

juce::Point<float> CropArea::constrainSize(juce::Point<float> size) const
{
    if (aspectMode == 0)
        return size;
    const float ratio = getAspectRatio();
    if (size.y > size.x)
        size.y = size.x * ratio;
    else
        size.x = size.y * ratio;
    return size;
}

juce::Point<float> CropArea::constrainPoint(juce::Point<float> point) const
{
    if (aspectMode == 0)
        return point;
    // The result depends on x alone. For ratio 1 on an image twice as wide as high, x = 0.4 gives
    // y = 0.8, the same length in pixels.
    return { point.x, point.x / (getAspectRatio() / (pixelWidth() / pixelHeight())) };
}

CropArea::DragMode CropArea::press(juce::Point<float> point)
{
    lastPoint = point;
    const float right = static_cast<float>(pixelsOf(crop.left, crop.right)) + crop.left - 1.0f;
    const float bottom = static_cast<float>(pixelsOf(crop.top, crop.bottom)) + crop.top - 1.0f;
    const juce::Point<float> corners[] = {
        { crop.left, crop.top }, { right, crop.top }, { crop.left, bottom }, { right, bottom }
    };
    const DragMode modes[] = { topLeft, topRight, bottomLeft, bottomRight };
    dragMode = none;
    // Corners are tried before the inside, so a press near one resizes even within the crop. Where
    // several are in reach, the first in the list wins.
    for (int i = 0; i < 4 && dragMode == none; ++i)
        if (point.getDistanceFrom(corners[i]) <= grabDistance)
            dragMode = modes[i];
    if (dragMode == none && crop.contains(point))
        dragMode = move;
    return dragMode;
}

void CropArea::drag(juce::Point<float> point)
{
    if (dragMode == none)
        return;
    const float lowX = static_cast<float>(static_cast<int>(imageArea.left));
    const float highX = pixelWidth() + imageArea.left - 1.0f;
    const float lowY = static_cast<float>(static_cast<int>(imageArea.top));
    const float highY = pixelHeight() + imageArea.top - 1.0f;
    const float x = juce::jlimit(lowX, highX, point.x);
    const float y = juce::jlimit(lowY, highY, point.y);

    const bool left = dragMode == topLeft || dragMode == bottomLeft;
    const bool top = dragMode == topLeft || dragMode == topRight;
    if (dragMode == move)
    {
        // The last whole pixel may start short of the image's edge: a rectangle over the whole image
        // reaches past it and has no room to move either way.
        const float leftmost = imageArea.left - crop.left;
        const float topmost = imageArea.top - crop.top;
        // Both edges shift by the same amount, which keeps the size. With the image from 20 to 379
        // and the crop from 50 to 150, a pointer going from 100 to 0 is held at 20; the resulting
        // -80 is cut to -30 and the crop stops at 20 to 120.
        const float dx = juce::jlimit(leftmost, std::max(leftmost, highX - crop.right), x - lastPoint.x);
        const float dy = juce::jlimit(topmost, std::max(topmost, highY - crop.bottom), y - lastPoint.y);
        crop = { crop.left + dx, crop.top + dy, crop.right + dx, crop.bottom + dy };
    }
    else
    {
        // The corner opposite the held one stays put. For a left or top edge the image limit is
        // applied after the minimum size and so wins over it.
        const float cornerX = left ? std::max(std::min(x, crop.right - minimumSize), imageArea.left)
                                   : std::max(x, crop.left + minimumSize);
        const float cornerY =
            top ? std::max(std::min(y, crop.bottom - minimumSize), imageArea.top) : std::max(y, crop.top + minimumSize);
        const juce::Point<float> size = constrainSize(
            { left ? crop.right - cornerX : cornerX - crop.left, top ? crop.bottom - cornerY : cornerY - crop.top });
        if (left)
            crop.left = crop.right - size.x;
        else
            crop.right = crop.left + size.x;
        if (top)
            crop.top = crop.bottom - size.y;
        else
            crop.bottom = crop.top + size.y;
    }
    // Holds the limited position, so distance covered outside the image does not count in the next
    // move.
    lastPoint = { x, y };
}
