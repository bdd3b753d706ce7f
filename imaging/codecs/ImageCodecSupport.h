#pragma once

#include <juce_graphics/juce_graphics.h>

// Helpers shared by the program's image formats.
namespace ImageCodecSupport
{
    // A software image of the given size, or the null image when the size is
    // refused by ImageLimits or the pixels cannot be allocated. The pixel rows
    // of a software image lie one after the other, top row first, each row
    // padded to a multiple of 4 bytes.
    juce::Image createImage(juce::Image::PixelFormat format, int64_t width, int64_t height, bool clear);

    // The property a decoder sets on an image it could not decode whole (the
    // data ends early or fails its checks): the rest of the image is filled in.
    // The decoder list takes it off again and reports the damage.
    constexpr const char* damagedProperty = "decodedDamaged";
}
