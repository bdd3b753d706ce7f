#include "SxPNGImageFormat.h"

#include <cstddef>
#include <cstdint>

// Any bytes: a decoded image or the null image, never a crash; a decoded image
// writes back.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SxPNGImageFormat format;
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
