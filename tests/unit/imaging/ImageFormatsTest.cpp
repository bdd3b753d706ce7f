/*
 * Encodes and decodes small pictures in memory and compares pixels, properties and file bytes for
 * the PNG, JPEG, GIF and raw formats. The inputs come from the spec-driven encoders or from
 * hand-made bytes; most go through decode(), which picks the format by content. What the writers
 * produce is read back with libpng, libjpeg or a list of JPEG segments, so a mistake shared by
 * writer and reader does not cancel out. The direct JPEG paths, which work on SxImageRgbaBytes,
 * must match the route through juce::Image byte for byte. The thread count of RenderWorkers is
 * shared state, so the test that changes it puts it back.
 */
#include "DefaultImageFormats.h"
#include "RAWJuceImageFormat.h"
#include "RenderWorkers.h"
#include "SxImageMarkers.h"
#include "SxImageRgbaBytes.h"
#include "SxJPEGImageFormat.h"
#include "SxPNGImageFormat.h"
#include "TestFiles.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <functional>

using namespace testing_support;

namespace
{
    // No file name is involved, so the bytes alone decide which format reads them. A failed decode
    // gives a null image, which callers test with isValid() or isNull().
    juce::Image decode(const Bytes& bytes)
    {
        return DefaultImageFormats::loadFrom(bytes.data(), bytes.size());
    }

    // A refused write is recorded as a failure but does not stop the test, and the caller gets
    // whatever the stream holds. The bytes are copied because the stream's buffer goes away on
    // return.
    Bytes encode(juce::ImageFileFormat& format, const juce::Image& image)
    {
        juce::MemoryOutputStream out;
        EXPECT_TRUE(format.writeImageToStream(image, out));
        const auto* data = static_cast<const uint8_t*>(out.getData());
        return Bytes(data, data + out.getDataSize());
    }

    // An absent property reads as -1, which none of the resolutions tested can equal.
    double property(const juce::Image& image, const char* name)
    {
        return image.getProperties()->getWithDefault(name, -1.0);
    }

    // Paints the pattern's channels 0 to 3 as red, green, blue and alpha. The software image type
    // keeps the pixels in plain memory in the requested format, independent of the platform's
    // native images.
    juce::Image patternImage(juce::Image::PixelFormat format, int width, int height)
    {
        juce::Image image(format, width, height, true, juce::SoftwareImageType());
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                image.setPixelAt(x, y,
                                 juce::Colour(patternChannel(x, y, 0, width, height),
                                              patternChannel(x, y, 1, width, height),
                                              patternChannel(x, y, 2, width, height),
                                              patternChannel(x, y, 3, width, height)));
        return image;
    }

    // The pHYs values of a PNG file, read with libpng.
    struct Phys
    {
        // The defaults survive when a file has no pHYs chunk, since libpng then leaves them
        // untouched; unit -1 is no libpng value.
        png_uint_32 x = 0, y = 0;
        int unit = -1;
    };

    // Expects a well-formed PNG: no error handler or jump target is set, so a libpng error would
    // end the whole test program.
    Phys physOf(const Bytes& bytes)
    {
        png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        struct Reader
        {
            const Bytes* bytes;
            size_t at;
        } reader { &bytes, 0 };
        // libpng asks for the data piece by piece, and the position in the reader carries over
        // from one call to the next.
        png_set_read_fn(png, &reader,
                        [](png_structp p, png_bytep data, size_t length)
                        {
                            auto* r = static_cast<Reader*>(png_get_io_ptr(p));
                            std::memcpy(data, r->bytes->data() + r->at, length);
                            r->at += length;
                        });
        // Reads up to the first image data chunk. pHYs must come before that, so no pixels need
        // decoding.
        png_read_info(png, info);
        Phys phys;
        png_get_pHYs(png, info, &phys.x, &phys.y, &phys.unit);
        png_destroy_read_struct(&png, &info, nullptr);
        return phys;
    }

    // The JFIF density of a JPEG file, read with libjpeg.
    struct Density
    {
        int unit, x, y;
    };

    // Expects a valid JPEG, because libjpeg's standard error handler exits the process on a fatal
    // error.
    Density densityOf(const Bytes& bytes)
    {
        jpeg_decompress_struct info {};
        // The decompressor keeps a pointer to the error manager, so it must live until the
        // decompressor is destroyed.
        jpeg_error_mgr error {};
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, bytes.data(), static_cast<unsigned long>(bytes.size()));
        jpeg_read_header(&info, TRUE);
        // The three values are copied out before the decompressor that holds them is destroyed.
        const Density density { info.density_unit, info.X_density, info.Y_density };
        jpeg_destroy_decompress(&info);
        return density;
    }

    // The tolerance applies to red, green and blue. Alpha must match exactly, and images of
    // different size are unequal whatever their pixels.
    bool samePixels(const juce::Image& a, const juce::Image& b, int tolerance)
    {
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return false;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const juce::Colour p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
                if (std::abs(p.getRed() - q.getRed()) > tolerance || std::abs(p.getGreen() - q.getGreen()) > tolerance
                    || std::abs(p.getBlue() - q.getBlue()) > tolerance || p.getAlpha() != q.getAlpha())
                    return false;
            }
        return true;
    }
}

TEST(PngFormat, ResolutionTravelsThroughPhysInPixelsPerMetre)
{
    struct Case
    {
        juce::var resX, resY;
        png_uint_32 perMetreX, perMetreY;
        double readBackX;
    };
    // 72 dots per inch are about 2834.65 per metre, and the file holds 2834: the fraction is
    // dropped, not rounded. That reads back as 71.98357. In the same way 150 gives 5905, from
    // about 5905.5.
    const Case cases[] = {
        { juce::var(), juce::var(), 2834, 2834, 71.98357 }, // no properties: 72
        { 72, 72, 2834, 2834, 71.98357 },
        { 300, 300, 11811, 11811, 299.99927 },
        { 71.98357, 71.98357, 2834, 2834, 71.98357 }, // the read-back value writes the same again
        { 150.0, 600.0, 5905, 23622, 149.98692 },
    };
    SxPNGImageFormat format;
    for (const Case& c : cases)
    {
        juce::Image image = patternImage(juce::Image::RGB, 5, 3);
        // A void resX stands for an image without resolution properties, which has to be written
        // as 72.
        if (!c.resX.isVoid())
        {
            image.getProperties()->set("resX", c.resX);
            image.getProperties()->set("resY", c.resY);
        }
        const Bytes bytes = encode(format, image);
        const Phys phys = physOf(bytes);
        EXPECT_EQ(phys.unit, PNG_RESOLUTION_METER);
        EXPECT_EQ(phys.x, c.perMetreX) << c.resX.toString();
        EXPECT_EQ(phys.y, c.perMetreY) << c.resY.toString();

        const juce::Image back = decode(bytes);
        ASSERT_TRUE(back.isValid());
        // The margin is half a unit in the fifth decimal, the precision the table is written in.
        EXPECT_NEAR(property(back, "resX"), c.readBackX, 0.000005) << c.resX.toString();
        // The value must stay a double: as an integer, 71.98357 would become 71 and the next write
        // would store a lower resolution.
        EXPECT_TRUE(back.getProperties()->getVarPointer("resX")->isDouble());
        // PNG is lossless, so no tolerance is allowed.
        EXPECT_TRUE(samePixels(image, back, 0));
    }
}

TEST(PngFormat, ReaderSetsResolutionOnlyForMetreUnits)
{
    // Two ways to have no real resolution: no pHYs chunk at all, and one whose unit is unknown and
    // so gives just the pixel aspect ratio.
    PngSpec noPhys;
    noPhys.writePhys = false;
    PngSpec aspectOnly;
    aspectOnly.unit = PNG_RESOLUTION_UNKNOWN;
    for (const PngSpec& spec : { noPhys, aspectOnly })
    {
        const juce::Image image = decode(encodePng(spec));
        ASSERT_TRUE(image.isValid());
        // The properties must be absent rather than set to a default, so that callers can tell an
        // unknown resolution from a real 72.
        EXPECT_FALSE(image.getProperties()->contains("resX"));
        EXPECT_FALSE(image.getProperties()->contains("resY"));
    }
}

TEST(PngFormat, DecodesOpaqueAlphaAndInterlacedFilesToTheSamePixels)
{
    // Runs all four combinations. Interlaced files store their pixels in several passes, yet must
    // give the same picture as plain ones.
    for (const bool alpha : { false, true })
        for (const bool interlaced : { false, true })
        {
            PngSpec spec;
            spec.width = 13;
            spec.height = 9;
            spec.alpha = alpha;
            spec.interlaced = interlaced;
            const juce::Image image = decode(encodePng(spec));
            ASSERT_TRUE(image.isValid());
            // A file without alpha must not gain an alpha channel on the way in.
            EXPECT_EQ(image.getFormat(), alpha ? juce::Image::ARGB : juce::Image::RGB);
            for (int y = 0; y < spec.height; ++y)
                for (int x = 0; x < spec.width; ++x)
                {
                    const juce::Colour pixel = image.getPixelAt(x, y);
                    const int a = alpha ? patternChannel(x, y, 3, spec.width, spec.height) : 255;
                    ASSERT_EQ(pixel.getAlpha(), a);
                    // Premultiplied storage loses precision at low alpha.
                    const int tolerance = 255 / a + 1;
                    // The margin grows as alpha falls: 2 at alpha 255, 6 at alpha 51. The division
                    // needs a pattern whose alpha stays above 0.
                    ASSERT_NEAR(pixel.getRed(), patternChannel(x, y, 0, spec.width, spec.height), tolerance);
                    ASSERT_NEAR(pixel.getGreen(), patternChannel(x, y, 1, spec.width, spec.height), tolerance);
                }
        }
}

TEST(JpegFormat, ReaderTakesDensityOnlyInDotsPerInch)
{
    struct Case
    {
        bool jfif;
        int unit, x, y;
        int resX, resY;
    };
    // Whatever cannot be taken as dots per inch falls back to 72, and a density per centimetre is
    // not converted. A density of 1 x 1 counts as no information even with the right unit.
    const Case cases[] = {
        { true, 1, 300, 300, 300, 300 },
        { true, 1, 150, 300, 150, 300 },
        { true, 2, 300, 300, 72, 72 }, // dots per centimetre
        { true, 1, 1, 1, 72, 72 },
        { true, 0, 3, 2, 72, 72 }, // aspect ratio only
        { false, 1, 300, 300, 72, 72 },
    };
    for (const Case& c : cases)
    {
        JpegSpec spec;
        spec.jfif = c.jfif;
        spec.densityUnit = c.unit;
        spec.densityX = c.x;
        spec.densityY = c.y;
        const juce::Image image = decode(encodeJpeg(spec));
        ASSERT_TRUE(image.isValid());
        const juce::var* resX = image.getProperties()->getVarPointer("resX");
        // Unlike the PNG reader, this one sets resX in each case of the table, so the pointer must
        // not be null.
        ASSERT_NE(resX, nullptr);
        // JPEG densities are whole numbers and arrive as int, where the PNG reader gives doubles.
        EXPECT_TRUE(resX->isInt());
        EXPECT_EQ(static_cast<int>(*resX), c.resX) << c.unit << " " << c.x;
        EXPECT_EQ(static_cast<int>(image.getProperties()->getWithDefault("resY", 0)), c.resY);
    }
}

TEST(JpegFormat, WriterTakesDensityFromProperties)
{
    struct Case
    {
        juce::var resX, resY;
        int x, y;
    };
    // Fractions are cut off, so 71.98357 becomes 71. Values outside the 16-bit field are clamped
    // instead of wrapping: -5 becomes 0 and 70000 becomes 65535.
    const Case cases[] = {
        { juce::var(), juce::var(), 72, 72 }, { 150, 300, 150, 300 },   { 71.98357, 299.99927, 71, 299 },
        { -5, 70000, 0, 65535 },
    };
    SxJPEGImageFormat format;
    for (const Case& c : cases)
    {
        juce::Image image = patternImage(juce::Image::RGB, 8, 8);
        if (!c.resX.isVoid())
        {
            image.getProperties()->set("resX", c.resX);
            image.getProperties()->set("resY", c.resY);
        }
        const Density density = densityOf(encode(format, image));
        // Unit 1 means dots per inch. The writer must state it even when the image has no
        // resolution of its own.
        EXPECT_EQ(density.unit, 1);
        EXPECT_EQ(density.x, c.x) << c.resX.toString();
        EXPECT_EQ(density.y, c.y) << c.resY.toString();
    }
}

TEST(JpegFormat, PngResolutionBecomesTruncatedJpegDensity)
{
    PngSpec spec;
    // Both conversions round down in turn: 300 dpi stored as 11811 per metre reads back as
    // 299.99927, which becomes 299 in the JPEG.
    for (const auto& [perMetre, dpi] : { std::pair<uint32_t, int> { 2834, 71 }, { 11811, 299 } })
    {
        spec.perUnitX = spec.perUnitY = perMetre;
        const juce::Image fromPng = decode(encodePng(spec));
        SxJPEGImageFormat format;
        const Density density = densityOf(encode(format, fromPng));
        EXPECT_EQ(density.x, dpi);
        EXPECT_EQ(density.y, dpi);
    }
}

TEST(JpegFormat, MarkersAreKeptAndWrittenBackAfterOneJfifHeader)
{
    // Long enough to span many base-64 groups. The values run through all 256 bytes, zeros
    // included, so text handling that stops at a zero would show.
    Bytes icc(3000);
    for (size_t i = 0; i < icc.size(); ++i)
        icc[i] = static_cast<uint8_t>(i * 7);
    const Bytes exif = exifPayload(1);
    const Bytes comment = { 'h', 'e', 'l', 'l', 'o' };
    JpegSpec spec;
    spec.markers = { { JPEG_APP0 + 1, exif }, { JPEG_APP0 + 2, icc }, { JPEG_COM, comment } };
    const Bytes original = encodeJpeg(spec);

    const juce::Image image = decode(original);
    ASSERT_TRUE(image.isValid());
    const juce::NamedValueSet& properties = *image.getProperties();
    // Four, not three: the JFIF header of the file is kept as marker 0 and pushes the others up by
    // one. The codes are APP0, APP1, APP2 and COM.
    EXPECT_EQ(static_cast<int>(properties["markerCount"]), 4);
    const int codes[] = { 224, 225, 226, 254 };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(static_cast<int>(properties["Marker" + juce::String(i)]), codes[i]);
    // Index 2 is the APP2 segment. The payload is stored as JUCE's own base-64 text, so
    // MemoryBlock must decode it.
    juce::MemoryBlock iccBack;
    ASSERT_TRUE(iccBack.fromBase64Encoding(properties["MarkerData2"].toString()));
    EXPECT_EQ(Bytes(static_cast<const uint8_t*>(iccBack.getData()),
                    static_cast<const uint8_t*>(iccBack.getData()) + iccBack.getSize()),
              icc);

    SxJPEGImageFormat format;
    const std::vector<JpegMarker> written = jpegSegments(encode(format, image));
    // Still four segments: the encoder writes a JFIF header of its own, and the stored one must
    // not follow as a second.
    ASSERT_EQ(written.size(), 4u);
    EXPECT_EQ(written[0].code, JPEG_APP0);
    EXPECT_EQ(Bytes(written[0].payload.begin(), written[0].payload.begin() + 5), Bytes({ 'J', 'F', 'I', 'F', 0 }));
    EXPECT_EQ(written[1].code, JPEG_APP0 + 1);
    EXPECT_EQ(written[1].payload, exif);
    EXPECT_EQ(written[2].code, JPEG_APP0 + 2);
    EXPECT_EQ(written[2].payload, icc);
    EXPECT_EQ(written[3].code, JPEG_COM);
    EXPECT_EQ(written[3].payload, comment);
}

TEST(JpegFormat, FileWithoutMarkersGetsNoMarkerCountAndOnlyTheOwnHeader)
{
    JpegSpec spec;
    // Without the JFIF header, and with no markers in the spec, the file has nothing for the
    // reader to keep.
    spec.jfif = false;
    const juce::Image image = decode(encodeJpeg(spec));
    ASSERT_TRUE(image.isValid());
    EXPECT_FALSE(image.getProperties()->contains("markerCount"));

    SxJPEGImageFormat format;
    const std::vector<JpegMarker> written = jpegSegments(encode(format, image));
    // The single segment is the JFIF header that the writer adds itself.
    ASSERT_EQ(written.size(), 1u);
    EXPECT_EQ(written[0].code, JPEG_APP0);
}

TEST(JpegFormat, WriterSkipsMarkerEntriesThatAreMissingOrInvalid)
{
    juce::Image image = patternImage(juce::Image::RGB, 8, 8);
    juce::NamedValueSet& properties = *image.getProperties();
    const juce::MemoryBlock comment("note", 4);
    // The escape \0 ends at the first x, so the block holds "JFIF", a zero byte and nine more
    // bytes: 14 in all, the length of a JFIF payload without a thumbnail.
    const juce::MemoryBlock ownHeader("JFIF\0xxxxxxxxx", 14);
    const juce::MemoryBlock adobe("Adobe-------", 12);
    // The count comes from the properties and may be wrong, so the writer must cope with indices
    // that have no entry behind them.
    properties.set("markerCount", 2000000000); // far beyond the entries present
    properties.set("Marker0", 254);
    properties.set("MarkerData0", comment.toBase64Encoding());
    properties.set("Marker1", 224); // a second JFIF header
    properties.set("MarkerData1", ownHeader.toBase64Encoding());
    // An APP0 segment that is not JFIF. It is dropped as well, since just the writer's own APP0 is
    // expected in the result.
    properties.set("Marker2", 224);
    properties.set("MarkerData2", adobe.toBase64Encoding());
    properties.set("Marker3", 0xC0); // a frame header is never copied
    properties.set("MarkerData3", comment.toBase64Encoding());
    properties.set("MarkerData4", comment.toBase64Encoding()); // no code
    properties.set("Marker5", 226);
    // JUCE's base-64 text starts with the decoded size and a dot. This one claims 99,999,999 bytes
    // but brings four characters.
    properties.set("MarkerData5", "99999999.AAAA"); // forged size
    properties.set("Marker6", 226);
    properties.set("MarkerData6", "not base-64");
    properties.set("Marker7", 235);
    // A segment's length field has 16 bits and counts itself, which leaves at most 65533 bytes of
    // payload.
    properties.set("MarkerData7", juce::MemoryBlock(70000, true).toBase64Encoding()); // does not fit a segment
    // A good entry after all the bad ones: it must still be written, so a bad entry is skipped and
    // does not end the loop.
    properties.set("Marker8", 236);
    properties.set("MarkerData8", comment.toBase64Encoding());

    SxJPEGImageFormat format;
    const Bytes bytes = encode(format, image);
    const std::vector<JpegMarker> written = jpegSegments(bytes);
    // What remains is the writer's own header, entry 0 (the comment) and entry 8 (code 236).
    ASSERT_EQ(written.size(), 3u);
    EXPECT_EQ(written[0].code, JPEG_APP0);
    EXPECT_EQ(written[1].code, JPEG_COM);
    EXPECT_EQ(written[2].code, 236);
    // The file has to stay readable after the bad entries are dropped.
    EXPECT_TRUE(decode(bytes).isValid());
}

TEST(JpegFormat, CmykAndGreyFilesDecodeToRgb)
{
    for (const J_COLOR_SPACE space : { JCS_CMYK, JCS_GRAYSCALE })
    {
        JpegSpec spec;
        spec.colourSpace = space;
        // JFIF covers greyscale and YCbCr only, so the CMYK file is made without that header.
        spec.jfif = space != JCS_CMYK;
        const juce::Image image = decode(encodeJpeg(spec));
        ASSERT_TRUE(image.isValid()) << space;
        EXPECT_EQ(image.getFormat(), juce::Image::RGB);
        for (const auto& [x, y] : { std::pair<int, int> { 0, 0 }, { 15, 0 }, { 15, 7 }, { 4, 5 } })
        {
            const juce::Colour pixel = image.getPixelAt(x, y);
            // Channel 0 of the pattern serves as the expected red of the CMYK picture and as the
            // level of the grey one.
            const int red = patternChannel(x, y, 0, spec.width, spec.height);
            // JPEG is lossy, so values may drift by a few steps even in a smooth pattern.
            EXPECT_NEAR(pixel.getRed(), red, 6) << space << " " << x << "," << y;
            if (space == JCS_CMYK)
            {
                EXPECT_NEAR(pixel.getGreen(), patternChannel(x, y, 1, spec.width, spec.height), 6);
                EXPECT_NEAR(pixel.getBlue(), patternChannel(x, y, 2, spec.width, spec.height), 6);
            }
            else
            {
                // A grey picture expands to equal channels, so this comparison is exact although
                // the level itself is not.
                EXPECT_EQ(pixel.getGreen(), pixel.getRed());
            }
        }
    }
}

TEST(JpegFormat, RoundTripKeepsPixelsForOpaqueAndAlphaImages)
{
    SxJPEGImageFormat format;
    // The finest quality keeps the compression loss small enough for the margin of 8 below.
    format.setQuality(1.0f);
    for (const auto pixelFormat : { juce::Image::RGB, juce::Image::ARGB })
    {
        juce::Image image = patternImage(pixelFormat, 40, 24);
        const juce::Image back = decode(encode(format, image));
        ASSERT_TRUE(back.isValid());
        // JPEG has no alpha channel, so the ARGB image comes back as RGB too.
        EXPECT_EQ(back.getFormat(), juce::Image::RGB);
        for (const auto& [x, y] : { std::pair<int, int> { 0, 0 }, { 39, 0 }, { 20, 12 }, { 39, 23 } })
        {
            // getPixelAt undoes the premultiplication, so the ARGB image is expected to be written
            // with its plain colours, not darkened by alpha.
            const juce::Colour expected = image.getPixelAt(x, y), pixel = back.getPixelAt(x, y);
            EXPECT_NEAR(pixel.getRed(), expected.getRed(), 8) << x << "," << y;
            EXPECT_NEAR(pixel.getGreen(), expected.getGreen(), 8) << x << "," << y;
            EXPECT_NEAR(pixel.getBlue(), expected.getBlue(), 8) << x << "," << y;
        }
    }
}

TEST(JpegFormat, ProgressiveAndTruncatedFilesDecode)
{
    JpegSpec spec;
    spec.width = 64;
    spec.height = 64;
    spec.progressive = true;
    const Bytes whole = encodeJpeg(spec);
    const juce::Image image = decode(whole);
    ASSERT_TRUE(image.isValid());
    // The last pixel shows that the decode reached the end of the picture and did not stop after
    // the first coarse scans.
    EXPECT_NEAR(image.getPixelAt(63, 63).getRed(), 255, 6);

    spec.progressive = false;
    Bytes truncated = encodeJpeg(spec);
    // Keeps two thirds of the bytes. The picture must come out at full size, with its top-right
    // pixel correct even though the later rows were lost.
    truncated.resize(truncated.size() * 2 / 3);
    const juce::Image partial = decode(truncated);
    ASSERT_TRUE(partial.isValid());
    EXPECT_EQ(partial.getWidth(), 64);
    EXPECT_NEAR(partial.getPixelAt(63, 0).getRed(), 255, 6);
}

// Decodes the same bytes twice, once to a framework image that is then converted and once straight
// to the byte picture. The two must agree in size, pixels and properties.
TEST(JpegFormat, DirectDecodeGivesTheConvertedFrameworkPixelsAndProperties)
{
    JpegSpec rgb;
    // Odd sides that are no multiple of the 8-pixel block, so the padding at the right and bottom
    // edges must be cut off alike on both paths.
    rgb.width = 37;
    rgb.height = 21;
    rgb.densityX = 300;
    rgb.markers = { { JPEG_APP0 + 1, exifPayload(1) }, { JPEG_COM, { 'h', 'i' } } };
    JpegSpec grey = rgb;
    grey.colourSpace = JCS_GRAYSCALE;
    JpegSpec cmyk = rgb;
    cmyk.colourSpace = JCS_CMYK;
    cmyk.jfif = false;
    JpegSpec progressive = rgb;
    progressive.progressive = true;
    // A larger picture without extra markers leaves more of the file to pixel data, where the cut
    // is meant to fall.
    JpegSpec large = rgb;
    large.width = large.height = 64;
    large.markers.clear();
    Bytes truncated = encodeJpeg(large);
    truncated.resize(truncated.size() * 2 / 3);
    const std::pair<const char*, Bytes> cases[] = { { "rgb", encodeJpeg(rgb) },
                                                    { "grey", encodeJpeg(grey) },
                                                    { "cmyk", encodeJpeg(cmyk) },
                                                    { "progressive", encodeJpeg(progressive) },
                                                    { "truncated", truncated } };
    for (const auto& [name, bytes] : cases)
    {
        const juce::Image framework = decode(bytes);
        ASSERT_TRUE(framework.isValid()) << name;
        const SxImageRgbaBytes expected(framework);

        juce::MemoryInputStream stream(bytes.data(), bytes.size(), false);
        juce::NamedValueSet properties;
        // The final comparison is with the whole property set, so this entry must be gone: a
        // successful load replaces the caller's properties and does not add to them.
        properties.set("stale", 1);
        const SxRef<SxImageRgbaBytes> direct =
            SxRef<SxImageRgbaBytes>::adopt(DefaultImageFormats::loadImage(stream, properties));
        ASSERT_TRUE(direct) << name;
        ASSERT_EQ(direct->width, expected.width) << name;
        ASSERT_EQ(direct->height, expected.height) << name;
        // Compares all rows at once, so both pictures need the same row length and contiguous
        // rows.
        EXPECT_EQ(0, std::memcmp(direct->data, expected.data, expected.rowBytes() * size_t(expected.height))) << name;
        EXPECT_EQ(properties, *framework.getProperties()) << name;
    }

    // Twenty bytes end before the frame header, so nothing can be decoded. On failure the result
    // is null and the caller's properties stay as they were.
    juce::MemoryInputStream broken(truncated.data(), 20, false);
    juce::NamedValueSet kept;
    kept.set("kept", 1);
    EXPECT_EQ(DefaultImageFormats::loadImage(broken, kept), nullptr);
    EXPECT_EQ(kept.size(), 1);
}

TEST(JpegFormat, OpaquePicturesAreWrittenAsTheirFrameworkImagesAre)
{
    JpegSpec spec;
    spec.width = 45;
    spec.height = 19;
    spec.densityX = 240;
    spec.markers = { { JPEG_APP0 + 1, exifPayload(1) }, { JPEG_COM, { 'n', 'o', 't', 'e' } } };
    // The decoded image provides both the pixels and the properties, density and markers included,
    // so the two writers start from the same input.
    const juce::Image framework = decode(encodeJpeg(spec));
    ASSERT_TRUE(framework.isValid());
    const SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes(framework));
    const juce::NamedValueSet& properties = *framework.getProperties();

    // Each quality gets its own format object, used for both writers, so a difference must come
    // from the writing path.
    for (const float quality : { -1.0f, 0.5f, 1.0f })
    {
        SxJPEGImageFormat format;
        format.setQuality(quality);
        juce::MemoryOutputStream direct;
        ASSERT_TRUE(format.writeOpaqueRgbaBytes(*picture, properties, direct)) << quality;
        const Bytes directBytes(static_cast<const uint8_t*>(direct.getData()),
                                static_cast<const uint8_t*>(direct.getData()) + direct.getDataSize());
        // Compares whole files, so headers, markers and coded pixel data all have to match.
        EXPECT_EQ(directBytes, encode(format, framework)) << quality;
    }
}

// Writes many kinds of picture on 1, 2 and 8 threads and compares the bytes with those from the
// framework-image path. Splitting the work must leave no trace in the file.
TEST(JpegFormat, OpaquePicturesOfAnySizeAreWrittenOnAnyThreadCountAsOneEncoderWritesThem)
{
    // Sets the shared thread count for one scope. The destructor sets 0 again even when an ASSERT
    // returns early, so other tests do not inherit the count.
    struct ThreadCountScope
    {
        explicit ThreadCountScope(int count) { RenderWorkers::setThreadCount(count); }
        ~ThreadCountScope() { RenderWorkers::setThreadCount(0); }
    };
    // The colour of pixel (x, y) of a width x height picture, from a running random number.
    using Paint = std::function<juce::Colour(int x, int y, int width, int height, uint32_t random)>;
    // Coarse noise over gradients, so that neighbouring blocks differ.
    const Paint noisyGradients = [](int x, int y, int width, int height, uint32_t random)
    {
        // The top five bits give 0 to 31. XOR changes only the low five bits of red, adding to
        // green may wrap past 255, and blue runs from 0 to 248 in steps of 8.
        const int noise = static_cast<int>(random >> 27);
        return juce::Colour(static_cast<uint8_t>(patternChannel(x, y, 0, width, height) ^ noise),
                            static_cast<uint8_t>(patternChannel(x, y, 1, width, height) + noise),
                            static_cast<uint8_t>(noise * 8));
    };
    // Blocks of nothing but their DC, all alike after the first.
    const Paint flat = [](int, int, int, int, uint32_t) { return juce::Colour(0xff6a3d9c); };
    // Blocks whose only AC coefficient is the last one: zero runs over sixteen and no end of block.
    const Paint checkerboard = [](int x, int y, int, int, uint32_t)
    { return ((x + y) & 1) != 0 ? juce::Colour(0xff202020) : juce::Colour(0xffe0e0e0); };
    // At the finest quantization, faint noise on grey makes long runs of every length rare in
    // proportion to their length: codes over 16 bits before the limit.
    const Paint faintNoise = [](int, int, int, int, uint32_t random)
    {
        // The top two bits give 0 to 3, so the grey lies between 126 and 129.
        const auto grey = static_cast<uint8_t>(128 + static_cast<int>(random >> 30) - 2);
        return juce::Colour(grey, grey, grey);
    };
    // Values over the whole range: the largest coefficients and DC differences.
    const Paint loudNoise = [](int, int, int, int, uint32_t random)
    { return juce::Colour(static_cast<uint8_t>(random >> 24), static_cast<uint8_t>(random >> 16),
                          static_cast<uint8_t>(random >> 8)); };

    // Markers longer together than the writer's buffer, beside a density.
    juce::NamedValueSet markedProperties;
    // Different densities for x and y would reveal the two being exchanged.
    markedProperties.set("resX", 300);
    markedProperties.set("resY", 150);
    {
        const Bytes exif = exifPayload(6);
        // Marker 0 keeps its default index; the loop below numbers the other two and fills them.
        std::vector<SxImageMarkers::Marker> markers(3);
        markers[0].code = JPEG_APP0 + 1;
        markers[0].payload.append(exif.data(), exif.size());
        for (size_t i = 1; i < markers.size(); ++i)
        {
            markers[i].index = static_cast<int>(i);
            markers[i].code = i == 1 ? JPEG_APP0 + 2 : JPEG_COM;
            // The two payloads are 1000 and 2000 bytes under the longest allowed, so each fits one
            // segment.
            markers[i].payload.setSize(SxImageMarkers::maxPayload - i * 1000);
            // Adding i to the running value makes the two payloads differ, so swapping them would
            // change the file.
            for (size_t at = 0; at < markers[i].payload.getSize(); ++at)
                markers[i].payload[at] = static_cast<char>(at * 7 + i);
        }
        SxImageMarkers::store(markedProperties, markers);
    }

    // Sizes around the 16 rows and columns of an MCU (the blocks a partial MCU adds at the right and
    // bottom), pictures of one MCU row and one MCU column, and pictures of many MCU rows, which
    // the threads share in bands.
    const struct
    {
        const char* name;
        // With 16-pixel MCUs, 17 x 33 needs 2 x 3 of them, with 15 padded columns and 15 padded
        // rows, while 16 x 48 needs no padding. 1000 x 9 is a single MCU row, and 7 x 1000 a
        // single column of 63.
        int width, height;
        // A reference to one of the named Paint objects above, which outlive the table. A bare
        // lambda here would first be converted to a temporary.
        const Paint& paint;
        float quality;
        // Null means the picture is written without any properties.
        const juce::NamedValueSet* properties;
    } cases[] = {
        { "noise on gradients", 1, 1, noisyGradients, -1.0f, nullptr },
        { "noise on gradients", 17, 33, noisyGradients, -1.0f, nullptr },
        { "noise on gradients", 33, 17, noisyGradients, -1.0f, nullptr },
        { "noise on gradients", 16, 48, noisyGradients, -1.0f, nullptr },
        { "noise on gradients", 24, 40, noisyGradients, -1.0f, nullptr },
        { "noise on gradients", 1000, 9, noisyGradients, -1.0f, nullptr },
        { "noise on gradients", 7, 1000, noisyGradients, 0.5f, nullptr },
        { "noise on gradients", 301, 517, noisyGradients, -1.0f, nullptr },
        { "flat", 200, 300, flat, -1.0f, nullptr },
        { "checkerboard", 90, 75, checkerboard, 1.0f, nullptr },
        { "faint noise", 512, 512, faintNoise, 1.0f, nullptr },
        { "loud noise", 203, 157, loudNoise, 1.0f, nullptr },
        { "markers and density", 45, 61, noisyGradients, 0.9f, &markedProperties },
    };
    for (const auto& c : cases)
    {
        // The image is not cleared first, because the loops below set each pixel.
        juce::Image framework(juce::Image::RGB, c.width, c.height, false, juce::SoftwareImageType());
        // The fixed start value makes each run paint the same picture, so a failure can be
        // repeated.
        uint32_t random = 7;
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x)
            {
                // Steps the generator once per pixel, wrapping at 32 bits. The paints draw from
                // the high bits because the low bits of such a generator repeat after short
                // periods.
                random = random * 1664525u + 1013904223u;
                framework.setPixelAt(x, y, c.paint(x, y, c.width, c.height, random));
            }
        const juce::NamedValueSet properties = c.properties != nullptr ? *c.properties : juce::NamedValueSet();
        *framework.getProperties() = properties;
        const SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes(framework));
        SxJPEGImageFormat format;
        format.setQuality(c.quality);
        // Encoded once per case from the framework image, before the thread count is changed, as
        // the reference for all three counts.
        const Bytes expected = encode(format, framework);
        for (const int threads : { 1, 2, 8 })
        {
            // Must stay alive until the write below has finished, since its end resets the count.
            const ThreadCountScope scope(threads);
            juce::MemoryOutputStream direct;
            ASSERT_TRUE(format.writeOpaqueRgbaBytes(*picture, properties, direct));
            const Bytes directBytes(static_cast<const uint8_t*>(direct.getData()),
                                    static_cast<const uint8_t*>(direct.getData()) + direct.getDataSize());
            EXPECT_EQ(directBytes, expected)
                << c.name << ", " << c.width << " x " << c.height << " on " << threads << " threads";
        }
    }
}

TEST(JpegFormat, OpaquePictureWriteFailsWhereverTheStreamRefusesToTakeMore)
{
    // Takes writes until they would pass its limit, then refuses them.
    class LimitedStream : public juce::MemoryOutputStream
    {
    public:
        // The limit counts bytes for the whole stream, not for a single write.
        explicit LimitedStream(size_t bytes) : limit(bytes) {}
        bool write(const void* data, size_t count) override
        {
            // A write that would pass the limit stores nothing and returns false, so the stream
            // never holds a partial block. Reaching the limit exactly is still allowed.
            return getDataSize() + count <= limit && juce::MemoryOutputStream::write(data, count);
        }

    private:
        const size_t limit;
    };
    // Random colours at the finest quality compress badly, which makes the output large enough to
    // need several writes.
    juce::Image framework(juce::Image::RGB, 301, 517, false, juce::SoftwareImageType());
    uint32_t random = 3;
    for (int y = 0; y < framework.getHeight(); ++y)
        for (int x = 0; x < framework.getWidth(); ++x)
        {
            random = random * 1664525u + 1013904223u;
            framework.setPixelAt(x, y, juce::Colour(random | 0xff000000u));
        }
    const SxRef<SxImageRgbaBytes> picture = SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes(framework));
    SxJPEGImageFormat format;
    format.setQuality(1.0f);
    // An unlimited run first, because its size sets the limits tried below.
    juce::MemoryOutputStream whole;
    ASSERT_TRUE(format.writeOpaqueRgbaBytes(*picture, {}, whole));
    ASSERT_GT(whole.getDataSize(), size_t { 1 } << 17); // the scan's data takes several writes

    // In the headers, in the scan's data, at the end marker.
    for (const size_t limit : { size_t { 0 }, size_t { 300 }, whole.getDataSize() / 2, whole.getDataSize() - 1 })
    {
        // With a limit one byte under the full size, just the last write can be refused, so its
        // result has to be reported too.
        LimitedStream limited(limit);
        EXPECT_FALSE(format.writeOpaqueRgbaBytes(*picture, {}, limited)) << limit;
    }
    // The counterpart: a limit of exactly the full size succeeds, so the failures above come from
    // the lack of room and not from the stream class.
    LimitedStream enough(whole.getDataSize());
    EXPECT_TRUE(format.writeOpaqueRgbaBytes(*picture, {}, enough));
}

TEST(ImageFormats, BrokenFilesGiveTheNullImage)
{
    JpegSpec jpegSpec;
    const Bytes jpeg = encodeJpeg(jpegSpec);
    const Bytes png = encodePng(PngSpec());

    Bytes corruptJpeg = jpeg;
    // The precision byte follows the marker and the two length bytes. At the last index the
    // comparison stops early, because the file ends in 0xD9, so i + 1 is not read past the end.
    for (size_t i = 0; i < corruptJpeg.size(); ++i)
        if (corruptJpeg[i] == 0xFF && corruptJpeg[i + 1] == 0xC0) // frame header: precision 0
            corruptJpeg[i + 4] = 0;
    Bytes hugeJpeg = jpeg;
    for (size_t i = 0; i < hugeJpeg.size(); ++i)
        if (hugeJpeg[i] == 0xFF && hugeJpeg[i + 1] == 0xC0) // frame header: 65000 x 65000
            for (const size_t at : { i + 5, i + 7 })
            {
                hugeJpeg[at] = 0xFD;
                hugeJpeg[at + 1] = 0xE8;
            }
    Bytes hugePng = png; // IHDR claiming 30000 x 30000, with its checksum fixed
    // Width and height are four-byte big-endian fields at 16 and 20. Their upper two bytes are
    // already 0 for the small picture, so 0x75, 0x30 in the lower two gives 30000.
    for (const size_t at : { 16, 20 })
    {
        hugePng[at + 2] = 0x75;
        hugePng[at + 3] = 0x30;
    }
    // The checksum covers the chunk type and its 13 data bytes, 17 from offset 12, and is stored
    // right after them at 29. With a wrong checksum, the file could be refused for that and not
    // for its size.
    const uLong crc = crc32(0, hugePng.data() + 12, 17);
    for (int i = 0; i < 4; ++i)
        hugePng[29 + static_cast<size_t>(i)] = static_cast<uint8_t>(crc >> (24 - 8 * i));
    const Bytes headerOnlyJpeg(jpeg.begin(), jpeg.begin() + 3);

    const std::pair<const char*, Bytes> cases[] = {
        { "corrupt jpeg", corruptJpeg },     { "huge jpeg", hugeJpeg },
        { "huge png", hugePng },             { "jpeg magic only", Bytes({ 0xFF, 0xD8, 0xFF, 0xE0, 0 }) },
        { "png magic only", Bytes({ 0x89, 'P', 'N', 'G', 0x0D, 0x0A }) },
        { "unknown", Bytes({ 'h', 'e', 'l', 'l', 'o', '!' }) },
        { "4 bytes", Bytes({ 'V', 'X', 'A', 1 }) },
    };
    // Covers bad content, excessive sizes and data that ends just after a format's magic bytes.
    // All must give a null image.
    for (const auto& [name, bytes] : cases)
        EXPECT_TRUE(decode(bytes).isNull()) << name;
}

TEST(RawFormat, FileSizesFollowRowPadding)
{
    struct Case
    {
        juce::Image::PixelFormat format;
        int width, height;
        size_t bytes;
    };
    // The header takes 15 bytes and each row is padded to a multiple of 4. RGB 2 x 2 has 6 bytes
    // per row, padded to 8, so 15 + 2 * 8 = 31. Four RGB pixels take 12 bytes and need no padding.
    const Case cases[] = {
        { juce::Image::RGB, 2, 2, 31 },
        { juce::Image::RGB, 1, 1, 19 },
        { juce::Image::ARGB, 3, 1, 27 },
        { juce::Image::RGB, 4, 3, 15 + 3 * 12 },
    };
    juce::RAWJuceImageFormat format;
    for (const Case& c : cases)
    {
        const Bytes bytes = encode(format, patternImage(c.format, c.width, c.height));
        EXPECT_EQ(bytes.size(), c.bytes) << c.width << "x" << c.height;
        // The comparison below takes the first 15 bytes, so a shorter result must stop the test
        // here.
        ASSERT_GE(bytes.size(), 15u);
        // The header is "VXA", then width, height and pixel format as four-byte little-endian
        // numbers. The format is 0 for RGB and 1 for ARGB.
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + 15),
                  Bytes({ 'V', 'X', 'A', static_cast<uint8_t>(c.width), 0, 0, 0, static_cast<uint8_t>(c.height), 0, 0,
                          0, static_cast<uint8_t>(c.format == juce::Image::RGB ? 0 : 1), 0, 0, 0 }));
    }
}

TEST(RawFormat, RoundTripKeepsPremultipliedBytes)
{
    juce::RAWJuceImageFormat format;
    for (const auto pixelFormat : { juce::Image::ARGB, juce::Image::RGB })
    {
        const juce::Image image = patternImage(pixelFormat, 7, 5);
        const juce::Image back = decode(encode(format, image));
        ASSERT_TRUE(back.isValid());
        EXPECT_EQ(back.getFormat(), pixelFormat);
        // Compares the stored bytes directly: getPixelAt would undo the premultiplication and
        // could hide a rounding difference.
        const juce::Image::BitmapData a(image, juce::Image::BitmapData::readOnly);
        const juce::Image::BitmapData b(back, juce::Image::BitmapData::readOnly);
        // Compares seven pixels per row and leaves out the padding after them, whose content does
        // not matter.
        for (int y = 0; y < 5; ++y)
            EXPECT_EQ(std::memcmp(a.getLinePointer(y), b.getLinePointer(y), static_cast<size_t>(7 * a.pixelStride)), 0);
    }
}

TEST(RawFormat, ShortAndBadHeadersAreHandled)
{
    juce::RAWJuceImageFormat format;
    Bytes whole = encode(format, patternImage(juce::Image::ARGB, 4, 4));

    // The header, the whole first row of 4 * 4 bytes and 5 bytes of the second, enough for pixel
    // (0, 1) and one byte of (1, 1).
    Bytes oneRowAndABit(whole.begin(), whole.begin() + 15 + 16 + 5);
    const juce::Image partial = decode(oneRowAndABit);
    ASSERT_TRUE(partial.isValid());
    EXPECT_EQ(partial.getPixelAt(3, 0).getAlpha(), patternChannel(3, 0, 3, 4, 4));
    EXPECT_EQ(partial.getPixelAt(0, 1).getAlpha(), patternChannel(0, 1, 3, 4, 4));
    // Pixels the data did not reach are transparent. Pixel (1, 1) is left out of the checks
    // because one of its bytes did arrive.
    EXPECT_EQ(partial.getPixelAt(2, 1), juce::Colour(0));
    EXPECT_EQ(partial.getPixelAt(3, 3), juce::Colour(0));

    const Bytes headerOnly(whole.begin(), whole.begin() + 15);
    Bytes zeroWidth = whole;
    // Byte 3 is the low byte of the width, and the bytes above it are already 0 for a width of 4.
    zeroWidth[3] = 0;
    Bytes negativeHeight = whole;
    // Byte 10 is the top byte of the height, so 0x80 sets the sign bit and makes the number
    // negative.
    negativeHeight[10] = 0x80;
    Bytes huge = whole; // 70000 x 70000
    // Width starts at byte 3 and height at byte 7, low byte first: 0x70, 0x11, 0x01 is 0x00011170,
    // or 70000.
    for (const size_t at : { 3, 7 })
    {
        huge[at] = 0x70;
        huge[at + 1] = 0x11;
        huge[at + 2] = 0x01;
    }
    for (const Bytes& bytes : { headerOnly, zeroWidth, negativeHeight, huge })
        EXPECT_TRUE(decode(bytes).isNull());
}

TEST(ImageFormats, ListSearchesPngJpegGifRawByContent)
{
    juce::ImageFileFormat** formats = DefaultImageFormats::get();
    // Repeated calls must return the same list, not build a new one.
    ASSERT_EQ(formats, DefaultImageFormats::get());
    const char* names[] = { "PNG", "JPEG", "GIF", "VXA" };
    for (int i = 0; i < 4; ++i)
        ASSERT_EQ(formats[i]->getFormatName(), names[i]);
    // A null pointer ends the list, so a search can run without a count.
    EXPECT_EQ(formats[4], nullptr);

    TemporaryFolder folder;
    const Bytes png = encodePng(PngSpec());
    const Bytes raw = encode(*formats[3], patternImage(juce::Image::RGB, 3, 3));
    // The names are crossed on purpose: PNG data under the raw format's extension and raw data
    // under ".png". Both must load by what they contain.
    writeFile(folder / "photo.vxa", png);
    writeFile(folder / "picture.png", raw);
    const juce::Image pngNamedVxa = DefaultImageFormats::loadFrom(juce::File((folder / "photo.vxa").string()));
    const juce::Image rawNamedPng = DefaultImageFormats::loadFrom(juce::File((folder / "picture.png").string()));
    // The widths tell the files apart: 8 for the PNG and 3 for the raw one. The resolution
    // property also shows that the PNG reader did the work.
    EXPECT_EQ(pngNamedVxa.getWidth(), 8);
    EXPECT_TRUE(pngNamedVxa.getProperties()->contains("resX"));
    EXPECT_EQ(rawNamedPng.getWidth(), 3);

    // The extension matches in any case, but it has to be the last one in the name.
    EXPECT_TRUE(formats[3]->usesFileExtension(juce::File("/tmp/photo.VXA")));
    EXPECT_FALSE(formats[3]->usesFileExtension(juce::File("/tmp/photo.vxa.png")));
}

// Decodes the same two files from eight threads at once, so state shared between decodes would
// show as failed images.
TEST(ImageFormats, DecodesRunInParallel)
{
    JpegSpec spec;
    spec.width = 200;
    spec.height = 100;
    const Bytes jpeg = encodeJpeg(spec);
    const Bytes png = encodePng(PngSpec());
    std::vector<std::thread> threads;
    // The threads only count successes, and the check follows after the join. The counter is
    // atomic because all eight add to it.
    std::atomic<int> decoded { 0 };
    for (int t = 0; t < 8; ++t)
        threads.emplace_back(
            [&]
            {
                for (int i = 0; i < 20; ++i)
                    decoded += (decode(jpeg).isValid() ? 1 : 0) + (decode(png).isValid() ? 1 : 0);
            });
    // The threads use the counter and the file bytes by reference, so all must finish before the
    // test returns.
    for (std::thread& thread : threads)
        thread.join();
    // Eight threads, twenty rounds and two files make 320 decodes.
    EXPECT_EQ(decoded.load(), 8 * 20 * 2);
}

TEST(GifFormat, FirstImageSizeIsCheckedBeforeDecoding)
{
    // One transparent pixel, a global palette of two colours and a graphic
    // control extension; the image descriptor's size is at bytes 32 to 35.
    const Bytes pixel = { 'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0x80, 0, 0, 0xFF, 0xFF, 0xFF, 0, 0, 0,
                          '!', 0xF9, 4, 1, 0, 0, 0, 0, ',', 0, 0, 0, 0, 1, 0, 1, 0, 0, 2, 2, 'D', 1, 0, ';' };
    // The unchanged file has to decode, so the refusals below can be put down to the size alone.
    const juce::Image image = decode(pixel);
    ASSERT_TRUE(image.isValid());
    EXPECT_EQ(image.getWidth(), 1);
    EXPECT_EQ(image.getPixelAt(0, 0).getAlpha(), 0);

    // A zero side is refused as well as a huge one. The screen size at the start of the file stays
    // 1 x 1, so the image descriptor's size must be what is checked.
    for (const auto& [width, height] : { std::pair<int, int> { 0, 1 }, { 1, 0 }, { 65535, 65535 }, { 20000, 20000 } })
    {
        Bytes sized = pixel;
        // GIF stores sizes low byte first: 20000 becomes 0x20, 0x4E.
        sized[32] = static_cast<uint8_t>(width);
        sized[33] = static_cast<uint8_t>(width >> 8);
        sized[34] = static_cast<uint8_t>(height);
        sized[35] = static_cast<uint8_t>(height >> 8);
        EXPECT_TRUE(decode(sized).isNull()) << width << "x" << height;
    }
}

namespace
{
    // A GIF of one 2 x 1 image declaring the given size, with a global palette
    // of `colours` entries and the given LZW code size.
    Bytes gifFile(int width, int height, int colours, uint8_t codeSize)
    {
        // Finds the smallest palette of 2 << bits entries that holds the colours, since GIF allows
        // just powers of two: 2 colours give 0, 256 give 7.
        int bits = 0;
        while ((2 << bits) < colours)
            ++bits;
        // The screen size stays 2 x 1 whatever the caller asks for. The flag byte combines the
        // global palette bit with the palette size.
        Bytes gif = { 'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, static_cast<uint8_t>(0x80 | bits), 0, 0 };
        // Writes the full palette as a grey ramp, because the reader takes 2 << bits entries
        // whatever number the caller named.
        for (int i = 0; i < (2 << bits); ++i)
            gif.insert(gif.end(), { static_cast<uint8_t>(i), static_cast<uint8_t>(i), static_cast<uint8_t>(i) });
        // Width and height go into the image descriptor, low byte first. The compressed data
        // behind them is a fixed two-byte block, however large the declared size.
        gif.insert(gif.end(), { ',', 0, 0, 0, 0, static_cast<uint8_t>(width), static_cast<uint8_t>(width >> 8),
                                static_cast<uint8_t>(height), static_cast<uint8_t>(height >> 8), 0, codeSize,
                                2, 0x44, 0x01, 0, ';' });
        return gif;
    }
}

TEST(GifFormat, RefusesHugeSizesAndCodeSizesItsReaderCannotHandle)
{
    struct Case
    {
        const char* what;
        Bytes gif;
        bool decodes;
    };
    // The two good files come first, so the refusals cannot be blamed on the helper. GIF codes are
    // at most 12 bits wide and the first ones are one bit wider than the code size, so 12 is
    // already too much.
    const Case cases[] = {
        { "2 x 1, two colours", gifFile(2, 1, 2, 2), true },
        { "2 x 1, 256 colours", gifFile(2, 1, 256, 8), true },
        { "65535 x 65535 behind a 256-colour palette", gifFile(65535, 65535, 256, 8), false },
        { "code size 12", gifFile(2, 1, 2, 12), false },
        { "code size 112", gifFile(2, 1, 256, 112), false },
    };
    for (const Case& c : cases)
    {
        const juce::Image image = DefaultImageFormats::loadFrom(c.gif.data(), c.gif.size());
        EXPECT_EQ(image.isValid(), c.decodes) << c.what;
        // Size is compared just for the files that decode, as a null image has none.
        if (c.decodes)
        {
            EXPECT_EQ(image.getWidth(), 2) << c.what;
            EXPECT_EQ(image.getHeight(), 1) << c.what;
        }
    }
}
