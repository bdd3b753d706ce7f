#include "SxGIFImageFormat.h"

#include "ImageLimits.h"

namespace
{
    // The LZW code size of GIF image data is at most 8; the framework's reader
    // overruns its tables on a larger one.
    constexpr int maxCodeSize = 8;

    bool skipBytes(juce::InputStream& input, int count)
    {
        juce::uint8 buffer[256];
        for (int left = count; left > 0;)
        {
            const int chunk = juce::jmin(left, static_cast<int>(sizeof buffer));
            if (input.read(buffer, chunk) != chunk)
                return false;
            left -= chunk;
        }
        return true;
    }

    // Skips a colour table whose presence and size the flags byte gives.
    bool skipColourTable(juce::InputStream& input, juce::uint8 flags)
    {
        return (flags & 0x80) == 0 || skipBytes(input, 3 * (2 << (flags & 7)));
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
    // descriptor. False when there is one whose size ImageLimits refuses or
    // whose image data starts with a code size above maxCodeSize.
    bool firstImageIsAcceptable(juce::InputStream& input)
    {
        juce::uint8 header[13];
        if (input.read(header, 13) != 13 || !skipColourTable(input, header[10]))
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
            if (!ImageLimits::isAcceptableSize(width, height))
                return false;
            juce::uint8 codeSize = 0;
            return !skipColourTable(input, descriptor[8]) || input.read(&codeSize, 1) != 1 || codeSize <= maxCodeSize;
        }
    }
}

juce::Image SxGIFImageFormat::decodeImage(juce::InputStream& input)
{
    const juce::int64 start = input.getPosition();
    const bool acceptable = firstImageIsAcceptable(input);
    if (!acceptable || !input.setPosition(start))
        return {};
    return juce::GIFImageFormat::decodeImage(input);
}
