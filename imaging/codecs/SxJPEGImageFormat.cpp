#include "SxJPEGImageFormat.h"

#include "ImageCodecSupport.h"
#include "JpegCoefficientPlanes.h"
#include "JpegEntropyBands.h"
#include "PixelMemory.h"
#include "RenderPhases.h"
#include "RenderWorkers.h"
#include "SxImageMarkers.h"
#include "SxImageRgbaBytes.h"

#include <atomic>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

#include <jerror.h>
#include <jpeglib.h>

// libjpeg reports a fatal error by calling error_exit, which must not return.
// Ours jumps back to the setjmp of the step that called into the library. Every
// function that calls setjmp keeps only trivially destructible objects alive
// across the library calls, so the jump skips no destructor; images, locks and
// buffers live in the callers.
namespace
{
    // Where a decoded or encoded pixel keeps its bytes: the colour space that
    // libjpeg-turbo reads or writes in that layout, the bytes per pixel and the
    // offset of each channel (alpha -1 when there is none).
    struct PixelLayout
    {
        J_COLOR_SPACE colourSpace;
        int bytes;
        int alpha, red, green, blue;
    };

    // The framework's RGB pixels: blue, green, red.
    constexpr PixelLayout frameworkRgb { JCS_EXT_BGR, 3, -1, 2, 1, 0 };
    // The program's own pixels: alpha, red, green, blue (the library writes
    // alpha 255 and ignores it when reading).
    constexpr PixelLayout programArgb { JCS_EXT_ARGB, SxImageRgbaBytes::bytesPerPixel, 0, 1, 2, 3 };

    struct JpegError
    {
        jpeg_error_mgr manager; // first, so that the library's pointer is ours too
        std::jmp_buf jump;
        // The library met entropy-coded data it could not decode and filled in.
        bool corruptData = false;
    };

    void jumpOnError(j_common_ptr info)
    {
        std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1);
    }

    // Messages are not shown; warnings about broken pixel data are noted.
    void noteMessage(j_common_ptr info, int level)
    {
        const int code = info->err->msg_code;
        if (level < 0 && (code == JWRN_HIT_MARKER || code == JWRN_HUFF_BAD_CODE || code == JWRN_MUST_RESYNC))
            reinterpret_cast<JpegError*>(info->err)->corruptData = true;
    }

    void outputNothing(j_common_ptr) {}

    void installErrorHandler(JpegError& error)
    {
        jpeg_std_error(&error.manager);
        error.manager.error_exit = jumpOnError;
        error.manager.emit_message = noteMessage;
        error.manager.output_message = outputNothing;
    }

    // The library's working memory (progressive coefficient buffers and the like)
    // is capped so that a small hostile file cannot claim gigabytes.
    constexpr long maxWorkingMemory = 512L * 1024 * 1024;

    // Real photos have a few dozen scans at most; a stream of thousands of empty
    // scans only burns time.
    constexpr int maxScans = 1000;

    void limitScans(j_common_ptr info)
    {
        if (info->is_decompressor && reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > maxScans)
            ERREXIT(info, JERR_NOT_COMPILED);
    }

    // Feeds the decoder from a framework stream. At the end of the data it hands
    // out an end-of-image marker, so a truncated file decodes as far as it goes.
    struct StreamSource
    {
        jpeg_source_mgr manager {}; // first, so that the library's pointer is ours too
        juce::InputStream* stream = nullptr;
        std::vector<JOCTET> buffer;
        bool ranDry = false;

        static void initSource(j_decompress_ptr) {}
        static void termSource(j_decompress_ptr) {}

        static boolean fillBuffer(j_decompress_ptr info)
        {
            auto& source = *reinterpret_cast<StreamSource*>(info->src);
            int count = source.stream->read(source.buffer.data(), static_cast<int>(source.buffer.size()));
            if (count <= 0)
            {
                source.ranDry = true;
                source.buffer[0] = 0xFF;
                source.buffer[1] = JPEG_EOI;
                count = 2;
            }
            source.manager.next_input_byte = source.buffer.data();
            source.manager.bytes_in_buffer = static_cast<size_t>(count);
            return TRUE;
        }

        static void skipData(j_decompress_ptr info, long count)
        {
            auto& source = *reinterpret_cast<StreamSource*>(info->src);
            if (count <= 0)
                return;
            const size_t wanted = static_cast<size_t>(count);
            if (wanted <= source.manager.bytes_in_buffer)
            {
                source.manager.next_input_byte += wanted;
                source.manager.bytes_in_buffer -= wanted;
                return;
            }
            source.stream->skipNextBytes(static_cast<juce::int64>(wanted - source.manager.bytes_in_buffer));
            source.manager.bytes_in_buffer = 0;
        }
    };

    class JpegDecoder
    {
    public:
        explicit JpegDecoder(juce::InputStream& input)
        {
            std::memset(&info, 0, sizeof info);
            installErrorHandler(error);
            source.stream = &input;
            source.buffer.resize(65536);
            source.manager.init_source = StreamSource::initSource;
            source.manager.fill_input_buffer = StreamSource::fillBuffer;
            source.manager.skip_input_data = StreamSource::skipData;
            source.manager.resync_to_restart = jpeg_resync_to_restart;
            source.manager.term_source = StreamSource::termSource;
            progress.progress_monitor = limitScans;
        }

        ~JpegDecoder() { jpeg_destroy_decompress(&info); }

        JpegDecoder(const JpegDecoder&) = delete;
        JpegDecoder& operator=(const JpegDecoder&) = delete;

        // Reads the header with every APPn and COM marker kept and chooses the
        // output: pixels in the given layout, or CMYK for CMYK and YCCK files.
        bool readHeader(const PixelLayout& layout)
        {
            if (setjmp(error.jump) != 0)
                return false;
            info.err = &error.manager;
            jpeg_create_decompress(&info);
            info.mem->max_memory_to_use = maxWorkingMemory;
            info.src = &source.manager;
            info.progress = &progress;
            jpeg_save_markers(&info, JPEG_COM, 0xFFFF);
            for (int app = 0; app < 16; ++app)
                jpeg_save_markers(&info, JPEG_APP0 + app, 0xFFFF);
            if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK)
                return false;
            isCmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
            info.out_color_space = isCmyk ? JCS_CMYK : layout.colourSpace;
            jpeg_calc_output_dimensions(&info);
            return true;
        }

        bool start()
        {
            if (setjmp(error.jump) != 0)
                return false;
            return jpeg_start_decompress(&info) != FALSE;
        }

        // Reads the next `count` rows into the given row pointers.
        bool readRows(JSAMPROW* rows, int count)
        {
            if (setjmp(error.jump) != 0)
                return false;
            for (int done = 0; done < count;)
            {
                const JDIMENSION read = jpeg_read_scanlines(&info, rows + done, static_cast<JDIMENSION>(count - done));
                if (read == 0)
                    return false;
                done += static_cast<int>(read);
            }
            return true;
        }

        // Reads the rest of the stream up to the end marker; the pixels are
        // complete whatever this finds.
        void finish()
        {
            if (setjmp(error.jump) != 0)
                return;
            jpeg_finish_decompress(&info);
        }

        // The data ended before the decoder was done with it, or held pixel data
        // it could not decode; the pixels read so far are filled in.
        bool damaged() const { return source.ranDry || error.corruptData; }

        bool cmyk() const { return isCmyk; }
        JDIMENSION width() const { return info.output_width; }
        JDIMENSION height() const { return info.output_height; }
        const jpeg_decompress_struct& state() const { return info; }

    private:
        jpeg_decompress_struct info;
        JpegError error;
        StreamSource source;
        jpeg_progress_mgr progress {};
        bool isCmyk = false;
    };

    // Hands the image's own rows (rowAt(y) is the first byte of row y) to the
    // library, 16 row pointers at a time: the library reads or writes the
    // pixels in place.
    template <typename RowAt, typename Transfer> bool transferRows(int height, RowAt&& rowAt, Transfer&& transfer)
    {
        constexpr int batch = 16;
        JSAMPROW rows[batch];
        for (int y = 0; y < height; y += batch)
        {
            const int count = juce::jmin(batch, height - y);
            for (int i = 0; i < count; ++i)
                rows[i] = rowAt(y + i);
            if (!transfer(rows, count))
                return false;
        }
        return true;
    }

    template <typename RowAt> bool readPixels(JpegDecoder& decoder, const PixelLayout& layout, RowAt&& rowAt)
    {
        const int width = static_cast<int>(decoder.width());
        const int height = static_cast<int>(decoder.height());
        if (!decoder.cmyk())
            return transferRows(height, rowAt,
                                [&](JSAMPROW* rows, int count) { return decoder.readRows(rows, count); });

        // The first three CMYK channels are taken as red, green and blue.
        std::vector<JSAMPLE> row(static_cast<size_t>(width) * 4);
        JSAMPROW rowPointer = row.data();
        for (int y = 0; y < height; ++y)
        {
            if (!decoder.readRows(&rowPointer, 1))
                return false;
            const JSAMPLE* src = row.data();
            juce::uint8* dest = rowAt(y);
            for (int x = 0; x < width; ++x, src += 4, dest += layout.bytes)
            {
                if (layout.alpha >= 0)
                    dest[layout.alpha] = 255;
                dest[layout.red] = src[0];
                dest[layout.green] = src[1];
                dest[layout.blue] = src[2];
            }
        }
        return true;
    }

    void attachProperties(const jpeg_decompress_struct& info, juce::NamedValueSet& properties)
    {
        properties.set("resX", 72);
        properties.set("resY", 72);

        std::vector<SxImageMarkers::Marker> markers;
        for (jpeg_saved_marker_ptr saved = info.marker_list; saved != nullptr; saved = saved->next)
        {
            SxImageMarkers::Marker marker;
            marker.index = static_cast<int>(markers.size());
            marker.code = saved->marker;
            marker.payload.append(saved->data, saved->data_length);
            markers.push_back(std::move(marker));
        }
        SxImageMarkers::store(properties, markers);

        if (info.density_unit == 1 && info.X_density != 1 && info.Y_density != 1)
        {
            properties.set("resX", static_cast<int>(info.X_density));
            properties.set("resY", static_cast<int>(info.Y_density));
        }
    }

    // Sends the encoder's output to a framework stream; a refused write is a
    // fatal error of the encoder.
    struct StreamDestination
    {
        jpeg_destination_mgr manager {}; // first, so that the library's pointer is ours too
        juce::OutputStream* stream = nullptr;
        std::vector<JOCTET> buffer;

        static void initDestination(j_compress_ptr info)
        {
            auto& destination = *reinterpret_cast<StreamDestination*>(info->dest);
            destination.manager.next_output_byte = destination.buffer.data();
            destination.manager.free_in_buffer = destination.buffer.size();
        }

        static boolean emptyBuffer(j_compress_ptr info)
        {
            auto& destination = *reinterpret_cast<StreamDestination*>(info->dest);
            if (!destination.stream->write(destination.buffer.data(), destination.buffer.size()))
                ERREXIT(info, JERR_FILE_WRITE);
            initDestination(info);
            return TRUE;
        }

        static void termDestination(j_compress_ptr info)
        {
            auto& destination = *reinterpret_cast<StreamDestination*>(info->dest);
            const size_t count = destination.buffer.size() - destination.manager.free_in_buffer;
            if (count > 0 && !destination.stream->write(destination.buffer.data(), count))
                ERREXIT(info, JERR_FILE_WRITE);
        }
    };

    class JpegEncoder
    {
    public:
        explicit JpegEncoder(juce::OutputStream& output)
        {
            std::memset(&info, 0, sizeof info);
            installErrorHandler(error);
            destination.stream = &output;
            destination.buffer.resize(65536);
            destination.manager.init_destination = StreamDestination::initDestination;
            destination.manager.empty_output_buffer = StreamDestination::emptyBuffer;
            destination.manager.term_destination = StreamDestination::termDestination;
        }

        ~JpegEncoder() { jpeg_destroy_compress(&info); }

        JpegEncoder(const JpegEncoder&) = delete;
        JpegEncoder& operator=(const JpegEncoder&) = delete;

        // Starts the file of pixels in the given layout: the library's own
        // start-of-image marker and JFIF header with the given density in dots
        // per inch.
        bool start(const PixelLayout& layout, int width, int height, int qualityPercent, UINT16 resX, UINT16 resY)
        {
            return setParameters(layout, width, height, qualityPercent, resX, resY) && startRows();
        }

        // The encoding of pixels in the given layout, the file not yet started.
        bool setParameters(const PixelLayout& layout, int width, int height, int qualityPercent, UINT16 resX,
                           UINT16 resY)
        {
            if (setjmp(error.jump) != 0)
                return false;
            info.err = &error.manager;
            jpeg_create_compress(&info);
            info.dest = &destination.manager;
            info.image_width = static_cast<JDIMENSION>(width);
            info.image_height = static_cast<JDIMENSION>(height);
            info.input_components = layout.bytes;
            info.in_color_space = layout.colourSpace;
            jpeg_set_defaults(&info);
            info.dct_method = JDCT_FLOAT;
            info.optimize_coding = TRUE;
            jpeg_set_quality(&info, qualityPercent, TRUE);
            info.write_JFIF_header = TRUE;
            info.density_unit = 1;
            info.X_density = resX;
            info.Y_density = resY;
            return true;
        }

        // Starts the file, which then takes the rows of pixels.
        bool startRows()
        {
            if (setjmp(error.jump) != 0)
                return false;
            jpeg_start_compress(&info, TRUE);
            return true;
        }

        // Starts an encoding of some of the picture's rows that keeps its blocks in the planes.
        bool startBand(JpegCoefficientPlanes::Band& band)
        {
            band.receiveBlocks(info);
            return startRows();
        }

        // Starts the file, whose blocks are those in the planes, coded with the given tables.
        bool startFromBlocks(JpegCoefficientPlanes& planes, const JpegEntropyBands& tables)
        {
            if (setjmp(error.jump) != 0)
                return false;
            info.optimize_coding = FALSE;
            tables.setTables(info);
            jpeg_write_coefficients(&info, planes.wholePicture(info));
            return true;
        }

        // Writes the headers of the picture and its scan after what was written so far; the
        // scan's data is not written. The library writes every header before it codes the first
        // row of blocks and tells the progress monitor of that row, which stops it there.
        bool writeHeaders()
        {
            HeadersWritten headersWritten;
            if (setjmp(error.jump) != 0)
                return false;
            if (setjmp(headersWritten.jump) != 0)
            {
                info.progress = nullptr;
                const size_t count = destination.buffer.size() - destination.manager.free_in_buffer;
                return count == 0 || destination.stream->write(destination.buffer.data(), count);
            }
            headersWritten.manager.progress_monitor = HeadersWritten::stop;
            info.progress = &headersWritten.manager;
            jpeg_finish_compress(&info);
            return false;
        }

        const jpeg_compress_struct& state() const { return info; }

        bool writeMarker(int code, const juce::MemoryBlock& payload)
        {
            if (setjmp(error.jump) != 0)
                return false;
            jpeg_write_marker(&info, code, static_cast<const JOCTET*>(payload.getData()),
                              static_cast<unsigned int>(payload.getSize()));
            return true;
        }

        bool writeRows(JSAMPROW* rows, int count)
        {
            if (setjmp(error.jump) != 0)
                return false;
            return jpeg_write_scanlines(&info, rows, static_cast<JDIMENSION>(count)) == static_cast<JDIMENSION>(count);
        }

        bool finish()
        {
            if (setjmp(error.jump) != 0)
                return false;
            jpeg_finish_compress(&info);
            return true;
        }

    private:
        struct HeadersWritten
        {
            jpeg_progress_mgr manager {}; // first, so that the library's pointer is ours too
            std::jmp_buf jump;

            static void stop(j_common_ptr info)
            {
                std::longjmp(reinterpret_cast<HeadersWritten*>(info->progress)->jump, 1);
            }
        };

        jpeg_compress_struct info;
        JpegError error;
        StreamDestination destination;
    };

    // A resolution property as the header's 16-bit density field.
    UINT16 densityFrom(const juce::NamedValueSet* properties, const char* name)
    {
        const int value = properties != nullptr ? static_cast<int>(properties->getWithDefault(name, 72)) : 72;
        return static_cast<UINT16>(juce::jlimit(0, 65535, value));
    }

    // The APP0 segments the library writes itself.
    bool isOwnHeader(const SxImageMarkers::Marker& marker)
    {
        const auto* bytes = static_cast<const char*>(marker.payload.getData());
        return marker.code == JPEG_APP0 && marker.payload.getSize() >= 5
               && (std::memcmp(bytes, "JFIF\0", 5) == 0 || std::memcmp(bytes, "Adobe", 5) == 0);
    }

    bool writeMarkers(JpegEncoder& encoder, const juce::NamedValueSet* properties)
    {
        if (properties == nullptr)
            return true;
        for (const SxImageMarkers::Marker& marker : SxImageMarkers::read(*properties))
            if (!isOwnHeader(marker) && !encoder.writeMarker(marker.code, marker.payload))
                return false;
        return true;
    }

    // The file up to its pixels: header, density and the kept markers.
    bool startFile(JpegEncoder& encoder, const PixelLayout& layout, int width, int height, int qualityPercent,
                   const juce::NamedValueSet* properties)
    {
        return encoder.start(layout, width, height, qualityPercent, densityFrom(properties, "resX"),
                             densityFrom(properties, "resY")) &&
               writeMarkers(encoder, properties);
    }

    template <typename RowAt> bool writeRows(JpegEncoder& encoder, int height, RowAt&& rowAt)
    {
        return transferRows(height, rowAt, [&](JSAMPROW* rows, int count) { return encoder.writeRows(rows, count); });
    }

    // Takes what an encoder of blocks alone writes: its headers.
    class DiscardingStream : public juce::OutputStream
    {
    public:
        void flush() override {}
        bool setPosition(juce::int64) override { return false; }
        juce::int64 getPosition() override { return 0; }
        bool write(const void*, size_t) override { return true; }
    };

    // Makes the blocks of the picture's rows in bands, side by side, each band
    // on whole block rows of every component; false when one band failed.
    bool makeBlocks(const SxImageRgbaBytes& picture, JpegCoefficientPlanes& planes, int qualityPercent)
    {
        const int unit = planes.bandRows();
        const int units = (picture.height + unit - 1) / unit;
        // A few bands per thread, so that a thread held up elsewhere delays little.
        const int bands = std::min(units, RenderWorkers::threadCount() * 4);
        std::atomic<bool> failed { false };
        RenderWorkers::forEach(
            bands,
            [&](int band)
            {
                const int first = units * band / bands * unit;
                const int end = std::min(picture.height, units * (band + 1) / bands * unit);
                DiscardingStream headers;
                JpegEncoder encoder(headers);
                JpegCoefficientPlanes::Band blocks(planes, first);
                const bool made =
                    encoder.setParameters(programArgb, picture.width, end - first, qualityPercent, 0, 0) &&
                    encoder.startBand(blocks) &&
                    writeRows(encoder, end - first,
                              [&](int y) { return const_cast<JSAMPROW>(picture.getRow(first + y)); });
                if (!made)
                    failed = true;
            });
        return !failed;
    }

    bool writePixels(JpegEncoder& encoder, const juce::Image::BitmapData& pixels)
    {
        if (pixels.pixelFormat == juce::Image::RGB)
            return writeRows(encoder, pixels.height, [&](int y) { return pixels.getLinePointer(y); });

        // Premultiplied pixels with alpha: the colours without their alpha.
        std::vector<JSAMPLE> row(static_cast<size_t>(pixels.width) * 3);
        JSAMPROW rowPointer = row.data();
        for (int y = 0; y < pixels.height; ++y)
        {
            const auto* src = reinterpret_cast<const juce::PixelARGB*>(pixels.getLinePointer(y));
            JSAMPLE* dest = row.data();
            for (int x = 0; x < pixels.width; ++x, dest += 3)
            {
                juce::PixelARGB pixel = src[x];
                pixel.unpremultiply();
                dest[0] = pixel.getBlue();
                dest[1] = pixel.getGreen();
                dest[2] = pixel.getRed();
            }
            if (!encoder.writeRows(&rowPointer, 1))
                return false;
        }
        return true;
    }
}

juce::String SxJPEGImageFormat::getFormatName()
{
    return "JPEG";
}

bool SxJPEGImageFormat::usesFileExtension(const juce::File& file)
{
    return file.hasFileExtension("jpeg;jpg");
}

bool SxJPEGImageFormat::canUnderstand(juce::InputStream& input)
{
    juce::uint8 header[3];
    return input.read(header, 3) == 3 && header[0] == 0xFF && header[1] == 0xD8 && header[2] == 0xFF;
}

juce::Image SxJPEGImageFormat::decodeImage(juce::InputStream& input)
{
    JpegDecoder decoder(input);
    if (!decoder.readHeader(frameworkRgb))
        return {};

    juce::Image image = ImageCodecSupport::createImage(juce::Image::RGB, decoder.width(), decoder.height(), false);
    if (image.isNull() || !decoder.start())
        return {};
    {
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::writeOnly);
        if (!readPixels(decoder, frameworkRgb, [&](int y) { return pixels.getLinePointer(y); }))
            return {};
    }
    // The kept markers belong to the decoder's per-image memory, which finishing
    // releases.
    image.getProperties()->set("originalImageHadAlpha", false);
    attachProperties(decoder.state(), *image.getProperties());
    decoder.finish();
    return image;
}

bool SxJPEGImageFormat::readSize(juce::InputStream& input, int& width, int& height)
{
    JpegDecoder decoder(input);
    if (!decoder.readHeader(programArgb))
        return false;
    width = static_cast<int>(decoder.width());
    height = static_cast<int>(decoder.height());
    return true;
}

SxImageRgbaBytes* SxJPEGImageFormat::decodeRgbaBytes(juce::InputStream& input, juce::NamedValueSet& properties,
                                                     bool* damaged)
{
    JpegDecoder decoder(input);
    if (!decoder.readHeader(programArgb))
        return nullptr;

    SxRef<SxImageRgbaBytes> image = SxRef<SxImageRgbaBytes>::adopt(
        SxImageRgbaBytes::create(static_cast<int>(decoder.width()), static_cast<int>(decoder.height())));
    if (!image || image->isEmpty() || !decoder.start())
        return nullptr;
    // The decoder fills the rows in order on this thread; their pages are made beforehand on all of them.
    PixelMemory::provideInParallel(image->data, static_cast<int64_t>(image->rowBytes()) * image->height);
    if (!readPixels(decoder, programArgb, [&](int y) { return image->getRow(y); }))
        return nullptr;
    // Whatever the end of the stream holds after the last row does not count.
    if (damaged != nullptr)
        *damaged = decoder.damaged();
    properties.clear();
    properties.set("originalImageHadAlpha", false);
    attachProperties(decoder.state(), properties);
    decoder.finish();
    return image.detach();
}

bool SxJPEGImageFormat::writeImageToStream(const juce::Image& image, juce::OutputStream& output)
{
    if (image.isNull())
        return false;

    const juce::Image source =
        image.getFormat() == juce::Image::SingleChannel ? image.convertedToFormat(juce::Image::ARGB) : image;
    JpegEncoder encoder(output);
    if (!startFile(encoder, frameworkRgb, source.getWidth(), source.getHeight(), qualityPercent(),
                   image.getProperties()))
        return false;
    const juce::Image::BitmapData pixels(source, juce::Image::BitmapData::readOnly);
    return writePixels(encoder, pixels) && encoder.finish();
}

bool SxJPEGImageFormat::writeOpaqueRgbaBytes(const SxImageRgbaBytes& picture, const juce::NamedValueSet& properties,
                                             juce::OutputStream& output) const
{
    if (picture.isEmpty())
        return false;
    JpegEncoder encoder(output);
    if (!encoder.setParameters(programArgb, picture.width, picture.height, qualityPercent(),
                               densityFrom(&properties, "resX"), densityFrom(&properties, "resY")))
        return false;
    // The library only reads the rows it is given; the transform of the pixels, most of the work, is
    // shared out, and the file is written from its blocks.
    RenderPhases::Scope phase("encode: blocks made");
    JpegCoefficientPlanes planes(encoder.state());
    if (!planes.isValid() || !makeBlocks(picture, planes, qualityPercent()))
        return false;
    phase.next("encode: blocks coded");
    // The Huffman coding, the other long part, is shared out too; the library writes the headers.
    JpegEntropyBands entropy(planes, encoder.state());
    static constexpr juce::uint8 endOfImage[] = { 0xFF, JPEG_EOI };
    return entropy.makeTables() && encoder.startFromBlocks(planes, entropy) && writeMarkers(encoder, &properties) &&
           encoder.writeHeaders() && entropy.writeScan(output) && output.write(endOfImage, sizeof endOfImage);
}

int SxJPEGImageFormat::qualityPercent() const
{
    const float chosenQuality = quality < 0.0f ? 0.85f : quality;
    return juce::jlimit(0, 100, juce::roundToInt(chosenQuality * 100.0f));
}
