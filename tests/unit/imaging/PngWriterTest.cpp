/*
 * Writes synthetic images with SxPNGImageFormat and checks the resulting bytes from several sides.
 * writePng encodes an image at a chosen thread count, chunksOf splits the file and checks its
 * framing, and imageData joins and inflates the IDAT chunks so that they can be compared with
 * those of encodePng. The pixels are also read back through libpng, DefaultImageFormats and JUCE's
 * own reader. The second test gives the writer a stream that runs out of room and expects false.
 * The worker count is state shared through RenderWorkers, so the tests change it through a scope
 * object.
 */
#include "DefaultImageFormats.h"
#include "RenderWorkers.h"
#include "SxPNGImageFormat.h"
#include "TestPhotos.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <string>

using namespace testing_support;

namespace
{
    // The destructor sets 0, not the count that was there before, so scopes do not nest: when an
    // inner one ends, the outer one's count is gone too.
    struct ThreadCountScope
    {
        explicit ThreadCountScope(int count) { RenderWorkers::setThreadCount(count); }
        ~ThreadCountScope() { RenderWorkers::setThreadCount(0); }
    };

    // Gradients under coarse noise, so that every filter type wins some rows;
    // with alpha, fully transparent pixels and alphas from 128 up.
    juce::Image noisyImage(int width, int height, bool alpha)
    {
        // The image is created uncleared, which is fine because the loops below set each pixel.
        juce::Image image(alpha ? juce::Image::ARGB : juce::Image::RGB, width, height, false,
                          juce::SoftwareImageType());
        // A fixed start value gives the same pixels on each run; the uint32_t arithmetic wraps
        // modulo 2^32.
        uint32_t seed = 99;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                seed = seed * 1664525u + 1013904223u;
                // The top five bits give 0 to 31 and the row picks the factor: rows 0 to 6 get no
                // noise, 7 to 13 up to 31, 14 to 20 up to 62, then the pattern repeats.
                const int noise = static_cast<int>(seed >> 27) * ((y / 7) % 3);
                // The floor of 128 keeps the loss from premultiplied storage small: at alpha 128
                // one stored level stands for about two straight colour levels, which is what the
                // tolerance of 2 in the test allows for.
                const int a = !alpha ? 255 : (seed >> 8) % 9 == 0 ? 0 : 128 + static_cast<int>((seed >> 12) % 128);
                // The casts wrap the sums into a byte, so the gradient restarts: x = 100 without
                // noise gives 300, stored as 44.
                image.setPixelAt(x, y,
                                 juce::Colour(static_cast<uint8_t>(x * 3 + noise), static_cast<uint8_t>(y + noise),
                                              static_cast<uint8_t>((x ^ y) + (seed >> 30)), static_cast<uint8_t>(a)));
            }
        return image;
    }

    Bytes writePng(const juce::Image& image, int threads)
    {
        // Must stay alive until the image is encoded; the count goes back to 0 when this function
        // returns.
        const ThreadCountScope scope(threads);
        SxPNGImageFormat format;
        juce::MemoryOutputStream out;
        EXPECT_TRUE(format.writeImageToStream(image, out));
        const auto* data = static_cast<const uint8_t*>(out.getData());
        return Bytes(data, data + out.getDataSize());
    }

    uint32_t bigEndian(const uint8_t* bytes)
    {
        // Each byte is widened before the shift, because a byte promotes to int and 0x89 << 24
        // would not fit a signed one.
        return static_cast<uint32_t>(bytes[0]) << 24 | static_cast<uint32_t>(bytes[1]) << 16 |
               static_cast<uint32_t>(bytes[2]) << 8 | bytes[3];
    }

    struct Chunk
    {
        std::string type;
        Bytes data;
    };

    // The chunks of a PNG file; a wrong signature, length or CRC fails the test.
    std::vector<Chunk> chunksOf(const Bytes& file)
    {
        static const uint8_t signature[] = { 0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A };
        std::vector<Chunk> chunks;
        if (file.size() < 8 || std::memcmp(file.data(), signature, 8) != 0)
        {
            ADD_FAILURE() << "no PNG signature";
            return chunks;
        }
        // at moves on at the end of the body by the data size plus 12 bytes for length, type and
        // CRC. IHDR with its 13 data bytes starts at 8, so the next chunk starts at 33.
        for (size_t at = 8; at < file.size();)
        {
            // The order of the two tests matters: the first makes sure that a length can be read
            // and that the unsigned subtraction in the second does not wrap.
            if (file.size() - at < 12 || file.size() - at - 12 < bigEndian(&file[at]))
            {
                ADD_FAILURE() << "chunk past the end at " << at;
                return chunks;
            }
            const size_t size = bigEndian(&file[at]);
            const uint8_t* typeAndData = &file[at + 4];
            // The CRC covers the type and the data but not the length, hence size + 4. A mismatch
            // is recorded and the walk goes on to the next chunk.
            EXPECT_EQ(bigEndian(typeAndData + 4 + size), crc32_z(0, typeAndData, size + 4)) << "CRC at " << at;
            chunks.push_back(
                { std::string(typeAndData, typeAndData + 4), Bytes(typeAndData + 4, typeAndData + 4 + size) });
            at += size + 12;
        }
        return chunks;
    }

    // Joins the type names with spaces and folds neighbours of the same type into one, so that the
    // number of IDAT chunks does not matter: IHDR, IDAT, IDAT, IEND gives "IHDR IDAT IEND".
    std::string chunkOrder(const std::vector<Chunk>& chunks)
    {
        std::string order;
        for (const Chunk& chunk : chunks)
            if (order.size() < 4 || order.compare(order.size() - 4, 4, chunk.type) != 0)
                order += (order.empty() ? "" : " ") + chunk.type;
        return order;
    }

    // The IDAT chunks joined and inflated; a stream that does not end exactly
    // there or fails its Adler-32 fails the test.
    Bytes imageData(const std::vector<Chunk>& chunks)
    {
        Bytes compressed, data;
        for (const Chunk& chunk : chunks)
            if (chunk.type == "IDAT")
                compressed.insert(compressed.end(), chunk.data.begin(), chunk.data.end());
        z_stream stream {};
        if (inflateInit(&stream) != Z_OK)
            return data;
        stream.next_in = compressed.data();
        stream.avail_in = static_cast<uInt>(compressed.size());
        int result = Z_OK;
        uint8_t buffer[65536];
        // Each pass offers an empty buffer. A truncated stream ends the loop as well: once inflate
        // can make no progress it returns Z_BUF_ERROR, which the check for Z_STREAM_END then
        // reports.
        while (result == Z_OK)
        {
            stream.next_out = buffer;
            stream.avail_out = sizeof(buffer);
            result = inflate(&stream, Z_NO_FLUSH);
            // What is left in avail_out was not written, so the difference is the output of this
            // pass; the last pass usually fills just part of the buffer.
            data.insert(data.end(), buffer, buffer + (sizeof(buffer) - stream.avail_out));
        }
        EXPECT_EQ(result, Z_STREAM_END);
        EXPECT_EQ(stream.avail_in, 0u) << "bytes after the end of the stream";
        inflateEnd(&stream);
        return data;
    }

    // Red, green, blue and alpha bytes of the pixels as read by libpng.
    Bytes readWithLibpng(const Bytes& file)
    {
        png_image image {};
        // libpng checks the version field, so it has to be set in the zeroed struct before the
        // first call.
        image.version = PNG_IMAGE_VERSION;
        if (png_image_begin_read_from_memory(&image, file.data(), file.size()) == 0)
            return {};
        // Asking for RGBA makes libpng add an alpha of 255 to RGB files, so the result has the
        // four-byte layout of storedPixels in both cases. A failed read returns no bytes, which
        // cannot equal the stored pixels.
        image.format = PNG_FORMAT_RGBA;
        Bytes pixels(PNG_IMAGE_SIZE(image));
        if (png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) == 0)
            return {};
        return pixels;
    }

    // What the file should store: the straight colours of the image.
    Bytes storedPixels(const juce::Image& image)
    {
        Bytes pixels;
        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
            {
                // The colours are read back from the image instead of being recomputed, so the
                // rounding that setPixelAt caused is already in them and the file can be compared
                // exactly.
                const juce::Colour colour = image.getPixelAt(x, y);
                pixels.insert(pixels.end(),
                              { colour.getRed(), colour.getGreen(), colour.getBlue(), colour.getAlpha() });
            }
        return pixels;
    }

    // The largest difference of a colour channel between two images of one
    // size, or -1 when the sizes or alphas differ.
    int largestDifference(const juce::Image& a, const juce::Image& b)
    {
        if (a.getWidth() != b.getWidth() || a.getHeight() != b.getHeight())
            return -1;
        int largest = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
            {
                const juce::Colour p = a.getPixelAt(x, y), q = b.getPixelAt(x, y);
                if (p.getAlpha() != q.getAlpha())
                    return -1;
                largest = std::max({ largest, std::abs(p.getRed() - q.getRed()), std::abs(p.getGreen() - q.getGreen()),
                                     std::abs(p.getBlue() - q.getBlue()) });
            }
        return largest;
    }

    // A stream that takes a number of bytes and then fails.
    class FailingStream : public juce::OutputStream
    {
    public:
        explicit FailingStream(size_t capacity) : capacity(capacity) {}
        void flush() override {}
        // Seeking is refused, so the file has to be written in one forward pass.
        bool setPosition(juce::int64) override { return false; }
        juce::int64 getPosition() override { return static_cast<juce::int64>(written); }
        bool write(const void*, size_t size) override
        {
            // written never exceeds capacity, so the subtraction cannot wrap. A refused write
            // leaves written as it was: with 90 of 100 bytes used, 20 more are refused but a
            // following 10 are still taken, so the writer has to remember the earlier failure.
            if (size > capacity - written)
                return false;
            written += size;
            return true;
        }

    private:
        const size_t capacity;
        size_t written = 0;
    };
} // namespace

TEST(PngWriter, BytesAreTheSameForAnyThreadCountAndEveryReaderGetsThePixels)
{
    struct Case
    {
        int width, height;
        bool alpha;
    };
    const Case cases[] = {
        { 1, 1, false },      { 1, 1, true }, { 7, 3, true }, { 333, 1700, true }, // odd width, several bands
        { 501, 1200, false },                                                      // odd row length, several bands
        { 20000, 30, false }, // rows longer than the deflate window
        { 3, 30000, true },   // one tall band
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << (c.alpha ? " with alpha" : ""));
        juce::Image image = noisyImage(c.width, c.height, c.alpha);
        // The two resolutions differ so that swapped axes would be noticed.
        image.getProperties()->set("resX", 300.0);
        image.getProperties()->set("resY", 150.0);

        const Bytes file = writePng(image, 1);
        // The file from one thread is the reference; output that depended on how the work is
        // shared out would differ here.
        EXPECT_EQ(writePng(image, 8), file);
        EXPECT_EQ(writePng(image, 3), file);

        const std::vector<Chunk> chunks = chunksOf(file);
        EXPECT_EQ(chunkOrder(chunks), "IHDR sBIT pHYs IDAT IEND");
        // Stops the test before chunks[0] is read from an empty list.
        ASSERT_FALSE(chunks.empty());
        // IHDR data starts with four bytes each of width and height, so the bit depth is at 8 and
        // the colour type at 9.
        const uint8_t colourType = chunks[0].data[9];
        EXPECT_EQ(colourType, c.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB);
        EXPECT_EQ(chunks[0].data[8], 8) << "bit depth";

        const Bytes stored = storedPixels(image);
        ASSERT_EQ(readWithLibpng(file), stored);

        // The same filters and the same filtered data as libpng's own writer.
        PngSpec spec;
        spec.width = c.width;
        spec.height = c.height;
        spec.alpha = c.alpha;
        spec.channel = [&](int x, int y, int channel)
        {
            // stored holds four bytes a pixel even without alpha: at width 333, channel 3 of pixel
            // (2, 1) is byte (333 + 2) * 4 + 3 = 1343.
            return stored[(static_cast<size_t>(y) * static_cast<size_t>(c.width) + static_cast<size_t>(x)) * 4 +
                          static_cast<size_t>(channel)];
        };
        // Compared after inflating, because two encoders may compress and split the same filtered
        // rows differently.
        EXPECT_EQ(imageData(chunks), imageData(chunksOf(encodePng(spec))));

        // Premultiplied storage rounds the colours of translucent pixels.
        const int tolerance = c.alpha ? 2 : 0;
        const juce::Image ownRead = DefaultImageFormats::loadFrom(file.data(), file.size());
        // Both bounds are needed: the -1 for differing sizes or alphas would pass the upper one
        // alone.
        EXPECT_GE(largestDifference(ownRead, image), 0);
        EXPECT_LE(largestDifference(ownRead, image), tolerance);
        // The default is the opposite of the expected value, so a missing property fails too.
        EXPECT_EQ(static_cast<bool>(ownRead.getProperties()->getWithDefault("originalImageHadAlpha", !c.alpha)),
                  c.alpha);
        // The file holds whole pixels per metre.
        EXPECT_NEAR(static_cast<double>(ownRead.getProperties()->getWithDefault("resX", 0.0)), 300.0, 0.02);
        // One pixel per metre is 0.0254 per inch. 150 per inch is 5905.51 per metre, and the whole
        // numbers on either side read back as 149.987 and 150.012, both within 0.02.
        EXPECT_NEAR(static_cast<double>(ownRead.getProperties()->getWithDefault("resY", 0.0)), 150.0, 0.02);

        // With false the stream refers to the bytes of file without copying them, so file has to
        // outlive it.
        juce::MemoryInputStream input(file.data(), file.size(), false);
        const juce::Image frameworkRead = juce::PNGImageFormat().decodeImage(input);
        EXPECT_GE(largestDifference(frameworkRead, image), 0);
        EXPECT_LE(largestDifference(frameworkRead, image), tolerance);
    }
}

TEST(PngWriter, FailedWriteIsReported)
{
    const juce::Image image = noisyImage(800, 1000, true);
    const size_t fileSize = writePng(image, 1).size();
    // Created after the call of writePng, whose own scope sets the count back to 0 on return.
    const ThreadCountScope scope(8);
    // The signature and IHDR end at byte 33, so 40 fails just after them, while fileSize - 1 lacks
    // just the last byte of the file.
    for (const size_t capacity : { size_t(0), size_t(40), size_t(100), fileSize / 2, fileSize - 1 })
    {
        FailingStream stream(capacity);
        EXPECT_FALSE(SxPNGImageFormat().writeImageToStream(image, stream)) << capacity;
    }
    // Room for exactly the single-threaded size shows that the failures above come from the
    // capacity and that eight workers write no more bytes.
    FailingStream roomEnough(fileSize);
    EXPECT_TRUE(SxPNGImageFormat().writeImageToStream(image, roomEnough));
}
