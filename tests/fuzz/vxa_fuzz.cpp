#include "RAWJuceImageFormat.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// Any bytes the raw format claims: a decoded image or the null image, never a
// crash; a decoded image writes back with the same size and an alpha flag of 0 or 1.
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
        if (!format.writeImageToStream(image, output) || std::memcmp(output.getData(), data, 11) != 0)
            __builtin_trap();
        const auto* header = static_cast<const uint8_t*>(output.getData());
        const bool alpha = (data[11] | data[12] | data[13] | data[14]) != 0;
        if (header[11] != (alpha ? 1 : 0) || (header[12] | header[13] | header[14]) != 0)
            __builtin_trap();
    }
    return 0;
}
