/*
 * Fetches the handle button pictures once from the kit images and draws pictures into boxes whose
 * right and bottom edges count as covered.
 */
#include "HandleButtonImages.h"

#include "SxKitImages.h"

const HandleButtonImages& HandleButtonImages::get()
{
    // A local static is initialised once, on the first call, and later calls return the same
    // object.
    static const HandleButtonImages images = []
    {
        SxKitImages& kit = SxKitImages::get();
        return HandleButtonImages { kit.getUIImage("butn_close"), kit.getUIImage("butn_clone"),
                                    kit.getUIImage("butn_edit") };
    }();
    return images;
}

void drawImageInto(juce::Graphics& g, const juce::Image& image, const SxBounds& box)
{
    // The added 1 makes up for the inclusive edges: left 10 and right 31 give a width of 22.
    if (image.isValid())
        g.drawImage(image, { box.left, box.top, box.right - box.left + 1.0f, box.bottom - box.top + 1.0f },
                    juce::RectanglePlacement::stretchToFit);
}
