#include "SxGIFImageFormat.h"

#include "ImageLimits.h"

namespace
{
    bool skipBytes(juce::InputStream& input, int count)
    {
        juce::uint8 buffer[256];
        return count <= static_cast<int>(sizeof buffer) && input.read(buffer, count) == count;
    }

    // Skips the data sub-blocks of an extension, up to the empty one.
    bool skipSubBlocks(juce::InputStream& input)
    {
        for (;;)
        {
            juce::uint8 size = 0;
            if (input.read(&size, 1) != 1)
                return false;
            if (size == 0)
                return true;
            if (!skipBytes(input, size))
                return false;
        }
    }

    // Walks the file the way the framework's reader does, to the first image
    // descriptor. False when there is one whose size ImageLimits refuses.
    bool firstImageSizeIsAcceptable(juce::InputStream& input)
    {
        juce::uint8 header[13];
        if (input.read(header, 13) != 13)
            return true;
        if ((header[10] & 0x80) != 0 && !skipBytes(input, 3 * (2 << (header[10] & 7))))
            return true;

        for (;;)
        {
            juce::uint8 introducer = 0;
            if (input.read(&introducer, 1) != 1 || introducer == ';')
                return true;
            if (introducer == '!')
            {
                juce::uint8 label = 0;
                if (input.read(&label, 1) != 1 || !skipSubBlocks(input))
                    return true;
                continue;
            }
            if (introducer != ',')
                continue;

            juce::uint8 descriptor[9];
            if (input.read(descriptor, 9) != 9)
                return true;
            const int width = juce::ByteOrder::littleEndianShort(descriptor + 4);
            const int height = juce::ByteOrder::littleEndianShort(descriptor + 6);
            return ImageLimits::isAcceptableSize(width, height);
        }
    }
}

juce::Image SxGIFImageFormat::decodeImage(juce::InputStream& input)
{
    const juce::int64 start = input.getPosition();
    const bool acceptable = firstImageSizeIsAcceptable(input);
    if (!acceptable || !input.setPosition(start))
        return {};
    return juce::GIFImageFormat::decodeImage(input);
}
