/*
 * Checks that a picture's size is read from its leading bytes and that this size decides whether
 * it is decoded at all. Hand-made headers pin the byte order of each format; real PNGs pin the
 * limit.
 */
#include "WebPicture.h"
#include "OnlineTestData.h"

#include <gtest/gtest.h>

using namespace testing_support;

TEST(WebPicture, SizesAreReadFromTheHeaderAndOversizedPicturesAreNeverDecoded)
{
    // Lengths are given explicitly because the bytes contain zeros. Here 10 00 and 20 00, low byte
    // first, are 16 and 32.
    const std::string gif = std::string("GIF89a\x10\x00\x20\x00", 10);
    // The segment before ff c0 has to be skipped. Height precedes width, high byte first: 01 2c is
    // 300, 00 c8 is 200.
    const std::string jpeg = std::string("\xff\xd8\xff\xe0\x00\x04xx\xff\xc0\x00\x11\x08\x01\x2c\x00\xc8", 17);
    const std::string vxa = std::string("VXA\x07\x00\x00\x00\x09\x00\x00\x00", 11);
    const struct
    {
        std::string bytes;
        juce::Point<int> size;
    } cases[] = {
        { pngHeaderOf(640, 480), { 640, 480 } },
        { pngHeaderOf(30000, 30000), { 30000, 30000 } },
        { pngHeaderOf(0xffffffffLL, 1), { 1 << 30, 1 } },
        { gif, { 16, 32 } },
        { jpeg, { 200, 300 } },
        { vxa, { 7, 9 } },
        { gifWithLargerFrame(), { 16000, 15000 } },
        { "not a picture", { 0, 0 } },
        { pngHeaderOf(640, 480).substr(0, 20), { 0, 0 } },
        { jpeg.substr(0, 12), { 0, 0 } },
    };
    for (const auto& c : cases)
        EXPECT_EQ(WebPicture::declaredSize(c.bytes.data(), c.bytes.size()), c.size) << c.size.toString();

    // 4096 is the largest side accepted, for width and height alike.
    for (const auto& [width, height, decodes] :
         { std::tuple<int, int, bool> { 4096, 2, true }, { 4097, 2, false }, { 2, 4097, false } })
    {
        const std::string png = pngOf(juce::Colours::green, width, height);
        EXPECT_EQ(WebPicture::decode(png.data(), png.size()).isValid(), decodes) << width << " x " << height;
    }
    const std::string huge = pngHeaderOf(30000, 30000);
    EXPECT_TRUE(WebPicture::decode(huge.data(), huge.size()).isNull());
    // A GIF whose header declares 100 x 100 and whose frame is 16000 x 15000 is refused before its frame
    // is decoded at its own size.
    const std::string framed = gifWithLargerFrame();
    EXPECT_TRUE(WebPicture::decode(framed.data(), framed.size()).isNull());
}
