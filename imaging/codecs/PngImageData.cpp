#include "PngImageData.h"

#include "RenderWorkers.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <mutex>
#include <new>
#include <optional>
#include <utility>
#include <vector>

#include <zlib.h>

namespace
{
    // The deflate window: how far back a band may refer into the data before it.
    constexpr size_t windowSize = 32768;
    // Filtered bytes per band: enough bands to keep every worker busy, few
    // enough that the block ends between them cost next to nothing.
    constexpr size_t bandSize = 512 * 1024;

    // Deflate settings: on photos, level 3 gives files within a few percent
    // of libpng's default (level 6, filtered strategy) in a third of the time.
    constexpr int compressionLevel = 3;
    constexpr int memoryLevel = 8;
    // The zlib header for a 32 KiB window at compressionLevel.
    constexpr uint8_t zlibHeader[] = { 0x78, 0x5E };

    void putBigEndian(uint8_t* bytes, uint32_t value)
    {
        bytes[0] = static_cast<uint8_t>(value >> 24);
        bytes[1] = static_cast<uint8_t>(value >> 16);
        bytes[2] = static_cast<uint8_t>(value >> 8);
        bytes[3] = static_cast<uint8_t>(value);
    }

    enum FilterType : uint8_t
    {
        none,
        sub,
        up,
        average,
        paeth
    };

    int paethPredictor(int left, int above, int upperLeft)
    {
        const int estimate = left + above - upperLeft;
        const int toLeft = std::abs(estimate - left), toAbove = std::abs(estimate - above),
                  toUpperLeft = std::abs(estimate - upperLeft);
        if (toLeft <= toAbove && toLeft <= toUpperLeft)
            return left;
        return toAbove <= toUpperLeft ? above : upperLeft;
    }

    // The filter type and the filtered bytes of one row at a time, with the
    // filter that gives the smallest sum of filtered bytes read as signed.
    class RowFilter
    {
    public:
        RowFilter(size_t rowBytes, size_t bytesPerPixel)
            : rowBytes(rowBytes), bytesPerPixel(bytesPerPixel), best(rowBytes + 1), candidate(rowBytes + 1)
        {
        }

        // Writes rowBytes + 1 bytes to out; `above` is the previous row, zeros for the first.
        void filter(const uint8_t* row, const uint8_t* above, uint8_t* out)
        {
            best[0] = none;
            std::memcpy(best.data() + 1, row, rowBytes);
            size_t bestSum = sumOf(best);
            const auto consider = [&](FilterType type, auto predict)
            {
                candidate[0] = type;
                apply(row, above, predict);
                const size_t sum = sumOf(candidate);
                if (sum < bestSum)
                {
                    bestSum = sum;
                    std::swap(best, candidate);
                }
            };
            consider(sub, [](int left, int, int) { return left; });
            consider(up, [](int, int upper, int) { return upper; });
            consider(average, [](int left, int upper, int) { return (left + upper) / 2; });
            consider(paeth, paethPredictor);
            std::memcpy(out, best.data(), rowBytes + 1);
        }

    private:
        // candidate = row minus the prediction from the pixel to the left, the
        // one above and the one above left (zero outside the row).
        template <typename Predict> void apply(const uint8_t* row, const uint8_t* above, Predict predict)
        {
            uint8_t* out = candidate.data() + 1;
            const size_t edge = std::min(bytesPerPixel, rowBytes);
            for (size_t i = 0; i < edge; ++i)
                out[i] = static_cast<uint8_t>(row[i] - predict(0, above[i], 0));
            for (size_t i = edge; i < rowBytes; ++i)
                out[i] =
                    static_cast<uint8_t>(row[i] - predict(row[i - bytesPerPixel], above[i], above[i - bytesPerPixel]));
        }

        size_t sumOf(const std::vector<uint8_t>& filtered) const
        {
            size_t sum = 0;
            for (size_t i = 1; i <= rowBytes; ++i)
                sum += filtered[i] < 128 ? filtered[i] : 256u - filtered[i];
            return sum;
        }

        const size_t rowBytes, bytesPerPixel;
        std::vector<uint8_t> best, candidate;
    };

    // A raw deflate stream for one band.
    class BandDeflater
    {
    public:
        BandDeflater()
        {
            open = deflateInit2(&stream, compressionLevel, Z_DEFLATED, -MAX_WBITS, memoryLevel, Z_DEFAULT_STRATEGY) ==
                   Z_OK;
        }

        ~BandDeflater()
        {
            if (open)
                deflateEnd(&stream);
        }

        BandDeflater(const BandDeflater&) = delete;
        BandDeflater& operator=(const BandDeflater&) = delete;

        // Appends data deflated after the given dictionary to out, ending the
        // stream when `last`, else on a byte boundary with the block open for more.
        bool compress(const uint8_t* dictionary, size_t dictionarySize, const uint8_t* data, size_t size, bool last,
                      std::vector<uint8_t>& out)
        {
            if (!open)
                return false;
            if (dictionarySize > 0 &&
                deflateSetDictionary(&stream, dictionary, static_cast<uInt>(dictionarySize)) != Z_OK)
                return false;
            stream.next_in = const_cast<Bytef*>(data);
            stream.avail_in = static_cast<uInt>(size);
            size_t produced = out.size();
            out.resize(produced + deflateBound(&stream, static_cast<uLong>(size)) + 16);
            for (;;)
            {
                stream.next_out = out.data() + produced;
                stream.avail_out = static_cast<uInt>(out.size() - produced);
                const int result = deflate(&stream, last ? Z_FINISH : Z_SYNC_FLUSH);
                produced = out.size() - stream.avail_out;
                if (result == Z_STREAM_ERROR)
                    return false;
                if (last ? result == Z_STREAM_END : stream.avail_out > 0)
                    break;
                out.resize(out.size() * 2);
            }
            out.resize(produced);
            return true;
        }

    private:
        z_stream stream {};
        bool open = false;
    };

    // How the rows fall into bands: a whole number of rows per band.
    struct Bands
    {
        explicit Bands(const PngImageData::Layout& layout)
            : height(layout.height), stride(layout.rowBytes + 1),
              rowsPerBand(static_cast<int>(std::max<size_t>(1, (bandSize + stride - 1) / stride))),
              count((layout.height + rowsPerBand - 1) / rowsPerBand),
              windowRows(static_cast<int>((windowSize + stride - 1) / stride))
        {
        }

        const int height;
        // Bytes of a filtered row, its filter type included.
        const size_t stride;
        const int rowsPerBand, count;
        // Rows that hold the window before a band.
        const int windowRows;
    };

    struct CompressedBand
    {
        std::vector<uint8_t> bytes;
        // Of the band's filtered data alone.
        uLong adler = 0;
        size_t length = 0;
    };

    // Filters the band's rows, with the rows of the window before it, and
    // deflates them. The first band carries the zlib header.
    bool compressBand(const PngImageData::Layout& layout, const Bands& bands, int band,
                      const PngImageData::RowSource& rows, CompressedBand& result)
    {
        const int first = band * bands.rowsPerBand;
        const int end = std::min(bands.height, first + bands.rowsPerBand);
        const int start = std::max(0, first - bands.windowRows);

        std::vector<uint8_t> filtered(static_cast<size_t>(end - start) * bands.stride);
        std::vector<uint8_t> above(layout.rowBytes, 0), row(layout.rowBytes);
        if (start > 0)
            rows(start - 1, above.data());
        RowFilter filter(layout.rowBytes, static_cast<size_t>(layout.bytesPerPixel));
        for (int y = start; y < end; ++y)
        {
            rows(y, row.data());
            filter.filter(row.data(), above.data(), filtered.data() + static_cast<size_t>(y - start) * bands.stride);
            std::swap(row, above);
        }

        const size_t before = static_cast<size_t>(first - start) * bands.stride;
        const size_t dictionarySize = std::min(before, windowSize);
        const uint8_t* data = filtered.data() + before;
        result.length = filtered.size() - before;
        result.adler = adler32_z(adler32_z(0, nullptr, 0), data, result.length);
        if (band == 0)
            result.bytes.assign(std::begin(zlibHeader), std::end(zlibHeader));
        BandDeflater deflater;
        return deflater.compress(data - dictionarySize, dictionarySize, data, result.length, end == bands.height,
                                 result.bytes);
    }

    // Writes the bands as IDAT chunks in image order as they become ready,
    // the last one ending with the Adler-32 of all the filtered data.
    class BandWriter
    {
    public:
        BandWriter(int count, const PngImageData::ByteSink& sink) : waiting(static_cast<size_t>(count)), sink(sink) {}

        void deliver(int band, CompressedBand&& compressed)
        {
            const std::lock_guard<std::mutex> lock(mutex);
            waiting[static_cast<size_t>(band)] = std::move(compressed);
            while (!hasFailed && next < waiting.size() && waiting[next].has_value())
            {
                CompressedBand& ready = *waiting[next];
                adler =
                    next == 0 ? ready.adler : adler32_combine(adler, ready.adler, static_cast<z_off_t>(ready.length));
                if (next + 1 == waiting.size())
                {
                    uint8_t trailer[4];
                    putBigEndian(trailer, static_cast<uint32_t>(adler));
                    ready.bytes.insert(ready.bytes.end(), std::begin(trailer), std::end(trailer));
                }
                if (!PngImageData::writeChunk(sink, "IDAT", ready.bytes.data(), ready.bytes.size()))
                    hasFailed = true;
                waiting[next].reset();
                ++next;
            }
        }

        void fail() { hasFailed = true; }
        bool failed() const { return hasFailed; }
        bool complete() const { return !hasFailed && next == waiting.size(); }

    private:
        std::vector<std::optional<CompressedBand>> waiting;
        const PngImageData::ByteSink& sink;
        std::mutex mutex;
        size_t next = 0;
        uLong adler = 0;
        std::atomic<bool> hasFailed { false };
    };
} // namespace

bool PngImageData::write(const Layout& layout, const RowSource& rows, const ByteSink& sink)
{
    if (layout.height <= 0 || layout.rowBytes == 0 || layout.bytesPerPixel <= 0)
        return false;
    const Bands bands(layout);
    BandWriter writer(bands.count, sink);
    RenderWorkers::forEach(bands.count,
                           [&](int band)
                           {
                               if (writer.failed())
                                   return;
                               try
                               {
                                   CompressedBand compressed;
                                   if (compressBand(layout, bands, band, rows, compressed))
                                       writer.deliver(band, std::move(compressed));
                                   else
                                       writer.fail();
                               }
                               catch (const std::bad_alloc&)
                               {
                                   writer.fail();
                               }
                           });
    return writer.complete();
}

bool PngImageData::writeChunk(const ByteSink& sink, const char* type, const uint8_t* data, size_t size)
{
    // A chunk holds at most 2^31 - 1 bytes.
    if (size > 0x7FFFFFFF)
        return false;
    uint8_t header[8];
    putBigEndian(header, static_cast<uint32_t>(size));
    std::memcpy(header + 4, type, 4);
    uLong crc = crc32_z(crc32_z(0, nullptr, 0), header + 4, 4);
    if (size > 0)
        crc = crc32_z(crc, data, size);
    uint8_t trailer[4];
    putBigEndian(trailer, static_cast<uint32_t>(crc));
    return sink(header, sizeof(header)) && (size == 0 || sink(data, size)) && sink(trailer, sizeof(trailer));
}
