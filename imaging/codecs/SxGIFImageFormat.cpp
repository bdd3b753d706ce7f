#include "SxGIFImageFormat.h"

#include "ImageCodecSupport.h"
#include "ImageLimits.h"

#include <array>
#include <cstring>
#include <vector>

namespace
{
    // The LZW minimum code size of GIF image data is at most 8, and codes
    // are at most 12 bits wide.
    constexpr int maxMinimumCodeSize = 8;
    constexpr int maxCodeBits = 12;
    constexpr int maxCodes = 1 << maxCodeBits;

    using Palette = std::array<juce::PixelARGB, 256>;

    // The bytes of a run of data sub-blocks, one at a time, up to the empty
    // block or the end of the stream.
    class SubBlockReader
    {
    public:
        explicit SubBlockReader(juce::InputStream& input) : input(input) {}

        // The next byte, or -1 once the blocks or the stream have ended.
        int next()
        {
            if (position == size)
            {
                juce::uint8 length = 0;
                const int got = ended || input.read(&length, 1) != 1 ? 0 : input.read(block, length);
                if (got <= 0)
                {
                    ended = true;
                    return -1;
                }
                // A block cut short by the end of the file still gives what it holds.
                ended = got < length;
                size = got;
                position = 0;
            }
            return block[position++];
        }

    private:
        juce::InputStream& input;
        juce::uint8 block[255] = {};
        int size = 0;
        int position = 0;
        bool ended = false;
    };

    // LZW codes of a given width, least significant bit first.
    class CodeReader
    {
    public:
        explicit CodeReader(SubBlockReader& bytes) : bytes(bytes) {}

        // The next code of `width` bits, or -1 when the data ends first.
        int next(int width)
        {
            while (count < width)
            {
                const int byte = bytes.next();
                if (byte < 0)
                    return -1;
                bits |= static_cast<juce::uint32>(byte) << count;
                count += 8;
            }
            const int code = static_cast<int>(bits & ((1u << width) - 1));
            bits >>= width;
            count -= width;
            return code;
        }

    private:
        SubBlockReader& bytes;
        juce::uint32 bits = 0;
        int count = 0;
    };

    // Writes colour indices into the image in the file's row order
    // (top to bottom, or the four interlace passes).
    class PixelSink
    {
    public:
        PixelSink(juce::Image& image, const Palette& palette, bool interlaced)
            : data(image, juce::Image::BitmapData::writeOnly), palette(palette), interlaced(interlaced),
              alpha(image.hasAlphaChannel()), row(data.getLinePointer(0))
        {
        }

        bool isFull() const { return full; }

        void put(int index)
        {
            if (full)
                return;
            juce::uint8* pixel = row + x * data.pixelStride;
            if (alpha)
                reinterpret_cast<juce::PixelARGB*>(pixel)->set(palette[static_cast<size_t>(index)]);
            else
                reinterpret_cast<juce::PixelRGB*>(pixel)->set(palette[static_cast<size_t>(index)]);
            if (++x == data.width)
                nextRow();
        }

    private:
        void nextRow()
        {
            x = 0;
            if (!interlaced)
                ++y;
            else
                for (y += step; y >= data.height && !full;)
                    startPass();
            full = full || y >= data.height;
            if (!full)
                row = data.getLinePointer(y);
        }

        void startPass()
        {
            static constexpr int firstRows[] = { 4, 2, 1 };
            static constexpr int steps[] = { 8, 4, 2 };
            if (pass == 3)
            {
                full = true;
                return;
            }
            y = firstRows[pass];
            step = steps[pass];
            ++pass;
        }

        const juce::Image::BitmapData data;
        const Palette& palette;
        const bool interlaced;
        const bool alpha;
        juce::uint8* row;
        int x = 0;
        int y = 0;
        int step = 8;
        int pass = 0;
        bool full = false;
    };

    // Decodes LZW image data into the sink until the end code, the end of
    // the data, a full image or the first code the table cannot explain.
    // Every table entry's prefix is an earlier entry, so following a chain
    // always ends within maxCodes steps.
    void decodeLzw(SubBlockReader& bytes, int minimumCodeSize, PixelSink& sink)
    {
        const int clearCode = 1 << minimumCodeSize;
        const int endCode = clearCode + 1;
        std::vector<juce::uint16> prefix(maxCodes);
        std::vector<juce::uint8> suffix(maxCodes);
        std::vector<juce::uint8> stack(maxCodes + 1);
        CodeReader codes(bytes);

        int width = minimumCodeSize + 1;
        int nextCode = clearCode + 2;
        int previous = -1;
        int first = 0;
        while (!sink.isFull())
        {
            const int code = codes.next(width);
            if (code < 0 || code == endCode)
                return;
            if (code == clearCode)
            {
                width = minimumCodeSize + 1;
                nextCode = clearCode + 2;
                previous = -1;
                continue;
            }
            if (previous < 0)
            {
                if (code > clearCode)
                    return;
                first = code;
                previous = code;
                sink.put(code);
                continue;
            }
            if (code > nextCode)
                return;

            size_t depth = 0;
            int chain = code;
            if (code == nextCode)
            {
                stack[depth++] = static_cast<juce::uint8>(first);
                chain = previous;
            }
            while (chain > endCode)
            {
                stack[depth++] = suffix[static_cast<size_t>(chain)];
                chain = prefix[static_cast<size_t>(chain)];
            }
            first = chain;
            stack[depth++] = static_cast<juce::uint8>(first);
            while (depth > 0)
                sink.put(stack[--depth]);

            if (nextCode < maxCodes)
            {
                prefix[static_cast<size_t>(nextCode)] = static_cast<juce::uint16>(previous);
                suffix[static_cast<size_t>(nextCode)] = static_cast<juce::uint8>(first);
                if (++nextCode == (1 << width) && width < maxCodeBits)
                    ++width;
            }
            previous = code;
        }
    }

    // Reads a colour table of 2 << (flags & 7) entries when the flags say
    // there is one; false when the stream ends inside it.
    bool readPalette(juce::InputStream& input, juce::uint8 flags, Palette& palette)
    {
        if ((flags & 0x80) == 0)
            return true;
        const int entries = 2 << (flags & 7);
        juce::uint8 rgb[3 * 256];
        if (input.read(rgb, 3 * entries) != 3 * entries)
            return false;
        for (int i = 0; i < entries; ++i)
        {
            palette[static_cast<size_t>(i)].setARGB(0xff, rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]);
            palette[static_cast<size_t>(i)].premultiply();
        }
        return true;
    }

    // Skips an extension's data sub-blocks; a graphic control extension's
    // transparent colour index is taken on the way. False at the stream's end.
    bool readExtension(juce::InputStream& input, int& transparent)
    {
        juce::uint8 label = 0;
        if (input.read(&label, 1) != 1)
            return false;
        for (bool firstBlock = true;; firstBlock = false)
        {
            juce::uint8 size = 0;
            juce::uint8 block[255];
            if (input.read(&size, 1) != 1 || input.read(block, size) != size)
                return false;
            if (size == 0)
                return true;
            if (firstBlock && label == 0xf9 && size >= 4 && (block[0] & 1) != 0)
                transparent = block[3];
        }
    }

    bool readHeader(juce::InputStream& input, Palette& palette)
    {
        juce::uint8 header[13];
        if (input.read(header, 13) != 13
            || (std::memcmp(header, "GIF87a", 6) != 0 && std::memcmp(header, "GIF89a", 6) != 0))
            return false;
        const int screenWidth = juce::ByteOrder::littleEndianShort(header + 6);
        const int screenHeight = juce::ByteOrder::littleEndianShort(header + 8);
        return screenWidth > 0 && screenHeight > 0 && readPalette(input, header[10], palette);
    }

    juce::Image decodeFirstImage(juce::InputStream& input)
    {
        Palette palette;
        palette.fill(juce::PixelARGB(0xff, 0, 0, 0));
        if (!readHeader(input, palette))
            return {};

        int transparent = -1;
        for (;;)
        {
            juce::uint8 introducer = 0;
            if (input.read(&introducer, 1) != 1 || introducer == ';')
                return {};
            if (introducer == '!')
            {
                if (!readExtension(input, transparent))
                    return {};
                continue;
            }
            if (introducer == ',')
                break;
        }

        juce::uint8 descriptor[9];
        if (input.read(descriptor, 9) != 9)
            return {};
        const int width = juce::ByteOrder::littleEndianShort(descriptor + 4);
        const int height = juce::ByteOrder::littleEndianShort(descriptor + 6);
        juce::uint8 minimumCodeSize = 0;
        if (!ImageLimits::isAcceptableSize(width, height) || !readPalette(input, descriptor[8], palette)
            || input.read(&minimumCodeSize, 1) != 1 || minimumCodeSize > maxMinimumCodeSize)
            return {};

        const bool hasAlpha = transparent >= 0;
        if (hasAlpha)
            palette[static_cast<size_t>(transparent)].setARGB(0, 0, 0, 0);
        juce::Image image(hasAlpha ? juce::Image::ARGB : juce::Image::RGB, width, height, true);
        image.getProperties()->set("originalImageHadAlpha", hasAlpha);
        SubBlockReader bytes(input);
        PixelSink sink(image, palette, (descriptor[8] & 0x40) != 0);
        decodeLzw(bytes, minimumCodeSize, sink);
        // Data that ends before the frame is full leaves the rest of it transparent or black.
        if (!sink.isFull())
            image.getProperties()->set(ImageCodecSupport::damagedProperty, true);
        return image;
    }
} // namespace

juce::Image SxGIFImageFormat::decodeImage(juce::InputStream& input)
{
    return decodeFirstImage(input);
}
