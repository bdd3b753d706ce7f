/*
 * Turns rendered RGBA bytes into a JUCE image of the same size.
 */
#include "CanvasCopy.h"

juce::Image makeCanvasCopy(const SxImageRgbaBytes* picture)
{
    if (picture == nullptr || picture->isEmpty())
        return {};
    // The new image is not cleared, so the copy has to write all of its pixels.
    juce::Image copy(juce::Image::ARGB, picture->width, picture->height, false);
    picture->copyToImage(copy, SxBounds());
    return copy;
}
