#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>
#include <cstdint>

// Any bytes: the format gives a decoded image or the null image, never a
// crash; a decoded image of moderate size writes back.
inline int decodeAndWriteBack(juce::ImageFileFormat& format, const uint8_t* data, size_t size)
{
    juce::MemoryInputStream input(data, size, false);
    const juce::Image image = format.decodeImage(input);
    if (image.isValid() && image.getWidth() * image.getHeight() <= 1 << 20)
    {
        juce::MemoryOutputStream output;
        if (!format.writeImageToStream(image, output))
            __builtin_trap();
    }
    return 0;
}
