/*
 * Checks the conversion between host images, in several layouts, and ARGB bytes, four per pixel
 * with alpha first. One-pixel tables pin down the arithmetic in each direction, while larger
 * requests from makeRequest bring in padded rows and selections. hostSelectionMask turns the
 * host's selection into one byte per picture pixel, and argbToHostImage takes that mask together
 * with the request whose bytes it keeps wherever a pixel is not replaced.
 */
#include "ExchangeConversions.h"
#include "ExchangeTestRequests.h"

#include <gtest/gtest.h>

using exchange_test::LayoutCase;
using exchange_test::makeRequest;
using exchange_test::selectRectangle;
using exchange_test::sevenLayouts;

namespace
{
    // Throws on an unknown name, so a misspelt layout cannot quietly run a test with another one.
    const LayoutCase& layoutNamed(const std::string& name)
    {
        for (const LayoutCase& layout : sevenLayouts)
            if (name == layout.name)
                return layout;
        throw std::invalid_argument(name);
    }

    // A one-pixel request holding the given bytes.
    ExchangeRequestRecord onePixel(const std::string& layout, std::vector<uint8_t> bytes)
    {
        ExchangeRequestRecord request = makeRequest(layoutNamed(layout), 1, 1);
        // The header still describes one unpadded pixel, so the bytes given must be exactly one
        // pixel of that layout.
        request.image = std::move(bytes);
        return request;
    }

    // Puts the low byte first: 16384 is 0x4000 and becomes 0, 64.
    std::vector<uint8_t> le16(std::initializer_list<int> samples)
    {
        std::vector<uint8_t> bytes;
        for (int s : samples)
            bytes.insert(bytes.end(), { uint8_t(s), uint8_t(s >> 8) });
        return bytes;
    }

    // In this mask 0 means selected, so the single pixel is written; 255 would keep the request's
    // bytes.
    const std::vector<uint8_t> nothingUnselected(1, 0);
} // namespace

TEST(ExchangeConversions, HostPixelsBecomeArgb)
{
    struct Case
    {
        const char* layout;
        std::vector<uint8_t> in;
        std::vector<uint8_t> argb;
    };
    // Full scale for 16-bit samples is 32768, not 65535. Half scale lands on 16384 * 255 / 32768 =
    // 127.5, which gray16 expects as 128 but rgb16 and rgba16 as 127, so the two roundings must
    // stay separate.
    const Case cases[] = {
        { "gray8", { 90 }, { 255, 90, 90, 90 } },
        { "grayAlpha8", { 90, 40 }, { 40, 90, 90, 90 } },
        { "rgb8", { 1, 2, 3 }, { 255, 1, 2, 3 } },
        { "rgba8", { 1, 2, 3, 128 }, { 128, 1, 2, 3 } },
        { "gray16", le16({ 32768 }), { 255, 255, 255, 255 } },
        { "gray16", le16({ 16384 }), { 255, 128, 128, 128 } },
        { "rgb16", le16({ 32768, 0, 16384 }), { 255, 255, 0, 127 } },
        { "rgba16", le16({ 32768, 0, 16384, 16384 }), { 127, 255, 0, 127 } },
    };
    for (const Case& c : cases)
        EXPECT_EQ(hostImageToArgb(onePixel(c.layout, c.in)), c.argb) << c.layout;
}

TEST(ExchangeConversions, ArgbBecomesHostPixels)
{
    struct Case
    {
        const char* layout;
        std::vector<uint8_t> argb;
        std::vector<uint8_t> out;
    };
    // Only layouts without alpha are darkened: 200 at alpha 128 gives 200 * 128 / 255 = 100 in
    // rgb8, while rgba8 keeps 200 and stores the alpha last. The 16-bit scales differ too: gray16
    // multiplies by 128, so 255 gives 32640, whereas rgb16 maps 255 to 32768 and cuts 127 * 32768
    // / 255 = 16319.7 down to 16319.
    const Case cases[] = {
        { "gray8", { 255, 30, 60, 90 }, { 60 } },
        { "gray8", { 0, 255, 255, 255 }, { 0 } }, // transparent over black
        { "grayAlpha8", { 51, 30, 60, 90 }, { 60, 51 } },
        { "rgb8", { 255, 10, 20, 30 }, { 10, 20, 30 } },
        { "rgb8", { 128, 200, 100, 255 }, { 100, 50, 128 } }, // half transparent: darkened towards black
        { "rgba8", { 128, 200, 100, 255 }, { 200, 100, 255, 128 } },
        { "gray16", { 255, 255, 255, 255 }, le16({ 255 * 128 }) },
        { "rgb16", { 255, 255, 0, 127 }, le16({ 32768, 0, 16319 }) },
        { "rgba16", { 127, 255, 0, 127 }, le16({ 32768, 0, 16319, 16319 }) },
    };
    // The request is prefilled with 0x5a, a value no expected output contains, so a byte left
    // unwritten shows up as a mismatch.
    for (const Case& c : cases)
        EXPECT_EQ(
            argbToHostImage(onePixel(c.layout, std::vector<uint8_t>(c.out.size(), 0x5a)), c.argb, nothingUnselected),
            c.out)
            << c.layout;
}

TEST(ExchangeConversions, EightBitLayoutsComeBackUnchanged)
{
    for (const char* name : { "gray8", "grayAlpha8", "rgb8", "rgba8" })
    {
        const ExchangeRequestRecord request = makeRequest(layoutNamed(name), 7, 4, 5);
        std::vector<uint8_t> opaque = hostImageToArgb(request);
        // The counted samples give these two layouts arbitrary alpha, so it is forced to 255 at
        // the first byte of each ARGB pixel.
        if (std::string(name) == "rgba8" || std::string(name) == "grayAlpha8")
            for (size_t i = 0; i < opaque.size(); i += 4)
                opaque[i] = 255; // a pixel's colour survives only where it is opaque
        const std::vector<uint8_t> mask(7 * 4, 0);
        ExchangeRequestRecord opaqueRequest = request;
        opaqueRequest.image = argbToHostImage(request, opaque, mask);
        // The whole image is compared, including the 5 padding bytes per row, which have to come
        // through from the request.
        EXPECT_EQ(argbToHostImage(opaqueRequest, hostImageToArgb(opaqueRequest), mask), opaqueRequest.image) << name;
    }
}

TEST(ExchangeConversions, TheResultKeepsTheRequestOutsideTheSelection)
{
    for (const LayoutCase& layout : sevenLayouts)
    {
        // A 6x4 picture at (10, 20); the selection covers the left half and
        // reaches past the picture's top and left.
        ExchangeRequestRecord request = makeRequest(layout, 6, 4, 2);
        // The picture spans columns 10 to 15 and rows 20 to 23. Right edges are exclusive, so 13 -
        // 10 = 3 columns are selected, and rows 18 to 25 cover the full height.
        selectRectangle(request, 7, 18, 13, 26);
        // The mask is cropped to the picture and has no row padding: 6 * 4 = 24 bytes.
        const std::vector<uint8_t> mask = hostSelectionMask(request);
        ASSERT_EQ(mask.size(), 24u);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x)
                EXPECT_EQ(mask[size_t(y * 6 + x)], x < 3 ? 0 : 255) << layout.name << " " << x << "," << y;

        const std::vector<uint8_t> white(24 * 4, 255);
        const std::vector<uint8_t> result = argbToHostImage(request, white, mask);
        ASSERT_EQ(result.size(), request.image.size()) << layout.name;
        const auto pixelBytes = size_t(request.header.pixelBytes());
        for (size_t y = 0; y < 4; ++y)
        {
            const size_t row = y * size_t(request.header.inRowBytes);
            // For rgb8 a row is 6 * 3 + 2 = 20 bytes and the selected half 9, leaving 11 bytes,
            // padding included, that must match the request.
            const size_t half = 3 * pixelBytes;
            EXPECT_TRUE(std::equal(result.begin() + std::ptrdiff_t(row + half),
                                   result.begin() + std::ptrdiff_t(row + size_t(request.header.inRowBytes)),
                                   request.image.begin() + std::ptrdiff_t(row + half)))
                << layout.name << " row " << y;
            // Guards against a converter that returns the request untouched; one changed byte in
            // the selected half is enough.
            EXPECT_FALSE(std::equal(result.begin() + std::ptrdiff_t(row), result.begin() + std::ptrdiff_t(row + half),
                                    request.image.begin() + std::ptrdiff_t(row)))
                << layout.name << " row " << y;
        }
    }
}

TEST(ExchangeConversions, NoMaskSelectsEverythingAndAPartialMaskKeepsItsValues)
{
    ExchangeRequestRecord request = makeRequest(sevenLayouts[2], 3, 2);
    EXPECT_EQ(hostSelectionMask(request), std::vector<uint8_t>(6, 0));
    selectRectangle(request, 11, 20, 12, 21, 200);
    // The host's 200 is inverted to 255 - 200 = 55 at column 1 of row 0; pixels outside the
    // rectangle become 255.
    EXPECT_EQ(hostSelectionMask(request), (std::vector<uint8_t> { 255, 55, 255, 255, 255, 255 }));
    // The mask bytes stay in the request, so this shows that haveMask alone decides whether they
    // count.
    request.header.haveMask = 0;
    EXPECT_EQ(hostSelectionMask(request), std::vector<uint8_t>(6, 0));
}

TEST(ExchangeConversions, UnconvertedLayoutsGiveZeroPixelsAndTheRequestBack)
{
    // Modes 1, 3 and 11 are converted with other plane counts, so mode and plane count have to be
    // matched as a pair.
    const LayoutCase others[] = {
        { "gray 3 planes", 1, 3 }, { "rgb 2 planes", 3, 2 }, { "lab", 9, 3 }, { "rgb16 2 planes", 11, 2 }
    };
    for (const LayoutCase& layout : others)
    {
        const ExchangeRequestRecord request = makeRequest(layout, 3, 2, 1);
        EXPECT_EQ(hostImageToArgb(request), std::vector<uint8_t>(3 * 2 * 4, 0)) << layout.name;
        EXPECT_EQ(argbToHostImage(request, std::vector<uint8_t>(24, 255), std::vector<uint8_t>(6, 0)), request.image)
            << layout.name;
    }
}

// Unlike the other modes, mode 10 is converted even with an unlisted plane count: the first sample
// is written, 2 * 128 = 256, and the second plane keeps the request's bytes.
TEST(ExchangeConversions, GraySixteenWritesItsSampleForAnyPlaneCount)
{
    const ExchangeRequestRecord request = makeRequest({ "gray16 2 planes", 10, 2 }, 1, 1);
    const std::vector<uint8_t> result = argbToHostImage(request, { 255, 2, 2, 2 }, nothingUnselected);
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0] | result[1] << 8, 256);
    EXPECT_EQ(result[2], request.image[2]);
    EXPECT_EQ(result[3], request.image[3]);
}
