#pragma once

#include <cstdint>
#include <cstring>

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "PackedColor assumes a little-endian machine");

// A colour as one 32-bit value whose bytes in memory are alpha, red, green,
// blue: exactly one pixel of an SxImageRgbaBytes. Read as an integer, alpha is
// bits 0 to 7, red 8 to 15, green 16 to 23 and blue 24 to 31.
using PackedColor = uint32_t;

namespace PixelBytes
{
    // Byte offsets of the channels inside one pixel.
    constexpr int alpha = 0;
    constexpr int red = 1;
    constexpr int green = 2;
    constexpr int blue = 3;
} // namespace PixelBytes

constexpr PackedColor packColor(uint8_t alpha, uint8_t red, uint8_t green, uint8_t blue)
{
    return static_cast<PackedColor>(alpha) | static_cast<PackedColor>(red) << 8 |
           static_cast<PackedColor>(green) << 16 | static_cast<PackedColor>(blue) << 24;
}

constexpr uint8_t alphaOf(PackedColor c)
{
    return static_cast<uint8_t>(c);
}
constexpr uint8_t redOf(PackedColor c)
{
    return static_cast<uint8_t>(c >> 8);
}
constexpr uint8_t greenOf(PackedColor c)
{
    return static_cast<uint8_t>(c >> 16);
}
constexpr uint8_t blueOf(PackedColor c)
{
    return static_cast<uint8_t>(c >> 24);
}

inline PackedColor loadPixel(const uint8_t* pixel)
{
    PackedColor c;
    std::memcpy(&c, pixel, sizeof c);
    return c;
}

inline void storePixel(uint8_t* pixel, PackedColor c)
{
    std::memcpy(pixel, &c, sizeof c);
}
