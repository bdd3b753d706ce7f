#include "SxPNGImageFormat.h"

#include "ImageCodecSupport.h"
#include "ImageLimits.h"
#include "PngImageData.h"

#include <csetjmp>
#include <vector>

#include <png.h>

// libpng reports a fatal error through our error function, which jumps back to
// the setjmp of the step that called into the library. Every function that
// calls setjmp keeps only trivially destructible objects alive across the
// library calls, so the jump skips no destructor; images, locks and buffers
// live in the callers.
namespace
{
    // Pixels per metre in one pixel per inch.
    constexpr float metresPerInchSingle = 39.3701f;
    constexpr double metresPerInch = 39.3701;

    void jumpOnError(png_structp png, png_const_charp)
    {
        png_longjmp(png, 1);
    }

    void ignoreWarning(png_structp, png_const_charp)
    {
    }

    // A warning tells of damage only for a failed checksum, whose data is used all the same.
    void noteDamageWarning(png_structp png, png_const_charp message)
    {
        if (juce::String(message).contains("CRC"))
            *static_cast<bool*>(png_get_error_ptr(png)) = true;
    }

    void readFromStream(png_structp png, png_bytep data, size_t length)
    {
        auto* stream = static_cast<juce::InputStream*>(png_get_io_ptr(png));
        if (stream->read(data, length) != static_cast<int>(length))
            png_error(png, "truncated");
    }

    class PngDecoder
    {
    public:
        explicit PngDecoder(juce::InputStream& input) : stream(&input) {}

        ~PngDecoder() { png_destroy_read_struct(&png, &info, nullptr); }

        PngDecoder(const PngDecoder&) = delete;
        PngDecoder& operator=(const PngDecoder&) = delete;

        // Reads the header and sets up the transforms that give 8-bit blue,
        // green, red bytes (the framework's RGB pixel layout), followed by alpha
        // when the file has an alpha channel or a transparent colour.
        bool readHeader()
        {
            png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &damaged, jumpOnError, noteDamageWarning);
            if (png == nullptr)
                return false;
            info = png_create_info_struct(png);
            if (info == nullptr)
                return false;
            if (setjmp(png_jmpbuf(png)) != 0)
                return false;

            // The size is checked here, against the program's limits, rather
            // than by libpng, so that a photo refused for its size is told apart.
            png_set_user_limits(png, PNG_UINT_31_MAX, PNG_UINT_31_MAX);
            // A chunk whose checksum fails is read as it is and the image counted damaged.
            png_set_crc_action(png, PNG_CRC_WARN_USE, PNG_CRC_WARN_DISCARD);
            png_set_read_fn(png, stream, readFromStream);
            png_read_info(png, info);

            int bitDepth = 0, colourType = 0;
            png_get_IHDR(png, info, &imageWidth, &imageHeight, &bitDepth, &colourType, nullptr, nullptr, nullptr);
            if (!ImageLimits::isAcceptableSize(imageWidth, imageHeight))
                return false;

            png_bytep transparentAlphas = nullptr;
            int transparentCount = 0;
            png_color_16p transparentColour = nullptr;
            png_get_tRNS(png, info, &transparentAlphas, &transparentCount, &transparentColour);
            alpha = (colourType & PNG_COLOR_MASK_ALPHA) != 0 || transparentCount != 0;

            if (bitDepth == 16)
                png_set_strip_16(png);
            if (colourType == PNG_COLOR_TYPE_PALETTE || bitDepth < 8 || transparentCount != 0)
                png_set_expand(png);
            if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA)
                png_set_gray_to_rgb(png);
            if (alpha)
                png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
            png_set_bgr(png);
            png_set_interlace_handling(png);
            png_read_update_info(png, info);
            return png_get_rowbytes(png, info) == static_cast<size_t>(imageWidth) * (alpha ? 4 : 3);
        }

        // The resolution in pixels per inch when the file gives it per metre.
        bool resolution(double& x, double& y) const
        {
            png_uint_32 perUnitX = 0, perUnitY = 0;
            int unit = PNG_RESOLUTION_UNKNOWN;
            if (png_get_pHYs(png, info, &perUnitX, &perUnitY, &unit) == 0 || unit != PNG_RESOLUTION_METER)
                return false;
            x = static_cast<float>(perUnitX) / metresPerInchSingle;
            y = static_cast<float>(perUnitY) / metresPerInchSingle;
            return true;
        }

        // Reads the pixels into the rows; the rows of data that ends early or
        // cannot be decompressed keep what they held, and the image counts damaged.
        void readImage(png_bytepp rows)
        {
            if (setjmp(png_jmpbuf(png)) != 0)
            {
                damaged = true;
                return;
            }
            png_read_image(png, rows);
        }

        // Reads the chunks after the pixels; a file that ends before them is
        // cut short, though its pixels are complete.
        void finish()
        {
            if (damaged)
                return;
            if (setjmp(png_jmpbuf(png)) != 0)
            {
                damaged = true;
                return;
            }
            png_read_end(png, nullptr);
        }

        bool isDamaged() const { return damaged; }

        png_uint_32 width() const { return imageWidth; }
        png_uint_32 height() const { return imageHeight; }
        bool hasAlpha() const { return alpha; }

    private:
        juce::InputStream* stream;
        png_structp png = nullptr;
        png_infop info = nullptr;
        png_uint_32 imageWidth = 0, imageHeight = 0;
        bool alpha = false;
        bool damaged = false;
    };

    void premultiplyRows(const juce::Image::BitmapData& pixels)
    {
        for (int y = 0; y < pixels.height; ++y)
        {
            auto* pixel = reinterpret_cast<juce::PixelARGB*>(pixels.getLinePointer(y));
            for (int x = 0; x < pixels.width; ++x)
                pixel[x].premultiply();
        }
    }

    struct WriteTarget
    {
        juce::OutputStream* stream;
        bool failed = false;
    };

    void writeToStream(png_structp png, png_bytep data, size_t length)
    {
        auto* target = static_cast<WriteTarget*>(png_get_io_ptr(png));
        if (!target->stream->write(data, length))
        {
            target->failed = true;
            png_error(png, "write failed");
        }
    }

    void flushStream(png_structp png)
    {
        static_cast<WriteTarget*>(png_get_io_ptr(png))->stream->flush();
    }

    // A resolution in pixels per inch as pixels per metre, truncated.
    png_uint_32 perMetre(const juce::NamedValueSet* properties, const char* name)
    {
        const double perInch =
            properties != nullptr ? static_cast<double>(properties->getWithDefault(name, 72.0)) : 72.0;
        const double value = static_cast<double>(static_cast<float>(perInch)) * metresPerInch;
        // The chunk holds at most 2^31 - 1; NaN and negative values become 0.
        return value > 0.0 ? static_cast<png_uint_32>(juce::jmin(value, 2147483647.0)) : 0;
    }

    // Writes the file's signature and the chunks before the image data with
    // libpng.
    class PngHeaderWriter
    {
    public:
        explicit PngHeaderWriter(juce::OutputStream& output) : target { &output } {}

        ~PngHeaderWriter() { png_destroy_write_struct(&png, &info); }

        PngHeaderWriter(const PngHeaderWriter&) = delete;
        PngHeaderWriter& operator=(const PngHeaderWriter&) = delete;

        bool write(int width, int height, bool alpha, png_uint_32 perMetreX, png_uint_32 perMetreY)
        {
            png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, jumpOnError, ignoreWarning);
            if (png == nullptr)
                return false;
            info = png_create_info_struct(png);
            if (info == nullptr)
                return false;
            if (setjmp(png_jmpbuf(png)) != 0)
                return false;

            png_set_write_fn(png, &target, writeToStream, flushStream);
            png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8,
                         alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                         PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
            png_color_8 significantBits {};
            significantBits.red = significantBits.green = significantBits.blue = 8;
            significantBits.alpha = 8;
            png_set_sBIT(png, info, &significantBits);
            png_set_pHYs(png, info, perMetreX, perMetreY, PNG_RESOLUTION_METER);
            png_write_info(png, info);
            return !target.failed;
        }

    private:
        WriteTarget target;
        png_structp png = nullptr;
        png_infop info = nullptr;
    };

    // Row y as the file stores it: red, green, blue and, with alpha, the
    // straight (not premultiplied) alpha.
    void storedRow(const juce::Image::BitmapData& pixels, bool alpha, int y, uint8_t* dest)
    {
        if (alpha)
        {
            const auto* src = reinterpret_cast<const juce::PixelARGB*>(pixels.getLinePointer(y));
            for (int x = 0; x < pixels.width; ++x, dest += 4)
            {
                juce::PixelARGB pixel = src[x];
                pixel.unpremultiply();
                dest[0] = pixel.getRed();
                dest[1] = pixel.getGreen();
                dest[2] = pixel.getBlue();
                dest[3] = pixel.getAlpha();
            }
        }
        else
        {
            const auto* src = reinterpret_cast<const juce::PixelRGB*>(pixels.getLinePointer(y));
            for (int x = 0; x < pixels.width; ++x, dest += 3)
            {
                dest[0] = src[x].getRed();
                dest[1] = src[x].getGreen();
                dest[2] = src[x].getBlue();
            }
        }
    }
} // namespace

juce::String SxPNGImageFormat::getFormatName()
{
    return "PNG";
}

bool SxPNGImageFormat::usesFileExtension(const juce::File& file)
{
    return file.hasFileExtension("png");
}

bool SxPNGImageFormat::canUnderstand(juce::InputStream& input)
{
    char header[4];
    return input.read(header, 4) == 4 && header[1] == 'P' && header[2] == 'N' && header[3] == 'G';
}

juce::Image SxPNGImageFormat::decodeImage(juce::InputStream& input)
{
    PngDecoder decoder(input);
    if (!decoder.readHeader())
        return {};

    const juce::Image::PixelFormat format = decoder.hasAlpha() ? juce::Image::ARGB : juce::Image::RGB;
    // Cleared, so that the rows a damaged file never reaches are filled in.
    juce::Image image = ImageCodecSupport::createImage(format, decoder.width(), decoder.height(), true);
    if (image.isNull())
        return {};
    {
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readWrite);
        std::vector<png_bytep> rows(static_cast<size_t>(pixels.height));
        for (int y = 0; y < pixels.height; ++y)
            rows[static_cast<size_t>(y)] = pixels.getLinePointer(y);
        decoder.readImage(rows.data());
        if (decoder.hasAlpha())
            premultiplyRows(pixels);
    }
    decoder.finish();

    juce::NamedValueSet& properties = *image.getProperties();
    properties.set("originalImageHadAlpha", decoder.hasAlpha());
    if (decoder.isDamaged())
        properties.set(ImageCodecSupport::damagedProperty, true);
    double resX = 0.0, resY = 0.0;
    if (decoder.resolution(resX, resY))
    {
        properties.set("resX", resX);
        properties.set("resY", resY);
    }
    return image;
}

bool SxPNGImageFormat::writeImageToStream(const juce::Image& image, juce::OutputStream& output)
{
    if (image.isNull())
        return false;

    const juce::Image source =
        image.getFormat() == juce::Image::SingleChannel ? image.convertedToFormat(juce::Image::ARGB) : image;
    const bool alpha = source.hasAlphaChannel();
    const juce::NamedValueSet* properties = image.getProperties();

    PngHeaderWriter header(output);
    if (!header.write(source.getWidth(), source.getHeight(), alpha, perMetre(properties, "resX"),
                      perMetre(properties, "resY")))
        return false;

    const PngImageData::ByteSink sink = [&output](const uint8_t* bytes, size_t size)
    { return output.write(bytes, size); };
    const juce::Image::BitmapData pixels(source, juce::Image::BitmapData::readOnly);
    const int channels = alpha ? 4 : 3;
    const PngImageData::Layout layout { pixels.height, static_cast<size_t>(pixels.width) * channels, channels };
    return PngImageData::write(
               layout, [&](int y, uint8_t* bytes) { storedRow(pixels, alpha, y, bytes); }, sink) &&
           PngImageData::writeChunk(sink, "IEND", nullptr, 0);
}
