/*
 * Helpers that convert between view, image and byte values for the brush tools and draw their
 * pictures. Position and painting both go through the document's zoom and offset, so what is
 * painted lines up with where the pointer acts.
 */
#include "BrushToolParts.h"

#include "PackedColor.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxSlider.h"
#include "ToolDocument.h"

#include <cmath>

void brush_tools::OptionControls::setEnabled(bool enabled) const
{
    for (SxSlider* control : { first, second })
        if (control != nullptr)
            control->setEnabledWithLook(enabled);
}

juce::Point<float> brush_tools::imagePointOf(const ToolDocument& document, const PointerEvent& event)
{
    const float zoom = document.getZoom();
    // Rounded before dividing by the zoom. View x 31 with offset 10 and zoom 2 gives 15.5 - 5 =
    // 10.5, so the result can still be a fraction.
    const juce::Point<int> view = event.position.roundToInt();
    return { view.x / zoom - document.getOffsetX() / zoom, view.y / zoom - document.getOffsetY() / zoom };
}

uint8_t brush_tools::strengthOf(float opacity)
{
    // The negated test also catches NaN, which must not reach the cast.
    if (!(opacity > 0.0f))
        return 0;
    // 0.5 gives 127.5 and so 127. The limit comes before the cast because larger values do not fit
    // a byte.
    return static_cast<uint8_t>(std::fmin(255.0f, std::trunc(opacity * 255.0f)));
}

juce::Image brush_tools::dabPicture(const SxImageAlphaByte& dab, uint8_t greyUpTo)
{
    SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(dab.width, dab.height));
    juce::Image out;
    // Without a picture the caller gets an invalid image.
    if (!picture)
        return out;
    for (int y = 0; y < dab.height; ++y)
    {
        const uint8_t* values = dab.getRow(y);
        uint8_t* pixels = picture->getRow(y);
        for (int x = 0; x < dab.width; ++x)
        {
            // A byte equal to greyUpTo is still grey.
            const uint8_t shade = values[x] > greyUpTo ? 255 : 150;
            storePixel(pixels + x * 4, packColor(values[x], shade, shade, shade));
        }
    }
    picture->toImage(out);
    return out;
}

void brush_tools::paintOverShownImage(juce::Graphics& g, const ToolDocument& document, SxImageRgbaBytes& image)
{
    juce::Image shown;
    image.toImage(shown);
    if (!shown.isValid())
        return;
    const float zoom = document.getZoom();
    // Position and size are cut to whole pixels: width 101 at zoom 0.5 is drawn 50 wide.
    g.drawImage(shown, static_cast<int>(document.getOffsetX()), static_cast<int>(document.getOffsetY()),
                static_cast<int>(image.width * zoom), static_cast<int>(image.height * zoom), 0, 0, image.width,
                image.height);
}
