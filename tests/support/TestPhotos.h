#pragma once

// Small photo files made directly with libjpeg, libpng, libtiff and libexif, so
// that the program's readers are checked against files they did not write.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <libexif/exif-data.h>
#include <png.h>
#include <tiffio.h>

namespace testing_support
{
    using Bytes = std::vector<uint8_t>;

    // Channel c (0 red, 1 green, 2 blue, 3 alpha) of the test pattern at x, y:
    // smooth gradients, so that JPEG keeps them within a few levels.
    inline uint8_t patternChannel(int x, int y, int c, int width, int height)
    {
        switch (c)
        {
            case 0: return static_cast<uint8_t>(x * 255 / (width > 1 ? width - 1 : 1));
            case 1: return static_cast<uint8_t>(y * 255 / (height > 1 ? height - 1 : 1));
            case 2: return 60;
            default: return static_cast<uint8_t>(255 - (x + y) * 200 / (width + height));
        }
    }

    struct JpegMarker
    {
        int code;
        Bytes payload;
    };

    struct JpegSpec
    {
        int width = 16;
        int height = 8;
        J_COLOR_SPACE colourSpace = JCS_RGB; // JCS_RGB, JCS_GRAYSCALE or JCS_CMYK
        bool jfif = true;
        int densityUnit = 1;
        int densityX = 72, densityY = 72;
        std::vector<JpegMarker> markers;
        bool progressive = false;
        // Channel c of the pixel at x, y; the test pattern when empty.
        std::function<uint8_t(int x, int y, int c)> pixel;
    };

    inline Bytes encodeJpeg(const JpegSpec& spec)
    {
        jpeg_compress_struct info {};
        jpeg_error_mgr error {};
        info.err = jpeg_std_error(&error);
        jpeg_create_compress(&info);
        unsigned char* buffer = nullptr;
        unsigned long size = 0;
        jpeg_mem_dest(&info, &buffer, &size);
        const int components = spec.colourSpace == JCS_GRAYSCALE ? 1 : spec.colourSpace == JCS_CMYK ? 4 : 3;
        info.image_width = static_cast<JDIMENSION>(spec.width);
        info.image_height = static_cast<JDIMENSION>(spec.height);
        info.input_components = components;
        info.in_color_space = spec.colourSpace;
        jpeg_set_defaults(&info);
        jpeg_set_quality(&info, 95, TRUE);
        info.write_JFIF_header = spec.jfif ? TRUE : FALSE;
        info.density_unit = static_cast<UINT8>(spec.densityUnit);
        info.X_density = static_cast<UINT16>(spec.densityX);
        info.Y_density = static_cast<UINT16>(spec.densityY);
        if (spec.progressive)
            jpeg_simple_progression(&info);
        jpeg_start_compress(&info, TRUE);
        for (const JpegMarker& marker : spec.markers)
            jpeg_write_marker(&info, marker.code, marker.payload.data(), static_cast<unsigned>(marker.payload.size()));
        std::vector<JSAMPLE> row(static_cast<size_t>(spec.width * components));
        for (int y = 0; y < spec.height; ++y)
        {
            for (int x = 0; x < spec.width; ++x)
                for (int c = 0; c < components; ++c)
                    row[static_cast<size_t>(x * components + c)] =
                        spec.pixel ? spec.pixel(x, y, c) : patternChannel(x, y, c, spec.width, spec.height);
            JSAMPROW rowPointer = row.data();
            jpeg_write_scanlines(&info, &rowPointer, 1);
        }
        jpeg_finish_compress(&info);
        jpeg_destroy_compress(&info);
        Bytes bytes(buffer, buffer + size);
        std::free(buffer);
        return bytes;
    }

    // An APP1 payload ("Exif\0\0" and the TIFF structure) with the given
    // orientation in the primary image's directory and, unless it is 0, the
    // resolution as XResolution and YResolution in the given unit (2 inches, 3
    // centimetres; the unit tag is left out for 0).
    inline Bytes exifPayload(int orientation, double resolution = 0, int unit = 0)
    {
        ExifData* data = exif_data_new();
        exif_data_set_byte_order(data, EXIF_BYTE_ORDER_MOTOROLA);
        const auto addEntry = [data](ExifTag tag)
        {
            ExifEntry* entry = exif_entry_new();
            exif_content_add_entry(data->ifd[EXIF_IFD_0], entry);
            exif_entry_initialize(entry, tag);
            exif_entry_unref(entry);
            return entry;
        };
        exif_set_short(addEntry(EXIF_TAG_ORIENTATION)->data, EXIF_BYTE_ORDER_MOTOROLA,
                       static_cast<ExifShort>(orientation));
        if (resolution > 0)
            for (ExifTag tag : { EXIF_TAG_X_RESOLUTION, EXIF_TAG_Y_RESOLUTION })
                exif_set_rational(addEntry(tag)->data, EXIF_BYTE_ORDER_MOTOROLA,
                                  { static_cast<ExifLong>(resolution * 100 + 0.5), 100 });
        if (unit != 0)
            exif_set_short(addEntry(EXIF_TAG_RESOLUTION_UNIT)->data, EXIF_BYTE_ORDER_MOTOROLA,
                           static_cast<ExifShort>(unit));
        unsigned char* bytes = nullptr;
        unsigned int size = 0;
        exif_data_save_data(data, &bytes, &size);
        Bytes payload(bytes, bytes + size);
        std::free(bytes);
        exif_data_unref(data);
        return payload;
    }

    // The orientation the Exif data of a JPEG file gives, or 0 when it has none.
    inline int exifOrientationOf(const Bytes& jpeg)
    {
        ExifData* data = exif_data_new_from_data(jpeg.data(), static_cast<unsigned>(jpeg.size()));
        if (data == nullptr)
            return 0;
        int orientation = 0;
        if (ExifEntry* entry = exif_content_get_entry(data->ifd[EXIF_IFD_0], EXIF_TAG_ORIENTATION))
            orientation = exif_get_short(entry->data, exif_data_get_byte_order(data));
        exif_data_unref(data);
        return orientation;
    }

    struct PngSpec
    {
        int width = 8;
        int height = 4;
        bool alpha = false;
        bool writePhys = true;
        uint32_t perUnitX = 2835, perUnitY = 2835;
        int unit = PNG_RESOLUTION_METER;
        bool interlaced = false;
        // The pixels: the test pattern unless given.
        std::function<uint8_t(int x, int y, int c)> channel;
    };

    // A PNG file written by libpng with its default filtering and compression.
    inline Bytes encodePng(const PngSpec& spec)
    {
        Bytes bytes;
        png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
        png_infop info = png_create_info_struct(png);
        png_set_write_fn(
            png, &bytes,
            [](png_structp p, png_bytep data, size_t length)
            {
                auto* out = static_cast<Bytes*>(png_get_io_ptr(p));
                out->insert(out->end(), data, data + length);
            },
            nullptr);
        const int channels = spec.alpha ? 4 : 3;
        png_set_IHDR(png, info, static_cast<png_uint_32>(spec.width), static_cast<png_uint_32>(spec.height), 8,
                     spec.alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB,
                     spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_BASE,
                     PNG_FILTER_TYPE_BASE);
        if (spec.writePhys)
            png_set_pHYs(png, info, spec.perUnitX, spec.perUnitY, spec.unit);
        png_write_info(png, info);
        const int passes = png_set_interlace_handling(png);
        std::vector<png_byte> row(static_cast<size_t>(spec.width * channels));
        for (int pass = 0; pass < passes; ++pass)
            for (int y = 0; y < spec.height; ++y)
            {
                for (int x = 0; x < spec.width; ++x)
                    for (int c = 0; c < channels; ++c)
                        row[static_cast<size_t>(x * channels + c)] =
                            spec.channel ? spec.channel(x, y, c) : patternChannel(x, y, c, spec.width, spec.height);
                png_write_row(png, row.data());
            }
        png_write_end(png, info);
        png_destroy_write_struct(&png, &info);
        return bytes;
    }

    // A TIFF file of the test pattern, 8 bits per sample, RGB or RGBA (with
    // unassociated alpha).
    inline bool writeTiff(const std::filesystem::path& path, int width, int height, bool alpha)
    {
        TIFF* tiff = TIFFOpen(path.c_str(), "w");
        if (tiff == nullptr)
            return false;
        const int channels = alpha ? 4 : 3;
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, channels);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, height);
        if (alpha)
        {
            const uint16_t extra = EXTRASAMPLE_UNASSALPHA;
            TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, &extra);
        }
        std::vector<uint8_t> row(static_cast<size_t>(width * channels));
        for (int y = 0; y < height; ++y)
        {
            for (int x = 0; x < width; ++x)
                for (int c = 0; c < channels; ++c)
                    row[static_cast<size_t>(x * channels + c)] = patternChannel(x, y, c, width, height);
            TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0);
        }
        TIFFClose(tiff);
        return true;
    }

    // A plain LZW encoder as GIF writers use it: the table grows to 4096
    // entries, then a clear code starts it again.
    inline Bytes encodeLzw(const std::vector<uint8_t>& indices, int minimumCodeSize)
    {
        const int clearCode = 1 << minimumCodeSize;
        Bytes packed;
        uint32_t bits = 0;
        int count = 0;
        int width = minimumCodeSize + 1;
        auto put = [&](int code)
        {
            bits |= static_cast<uint32_t>(code) << count;
            for (count += width; count >= 8; count -= 8, bits >>= 8)
                packed.push_back(static_cast<uint8_t>(bits));
        };

        std::map<std::pair<int, int>, int> table;
        int nextCode = clearCode + 2;
        put(clearCode);
        int prefix = indices.front();
        for (size_t i = 1; i < indices.size(); ++i)
        {
            const auto found = table.find({ prefix, indices[i] });
            if (found != table.end())
            {
                prefix = found->second;
                continue;
            }
            put(prefix);
            table[{ prefix, indices[i] }] = nextCode++;
            if (nextCode > (1 << width) && width < 12)
                ++width;
            if (nextCode == 4096)
            {
                put(clearCode);
                table.clear();
                nextCode = clearCode + 2;
                width = minimumCodeSize + 1;
            }
            prefix = indices[i];
        }
        put(prefix);
        put(clearCode + 1);
        if (count > 0)
            packed.push_back(static_cast<uint8_t>(bits));
        return packed;
    }

    struct GifSpec
    {
        int width;
        int height;
        int minimumCodeSize;
        bool interlaced;
        int transparent;
    };

    // A GIF89a file of one image whose colour indices are `indices` in the
    // file's row order, with a grey ramp palette of 2^minimumCodeSize entries.
    inline Bytes gifFile(const GifSpec& spec, const std::vector<uint8_t>& indices)
    {
        const int bits = std::max(spec.minimumCodeSize, 1) - 1;
        const auto lo = [](int v) { return static_cast<uint8_t>(v & 0xff); };
        const auto hi = [](int v) { return static_cast<uint8_t>(v >> 8); };
        Bytes gif = { 'G', 'I', 'F', '8', '9', 'a', lo(spec.width), hi(spec.width), lo(spec.height), hi(spec.height),
                      static_cast<uint8_t>(0x80 | bits), 0, 0 };
        for (int i = 0; i < (2 << bits); ++i)
            gif.insert(gif.end(), { lo(i * 7), lo(255 - i), lo(i * 3 + 1) });
        if (spec.transparent >= 0)
            gif.insert(gif.end(), { '!', 0xf9, 4, 1, 0, 0, static_cast<uint8_t>(spec.transparent), 0 });
        gif.insert(gif.end(), { ',', 0, 0, 0, 0, lo(spec.width), hi(spec.width), lo(spec.height), hi(spec.height),
                                static_cast<uint8_t>(spec.interlaced ? 0x40 : 0),
                                static_cast<uint8_t>(spec.minimumCodeSize) });
        const Bytes data = encodeLzw(indices, spec.minimumCodeSize);
        for (size_t at = 0; at < data.size(); at += 255)
        {
            const size_t size = std::min<size_t>(255, data.size() - at);
            gif.push_back(static_cast<uint8_t>(size));
            gif.insert(gif.end(), data.begin() + static_cast<long>(at), data.begin() + static_cast<long>(at + size));
        }
        gif.insert(gif.end(), { 0, ';' });
        return gif;
    }

    // A GIF of the test pattern's grey levels, of one image as `gifFile` writes it.
    inline Bytes encodeGif(int width, int height)
    {
        std::vector<uint8_t> indices;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                indices.push_back(patternChannel(x, y, 0, width, height));
        return gifFile({ width, height, 8, false, -1 }, indices);
    }

    // The PNG with one byte of its first image data chunk's checksum changed: the data is whole,
    // its check fails.
    inline Bytes withFailingImageDataChecksum(Bytes png)
    {
        for (size_t at = 12; at + 4 < png.size(); ++at)
            if (std::memcmp(&png[at], "IDAT", 4) == 0)
            {
                const size_t length = size_t(png[at - 4]) << 24 | size_t(png[at - 3]) << 16 |
                                      size_t(png[at - 2]) << 8 | png[at - 1];
                png[at + 4 + length] ^= 0x55;
                break;
            }
        return png;
    }

    // An uncompressed 8-bit grey TIFF of the test pattern with its directory before the pixels,
    // as scanners write it: a copy cut short keeps the directory and loses pixel rows.
    inline Bytes encodeGreyTiff(int width, int height)
    {
        Bytes bytes = { 'I', 'I', 42, 0, 8, 0, 0, 0 };
        const auto put = [&](uint32_t value, int size)
        {
            for (int i = 0; i < size; ++i)
                bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        };
        const uint32_t entries = 9, dataOffset = 8 + 2 + entries * 12 + 4;
        const uint32_t fields[][3] = { { 256, 4, uint32_t(width) }, { 257, 4, uint32_t(height) }, { 258, 3, 8 },
                                       { 259, 3, 1 },               { 262, 3, 1 },                 { 273, 4, dataOffset },
                                       { 277, 3, 1 },               { 278, 4, uint32_t(height) },
                                       { 279, 4, uint32_t(width * height) } };
        put(entries, 2);
        for (const auto& field : fields)
        {
            put(field[0], 2);
            put(field[1], 2);
            put(1, 4);
            put(field[2], 4);
        }
        put(0, 4);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                bytes.push_back(patternChannel(x, y, 0, width, height));
        return bytes;
    }

    inline void writeFile(const std::filesystem::path& path, const Bytes& bytes)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        if (!bytes.empty())
            std::fwrite(bytes.data(), 1, bytes.size(), file);
        std::fclose(file);
    }

    inline Bytes readFile(const std::filesystem::path& path)
    {
        Bytes bytes;
        FILE* file = std::fopen(path.c_str(), "rb");
        if (file == nullptr)
            return bytes;
        uint8_t buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;)
            bytes.insert(bytes.end(), buffer, buffer + n);
        std::fclose(file);
        return bytes;
    }

    // The APPn and COM segments of a JPEG file in order, up to the first frame
    // header, each as its code and payload.
    inline std::vector<JpegMarker> jpegSegments(const Bytes& jpeg)
    {
        std::vector<JpegMarker> segments;
        size_t at = 2;
        while (at + 4 <= jpeg.size() && jpeg[at] == 0xFF)
        {
            const int code = jpeg[at + 1];
            const size_t length = static_cast<size_t>(jpeg[at + 2] << 8 | jpeg[at + 3]);
            if ((code < 0xE0 || code > 0xEF) && code != 0xFE)
                break;
            if (length < 2 || at + 2 + length > jpeg.size())
                break;
            segments.push_back({ code, Bytes(jpeg.begin() + static_cast<long>(at + 4),
                                              jpeg.begin() + static_cast<long>(at + 2 + length)) });
            at += 2 + length;
        }
        return segments;
    }
}
