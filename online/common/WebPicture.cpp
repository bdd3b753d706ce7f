/*
 * Reads the size a picture's header declares and decodes the picture only when that size is within
 * bounds. The file, memory block and base-64 entries gather bytes and pass them to the one
 * decode() that calls the decoder, so its size checks cover them too. The header parsers read
 * through Bytes, whose has() must succeed before a position is read; a header that ends early
 * gives (0, 0) or, for a GIF, the size gathered so far.
 */
#include "WebPicture.h"

#include "Base64Text.h"
#include "DefaultImageFormats.h"
#include "RegularFileInput.h"

#include <cstring>
#include <optional>

namespace
{
    class Bytes
    {
    public:
        Bytes(const void* data, size_t size) : data(static_cast<const juce::uint8*>(data)), size(size) {}

        // Bounds check for the accessors below, which do not check. Comparing with size - offset
        // avoids wrap-around: with size 10, offset 8 and count 4, 4 <= 2 fails.
        bool has(size_t offset, size_t count) const { return offset <= size && count <= size - offset; }
        int at(size_t offset) const { return data[offset]; }
        int bigEndian16(size_t offset) const { return (at(offset) << 8) | at(offset + 1); }
        int littleEndian16(size_t offset) const { return at(offset) | (at(offset + 1) << 8); }
        juce::int64 bigEndian32(size_t offset) const
        {
            return (juce::int64(bigEndian16(offset)) << 16) | bigEndian16(offset + 2);
        }
        juce::int64 littleEndian32(size_t offset) const
        {
            return littleEndian16(offset) | (juce::int64(littleEndian16(offset + 2)) << 16);
        }
        bool startsWith(const char* magic, size_t count) const
        {
            return has(0, count) && std::memcmp(data, magic, count) == 0;
        }

    private:
        const juce::uint8* data;
        size_t size;
    };

    juce::Point<int> clampedSize(juce::int64 width, juce::int64 height)
    {
        // Two sides of 2^30 multiply to 2^60, which still fits the 64-bit product in
        // decodeToShow(). A declared 4294967295 becomes 1073741824, which decode() refuses.
        const auto clamp = [](juce::int64 side) { return int(juce::jlimit<juce::int64>(0, 1 << 30, side)); };
        return { clamp(width), clamp(height) };
    }

    // The first start-of-frame marker's size.
    juce::Point<int> jpegSize(const Bytes& bytes)
    {
        size_t offset = 2;
        while (bytes.has(offset, 4) && bytes.at(offset) == 0xff)
        {
            const int marker = bytes.at(offset + 1);
            // Extra 0xff fill bytes may stand before a marker.
            if (marker == 0xff)
            {
                ++offset;
                continue;
            }
            // 0xc4, 0xc8 and 0xcc lie in the same range but do not start a frame.
            const bool isFrame = marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
            // Marker, length and one precision byte come first, so the height is at +5 and the
            // width at +7.
            if (isFrame)
                return bytes.has(offset + 5, 4)
                           ? juce::Point<int>(bytes.bigEndian16(offset + 7), bytes.bigEndian16(offset + 5))
                           : juce::Point<int>();
            // The length counts its own two bytes but not the marker: 16 moves on by 18. Even a
            // length of 0 moves on by 2, so the loop ends.
            offset += 2 + size_t(bytes.bigEndian16(offset + 2));
        }
        return {};
    }

    // The data sub-blocks that start at `offset`, skipped: the offset after their terminator, or none
    // when the data ends first.
    std::optional<size_t> afterSubBlocks(const Bytes& bytes, size_t offset)
    {
        while (bytes.has(offset, 1))
        {
            const int length = bytes.at(offset);
            offset += 1 + size_t(length);
            if (length == 0)
                return offset;
        }
        return std::nullopt;
    }

    // What a GIF decoder may draw: the logical screen and every frame, each side the largest
    // declared. A frame larger than the screen is decoded at its own size.
    juce::Point<int> gifSize(const Bytes& bytes)
    {
        if (!bytes.has(6, 4))
            return {};
        juce::Point<int> size(bytes.littleEndian16(6), bytes.littleEndian16(8));
        if (!bytes.has(10, 1))
            return size;
        // Bytes in a colour table: bit 7 says there is one, and the low three bits n give 2^(n+1)
        // entries of three bytes. Flags 0x87 give 3 << 8 = 768.
        const auto colourTable = [](int flags) { return (flags & 0x80) != 0 ? size_t(3) << ((flags & 7) + 1) : 0; };
        std::optional<size_t> offset = 13 + colourTable(bytes.at(10));
        while (offset && bytes.has(*offset, 1) && bytes.at(*offset) != ';')
        {
            const int introducer = bytes.at(*offset);
            if (introducer == '!' && bytes.has(*offset, 2))
                offset = afterSubBlocks(bytes, *offset + 2);
            else if (introducer == ',' && bytes.has(*offset, 11))
            {
                // The frame's width is at +5, its height at +7 and its flags at +9. Its own colour
                // table follows at +10, then one code size byte, then the sub-blocks.
                size.x = juce::jmax(size.x, bytes.littleEndian16(*offset + 5));
                size.y = juce::jmax(size.y, bytes.littleEndian16(*offset + 7));
                offset = afterSubBlocks(bytes, *offset + 10 + colourTable(bytes.at(*offset + 9)) + 1);
            }
            else
                offset.reset();
        }
        return size;
    }
} // namespace

juce::Point<int> WebPicture::declaredSize(const void* data, size_t size)
{
    const Bytes bytes(data, size);
    if (bytes.startsWith("\x89PNG\r\n\x1a\n", 8) && bytes.has(16, 8))
        return clampedSize(bytes.bigEndian32(16), bytes.bigEndian32(20));
    if (bytes.startsWith("GIF87a", 6) || bytes.startsWith("GIF89a", 6))
        return gifSize(bytes);
    if (bytes.startsWith("\xff\xd8", 2))
        return jpegSize(bytes);
    if (bytes.startsWith("VXA", 3) && bytes.has(3, 8))
        return clampedSize(bytes.littleEndian32(3), bytes.littleEndian32(7));
    return {};
}

juce::Image WebPicture::decode(const void* data, size_t size)
{
    const auto sides = declaredSize(data, size);
    if (sides.x < 1 || sides.y < 1 || sides.x > maxSide || sides.y > maxSide)
        return {};
    // Reached only when both declared sides are in range, so a short file declaring a huge picture
    // is not decoded. The result is checked again because it, not the header, is what callers get.
    const juce::Image picture = DefaultImageFormats::loadFrom(data, size);
    return picture.getWidth() <= maxSide && picture.getHeight() <= maxSide ? picture : juce::Image();
}

juce::Image WebPicture::decodeToShow(const juce::MemoryBlock& bytes, juce::Point<int> shown, juce::int64 maxPixels)
{
    const auto sides = declaredSize(bytes.getData(), bytes.getSize());
    if (juce::int64(sides.x) * juce::int64(sides.y) > maxPixels)
        return {};
    const juce::Image picture = decode(bytes);
    // Each side is limited on its own, so proportions can change: 1000 x 100 shown at 300 x 200
    // becomes 300 x 100.
    const int width = juce::jmin(picture.getWidth(), shown.x), height = juce::jmin(picture.getHeight(), shown.y);
    if (!picture.isValid() || (width == picture.getWidth() && height == picture.getHeight()))
        return picture;
    return picture.rescaled(width, height, juce::Graphics::highResamplingQuality);
}

juce::Image WebPicture::decode(const juce::MemoryBlock& bytes)
{
    return decode(bytes.getData(), bytes.getSize());
}

juce::Image WebPicture::decode(const juce::File& file)
{
    const std::optional<juce::MemoryBlock> bytes = RegularFileInput::readAll(file, juce::int64(maxBytes));
    if (!bytes)
        return {};
    return decode(*bytes);
}

juce::Image WebPicture::decodeText(const juce::String& text)
{
    juce::MemoryBlock bytes;
    return decodeBase64Text(text, bytes, maxBytes) ? decode(bytes) : juce::Image();
}
