#include "DecodeAndWriteBack.h"
#include "SxImageRgbaBytes.h"
#include "SxJPEGImageFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SxJPEGImageFormat format;
    decodeAndWriteBack(format, data, size);

    // The same bytes decoded straight into the program's pixels, and written back from them.
    juce::MemoryInputStream input(data, size, false);
    juce::NamedValueSet properties;
    const SxRef<SxImageRgbaBytes> image =
        SxRef<SxImageRgbaBytes>::adopt(SxJPEGImageFormat::decodeRgbaBytes(input, properties));
    if (image && image->width * image->height <= 1 << 20)
    {
        juce::MemoryOutputStream output;
        if (!format.writeOpaqueRgbaBytes(*image, properties, output))
            __builtin_trap();
    }
    return 0;
}
