#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include <csetjmp>
#include <jpeglib.h>
#include <tiffio.h>

// Fuzz inputs declaring more pixels than this are left out: reading a huge
// image is slow but not interesting, and the readers' size checks are covered
// by the unit tests.
constexpr uint64_t maxFuzzedPixels = 4096 * 4096;

// Whether the TIFF file at the path declares at most maxFuzzedPixels (or
// cannot be opened by libtiff at all).
inline bool isSmallTiff(const std::string& path)
{
    TIFFSetErrorHandler(nullptr);
    TIFFSetWarningHandler(nullptr);
    TIFF* tiff = TIFFOpen(path.c_str(), "r");
    if (tiff == nullptr)
        return true;
    uint32_t width = 0, height = 0;
    TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
    TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
    TIFFClose(tiff);
    return static_cast<uint64_t>(width) * height <= maxFuzzedPixels;
}

namespace fuzzed_image_size
{
    struct JpegError
    {
        jpeg_error_mgr manager;
        std::jmp_buf jump;
    };

    inline void jump(j_common_ptr info)
    {
        std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
    }
    inline void quiet(j_common_ptr, int)
    {
    }

    // The frame size libjpeg reads from the header; 0 when it reads none.
    inline uint64_t jpegPixels(const uint8_t* data, size_t size)
    {
        jpeg_decompress_struct info {};
        JpegError error {};
        info.err = jpeg_std_error(&error.manager);
        error.manager.error_exit = jump;
        error.manager.emit_message = quiet;
        uint64_t pixels = 0;
        if (setjmp(error.jump) == 0)
        {
            jpeg_create_decompress(&info);
            jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
            if (jpeg_read_header(&info, TRUE) == JPEG_HEADER_OK)
                pixels = static_cast<uint64_t>(info.image_width) * info.image_height;
        }
        jpeg_destroy_decompress(&info);
        return pixels;
    }

    inline uint32_t bigEndian32(const uint8_t* p)
    {
        return uint32_t(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    }
    inline uint32_t littleEndian32(const uint8_t* p)
    {
        return uint32_t(p[3]) << 24 | p[2] << 16 | p[1] << 8 | p[0];
    }
    inline uint32_t littleEndian16(const uint8_t* p)
    {
        return uint32_t(p[1]) << 8 | p[0];
    }
} // namespace fuzzed_image_size

// Whether image data for the decoder list declares at most maxFuzzedPixels:
// the JPEG frame, the PNG header, the raw format's header, and every place a
// GIF image descriptor could start.
inline bool isSmallImage(const uint8_t* data, size_t size)
{
    using namespace fuzzed_image_size;
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8)
        return jpegPixels(data, size) <= maxFuzzedPixels;
    if (size >= 24 && data[0] == 0x89 && data[1] == 'P')
        return static_cast<uint64_t>(bigEndian32(data + 16)) * bigEndian32(data + 20) <= maxFuzzedPixels;
    if (size >= 11 && data[0] == 'V' && data[1] == 'X' && data[2] == 'A')
        return static_cast<uint64_t>(littleEndian32(data + 3)) * littleEndian32(data + 7) <= maxFuzzedPixels;
    if (size >= 6 && data[0] == 'G' && data[1] == 'I' && data[2] == 'F')
        for (size_t at = 6; at + 9 <= size; ++at)
            if (data[at] == ',' &&
                static_cast<uint64_t>(littleEndian16(data + at + 5)) * littleEndian16(data + at + 7) > maxFuzzedPixels)
                return false;
    return true;
}
