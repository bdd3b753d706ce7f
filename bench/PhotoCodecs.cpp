// Decoding and encoding a 24-megapixel JPEG through the program's JPEG format,
// next to libjpeg-turbo alone doing the same work with the same settings on a
// plain buffer; then encoding PNG through the program's format on 1 and 8
// threads next to libpng alone with its default settings, with the file sizes.
// Usage: bench_PhotoCodecs [picture.png] (the PNG figures on that picture
// instead of the made photo).

#include "BenchSupport.h"
#include "DefaultImageFormats.h"
#include "ImageFileLoading.h"
#include "RenderWorkers.h"
#include "SxJPEGImageFormat.h"
#include "SxPNGImageFormat.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <png.h>

namespace
{
    constexpr int width = 6000;
    constexpr int height = 4000;

    // Gradients with fine noise, so that the encoder has a photo's amount of
    // detail to work on.
    juce::Image makePhoto()
    {
        juce::Image photo(juce::Image::RGB, width, height, false, juce::SoftwareImageType());
        const juce::Image::BitmapData pixels(photo, juce::Image::BitmapData::writeOnly);
        uint32_t seed = 12345;
        for (int y = 0; y < height; ++y)
        {
            juce::uint8* row = pixels.getLinePointer(y);
            for (int x = 0; x < width; ++x, row += 3)
            {
                seed = seed * 1664525u + 1013904223u;
                const int noise = static_cast<int>(seed >> 28);
                row[0] = static_cast<juce::uint8>((x * 255 / width + noise) & 0xFF);
                row[1] = static_cast<juce::uint8>((y * 255 / height + noise) & 0xFF);
                row[2] = static_cast<juce::uint8>(((x + y) / 40 * 17 + noise) & 0xFF);
            }
        }
        return photo;
    }

    // libjpeg-turbo alone: the same settings as the program's writer, rows
    // taken from the image.
    std::vector<unsigned char> encodeWithLibrary(const juce::Image& photo)
    {
        jpeg_compress_struct info {};
        jpeg_error_mgr error {};
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &buffer, &size);
        info.image_width = width;
        info.image_height = height;
        info.input_components = 3;
        info.in_color_space = JCS_EXT_BGR;
        jpeg_set_defaults(&info);
        info.dct_method = JDCT_FLOAT;
        info.optimize_coding = TRUE;
        jpeg_set_quality(&info, 85, TRUE);
        jpeg_start_compress(&info, TRUE);
        const juce::Image::BitmapData pixels(photo, juce::Image::BitmapData::readOnly);
        while (info.next_scanline < info.image_height)
        {
            JSAMPROW row = pixels.getLinePointer(static_cast<int>(info.next_scanline));
            jpeg_write_scanlines(&info, &row, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        std::vector<unsigned char> bytes(buffer, buffer + size);
        std::free(buffer);
        return bytes;
    }

    // libjpeg-turbo alone: decodes into a plain buffer.
    size_t decodeWithLibrary(const juce::MemoryBlock& file)
    {
        jpeg_decompress_struct info {};
        jpeg_error_mgr error {};
        info.err = jpeg_std_error(&error);
        jpeg_create_decompress(&info);
        jpeg_mem_src(&info, static_cast<const unsigned char*>(file.getData()), file.getSize());
        jpeg_read_header(&info, TRUE);
        info.out_color_space = JCS_EXT_BGR;
        jpeg_start_decompress(&info);
        const size_t stride = static_cast<size_t>(info.output_width) * 3;
        std::vector<unsigned char> pixels(stride * info.output_height);
        while (info.output_scanline < info.output_height)
        {
            JSAMPROW row = pixels.data() + stride * info.output_scanline;
            jpeg_read_scanlines(&info, &row, 1);
        }
        jpeg_finish_decompress(&info);
        jpeg_destroy_decompress(&info);
        return pixels.size();
    }

    // The rows of a picture as a PNG stores them: red, green, blue and, with
    // alpha, straight alpha.
    std::vector<png_byte> storedRows(const juce::Image& picture)
    {
        const bool alpha = picture.hasAlphaChannel();
        std::vector<png_byte> rows;
        rows.reserve(static_cast<size_t>(picture.getWidth()) * picture.getHeight() * (alpha ? 4 : 3));
        const juce::Image::BitmapData pixels(picture, juce::Image::BitmapData::readOnly);
        for (int y = 0; y < pixels.height; ++y)
            for (int x = 0; x < pixels.width; ++x)
            {
                const juce::Colour colour = pixels.getPixelColour(x, y);
                rows.insert(rows.end(), { colour.getRed(), colour.getGreen(), colour.getBlue() });
                if (alpha)
                    rows.push_back(colour.getAlpha());
            }
        return rows;
    }

    // libpng alone with its default filtering and compression.
    std::vector<png_byte> encodePngWithLibrary(const std::vector<png_byte>& rows, int pictureWidth, int pictureHeight,
                                               bool alpha)
    {
        std::vector<png_byte> bytes;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(
            png, &bytes,
            [](png_structp p, png_bytep data, size_t length)
            {
                auto* out = static_cast<std::vector<png_byte>*>(png_get_io_ptr(p));
                out->insert(out->end(), data, data + length);
            },
            nullptr);
        png_set_IHDR(png, info, static_cast<png_uint_32>(pictureWidth), static_cast<png_uint_32>(pictureHeight), 8,
                     alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_BASE, PNG_FILTER_TYPE_BASE);
        png_write_info(png, info);
        const size_t stride = static_cast<size_t>(pictureWidth) * (alpha ? 4 : 3);
        for (int y = 0; y < pictureHeight; ++y)
            png_write_row(png, rows.data() + stride * static_cast<size_t>(y));
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return bytes;
    }

    void measurePng(const juce::Image& picture)
    {
        const std::vector<png_byte> rows = storedRows(picture);
        const bool alpha = picture.hasAlphaChannel();
        const std::string name =
            std::to_string(picture.getWidth()) + "x" + std::to_string(picture.getHeight()) + (alpha ? " RGBA" : " RGB");
        std::vector<png_byte> library;
        bench::measure("encode " + name + " PNG, libpng default", 2,
                       [&] { library = encodePngWithLibrary(rows, picture.getWidth(), picture.getHeight(), alpha); });

        SxPNGImageFormat format;
        juce::MemoryBlock file;
        for (const int threads : { 1, 8 })
        {
            RenderWorkers::setThreadCount(threads);
            bench::measure("encode " + name + " PNG, program's format, " + std::to_string(threads) + " threads", 3,
                           [&]
                           {
                               juce::MemoryOutputStream out(file, false);
                               format.writeImageToStream(picture, out);
                           });
        }
        RenderWorkers::setThreadCount(0);
        std::printf("PNG size: libpng default %.2f MB, program's format %.2f MB (%+.2f %%)\n",
                    static_cast<double>(library.size()) / 1e6, static_cast<double>(file.getSize()) / 1e6,
                    (static_cast<double>(file.getSize()) / static_cast<double>(library.size()) - 1.0) * 100.0);
    }
} // namespace

int main(int argc, char** argv)
{
    if (argc > 1)
    {
        const juce::Image picture = DefaultImageFormats::loadFrom(juce::File(argv[1]));
        if (picture.isNull())
            return 1;
        measurePng(picture);
        return 0;
    }

    const juce::Image photo = makePhoto();
    SxJPEGImageFormat format;

    juce::MemoryBlock file;
    bench::measure("encode 24 MP JPEG, libjpeg-turbo alone", 5, [&] { encodeWithLibrary(photo); });
    bench::measure("encode 24 MP JPEG, program's format", 5,
                   [&]
                   {
                       juce::MemoryOutputStream out(file, false);
                       format.writeImageToStream(photo, out);
                   });
    std::printf("file size %.1f MB\n", static_cast<double>(file.getSize()) / 1e6);

    bench::measure("decode 24 MP JPEG, libjpeg-turbo alone", 5, [&] { decodeWithLibrary(file); });
    bench::measure("decode 24 MP JPEG, program's decoder list", 5,
                   [&]
                   {
                       const juce::Image image = DefaultImageFormats::loadFrom(file.getData(), file.getSize());
                       if (image.getWidth() != width)
                           std::abort();
                   });

    // The photo road: the file decoded and converted to the program's buffer
    // (one pass over the pixels beyond the library's own work).
    const juce::File photoFile = juce::File::createTempFile(".jpg");
    photoFile.replaceWithData(file.getData(), file.getSize());
    bench::measure("load 24 MP JPEG file, loadImageFile", 5,
                   [&]
                   {
                       SxImageRgbaBytes* image = loadImageFile(photoFile);
                       if (image == nullptr || image->width != width)
                           std::abort();
                       image->release();
                   });
    photoFile.deleteFile();

    measurePng(photo);
    measurePng(photo.convertedToFormat(juce::Image::ARGB));
    return 0;
}
