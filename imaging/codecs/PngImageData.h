#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

// The image data of a PNG file: the pixel rows filtered and compressed into
// one zlib stream, written as IDAT chunks.
//
// Each row gets the filter that libpng's default chooses (the smallest sum of
// absolute filtered byte values, earlier filter types winning ties). The rows
// are compressed in bands on the render workers, each band primed with the
// 32 KiB of filtered data before it and ended on a byte boundary, so the
// bands join into one stream. Band boundaries depend only on the image size: the bytes
// are the same for any number of threads.
namespace PngImageData
{
    // Writes bytes to the file; false when the write failed.
    using ByteSink = std::function<bool(const uint8_t* bytes, size_t size)>;
    // Fills `bytes` with row y as the file stores it before filtering. Called
    // from several threads at once, for any row, possibly more than once.
    using RowSource = std::function<void(int y, uint8_t* bytes)>;

    struct Layout
    {
        int height = 0;
        // Bytes of one row before filtering, and bytes of one whole pixel.
        size_t rowBytes = 0;
        int bytesPerPixel = 0;
    };

    // Writes the IDAT chunks of an image of at least one row. False when a
    // write failed or memory ran out; the chunks may then be incomplete.
    bool write(const Layout& layout, const RowSource& rows, const ByteSink& sink);

    // Writes one chunk: length, four-letter type, data and CRC.
    bool writeChunk(const ByteSink& sink, const char* type, const uint8_t* data, size_t size);
} // namespace PngImageData
