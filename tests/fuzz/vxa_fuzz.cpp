#include "RAWJuceImageFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Any bytes the raw format claims: a decoded image or the null image, never a
// crash; a decoded image writes back to the same header.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    juce::RAWJuceImageFormat format;
    juce::MemoryInputStream input(data, size, false);
    if (!format.canUnderstand(input))
        return 0;
    input.setPosition(0);
    const juce::Image image = format.decodeImage(input);
    if (image.isValid() && image.getWidth() * image.getHeight() <= 1 << 20)
    {
        juce::MemoryOutputStream output;
        if (!format.writeImageToStream(image, output) || std::memcmp(output.getData(), data, 15) != 0)
            __builtin_trap();
    }
    return 0;
}
