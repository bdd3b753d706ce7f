#pragma once

#include <juce_graphics/juce_graphics.h>

namespace juce
{
    // The program's raw image format "VXA": a header of the three bytes "VXA",
    // then width, height and an alpha flag as little-endian 32-bit integers,
    // followed by the pixel rows exactly as the framework's software image keeps
    // them (premultiplied BGRA with alpha, BGR without; each row padded to a
    // multiple of 4 bytes), top row first.
    class RAWJuceImageFormat : public ImageFileFormat
    {
    public:
        String getFormatName() override;
        bool canUnderstand(InputStream& input) override;
        bool usesFileExtension(const File& file) override;
        Image decodeImage(InputStream& input) override;
        bool writeImageToStream(const Image& image, OutputStream& output) override;
    };
}
