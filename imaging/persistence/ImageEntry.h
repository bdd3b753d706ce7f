#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>
#include <cstdint>
#include <vector>

class SxImageRgbaBytes;
class SxImageAlphaByte;

// How an image travels inside a property set: a zlib stream (level 9, with the
// zlib header) of one order flag byte, the width and height as little-endian
// int16 and the pixel bytes, stored as the text form of a byte block.
namespace ImageEntry
{
    // The text form of a byte block: the decimal number of bytes, a full stop,
    // then one character per 6 bits, taken from the least significant bit of
    // the first byte upward, from the alphabet ".A-Za-z0-9+".
    juce::String blockText(const uint8_t* bytes, size_t size);

    // The bytes of a block text. The block is never larger than its characters
    // can fill, whatever number the text claims; characters outside the
    // alphabet are ignored, and a text without a full stop gives no bytes.
    std::vector<uint8_t> blockFromText(const juce::String& text);

    // The text of the compressed form of width × height pixels.
    juce::String compressedText(int width, int height, const uint8_t* pixels, size_t pixelBytes);

    // The image of the text of a compressed entry; null for an empty text. A
    // damaged entry keeps what could be read, with 0 where data is missing; an
    // entry whose declared size is beyond the image limits, or larger than its
    // compressed bytes could ever inflate to, gives the empty image. The caller
    // holds the single reference.
    SxImageRgbaBytes* readColour(const juce::String& text);
    SxImageAlphaByte* readAlpha(const juce::String& text);
}
