// Decoding and encoding a 24-megapixel JPEG through the program's JPEG format,
// next to libjpeg-turbo alone doing the same work with the same settings on a
// plain buffer.

#include "BenchSupport.h"
#include "DefaultImageFormats.h"
#include "ImageFileLoading.h"
#include "SxJPEGImageFormat.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

#include <jpeglib.h>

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
}

int main()
{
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
    return 0;
}
