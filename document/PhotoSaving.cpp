#include "PhotoSaving.h"

#include "ReplacingFile.h"
#include "SxJPEGImageFormat.h"
#include "SxPNGImageFormat.h"

#include <tiffio.h>

#include <filesystem>
#include <sys/stat.h>

#include <memory>
#include <vector>

namespace
{
    // A framework output stream over a replacing file; the first failed write
    // marks the whole file as failed.
    class ReplacingFileStream : public juce::OutputStream
    {
    public:
        explicit ReplacingFileStream(ReplacingFile& file) : file(file) {}

        void flush() override {}
        bool setPosition(juce::int64) override { return false; }
        juce::int64 getPosition() override { return position; }

        bool write(const void* bytes, size_t size) override
        {
            position += static_cast<juce::int64>(size);
            return file.write(bytes, size);
        }

    private:
        ReplacingFile& file;
        juce::int64 position = 0;
    };

    // The properties a written file carries: the kept ones and the resolution.
    juce::NamedValueSet propertiesToWrite(const PhotoMetadata& metadata)
    {
        juce::NamedValueSet properties = metadata.properties;
        properties.set("resX", metadata.resolutionX);
        properties.set("resY", metadata.resolutionY);
        return properties;
    }

    // encode(stream) into a replacing file over the target.
    template <typename Encode> bool writeThroughStream(const juce::File& target, Encode&& encode)
    {
        ReplacingFile file(target.getFullPathName().toStdString());
        if (!file.isOpen())
            return false;
        ReplacingFileStream stream(file);
        return encode(stream) && file.commit();
    }

    bool writePng(SxImageRgbaBytes& picture, const juce::File& target, const PhotoMetadata& metadata)
    {
        juce::Image image;
        picture.wrapAsImage(image);
        if (image.isNull())
            return false;
        *image.getProperties() = propertiesToWrite(metadata);
        SxPNGImageFormat png;
        return writeThroughStream(target,
                                  [&](juce::OutputStream& stream) { return png.writeImageToStream(image, stream); });
    }

    // The picture is flattened onto white, and the encoder reads its pixels as they are.
    bool writeJpeg(SxImageRgbaBytes& picture, const juce::File& target, const PhotoMetadata& metadata)
    {
        picture.compositeOverColour(packColor(255, 255, 255, 255));
        const juce::NamedValueSet properties = propertiesToWrite(metadata);
        const SxJPEGImageFormat jpeg;
        return writeThroughStream(target, [&](juce::OutputStream& stream)
                                  { return jpeg.writeOpaqueRgbaBytes(picture, properties, stream); });
    }

    // libtiff writes through these procedures into a memory block, which then
    // goes to disk as one replacing file.
    struct TiffMemory
    {
        juce::MemoryBlock bytes;
        size_t size = 0;
        size_t position = 0;
    };

    tsize_t tiffRead(thandle_t, tdata_t, tsize_t)
    {
        return 0;
    }

    tsize_t tiffWrite(thandle_t handle, tdata_t data, tsize_t size)
    {
        auto& memory = *static_cast<TiffMemory*>(handle);
        const size_t end = memory.position + static_cast<size_t>(size);
        if (end > memory.bytes.getSize())
            memory.bytes.setSize(std::max(end, memory.bytes.getSize() * 2), true);
        memcpy(static_cast<char*>(memory.bytes.getData()) + memory.position, data, static_cast<size_t>(size));
        memory.position = end;
        memory.size = std::max(memory.size, end);
        return size;
    }

    toff_t tiffSeek(thandle_t handle, toff_t offset, int whence)
    {
        auto& memory = *static_cast<TiffMemory*>(handle);
        const size_t base = whence == SEEK_CUR ? memory.position : whence == SEEK_END ? memory.size : 0;
        memory.position = base + static_cast<size_t>(offset);
        return static_cast<toff_t>(memory.position);
    }

    int tiffClose(thandle_t)
    {
        return 0;
    }
    toff_t tiffSize(thandle_t handle)
    {
        return static_cast<toff_t>(static_cast<TiffMemory*>(handle)->size);
    }

    bool encodeTiff(const SxImageRgbaBytes& picture, const PhotoMetadata& metadata, TiffMemory& memory)
    {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
        TIFF* tiff = TIFFClientOpen("result", "w", &memory, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, nullptr,
                                    nullptr);
        if (tiff == nullptr)
            return false;
        TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(picture.width));
        TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(picture.height));
        TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_NONE);
        TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 4);
        // The fourth sample is declared as unassociated alpha, so readers neither
        // drop it nor take the colours as premultiplied.
        const uint16_t extraSamples[] = { EXTRASAMPLE_UNASSALPHA };
        TIFFSetField(tiff, TIFFTAG_EXTRASAMPLES, 1, extraSamples);
        TIFFSetField(tiff, TIFFTAG_XRESOLUTION, metadata.resolutionX);
        TIFFSetField(tiff, TIFFTAG_YRESOLUTION, metadata.resolutionY);

        std::vector<uint8_t> row(static_cast<size_t>(picture.width) * 4);
        bool written = true;
        for (int y = 0; y < picture.height && written; ++y)
        {
            const uint8_t* in = picture.getRow(y);
            uint8_t* out = row.data();
            for (int x = 0; x < picture.width; ++x, in += 4, out += 4)
            {
                out[0] = in[1];
                out[1] = in[2];
                out[2] = in[3];
                out[3] = in[0];
            }
            written = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
        }
        written = TIFFFlush(tiff) == 1 && written;
        TIFFClose(tiff);
        return written;
    }

    bool writeTiff(const SxImageRgbaBytes& picture, const juce::File& target, const PhotoMetadata& metadata)
    {
        TiffMemory memory;
        if (!encodeTiff(picture, metadata, memory))
            return false;
        ReplacingFile file(target.getFullPathName().toStdString());
        return file.write(memory.bytes.getData(), memory.size) && file.commit();
    }

    // The temporary file a result goes through is private to its owner; the
    // result gets the permissions of the file it replaces, else those of a new
    // file under the process's umask.
    std::filesystem::perms permissionsFor(const std::filesystem::path& path)
    {
        std::error_code error;
        const std::filesystem::file_status status = std::filesystem::status(path, error);
        if (!error && std::filesystem::is_regular_file(status))
            return status.permissions();
        const mode_t mask = ::umask(0);
        ::umask(mask);
        return static_cast<std::filesystem::perms>(0666 & ~mask);
    }

    // Writes the picture, whose pixels may change on the way.
    bool encodeAndWrite(SxImageRgbaBytes& picture, const juce::File& target, const PhotoMetadata& metadata)
    {
        const PhotoFileFormat format = photoFormatForName(target.getFullPathName());
        if (format == PhotoFileFormat::none || picture.isEmpty())
            return false;
        if (format == PhotoFileFormat::tiff)
            return writeTiff(picture, target, metadata);
        if (format == PhotoFileFormat::png)
            return writePng(picture, target, metadata);
        return writeJpeg(picture, target, metadata);
    }

    template <typename Write> bool writeKeepingPermissions(const juce::File& target, Write&& write)
    {
        const std::filesystem::path path = target.getFullPathName().toStdString();
        const std::filesystem::perms permissions = permissionsFor(path);
        if (!write())
            return false;
        std::error_code ignored;
        std::filesystem::permissions(path, permissions, std::filesystem::perm_options::replace, ignored);
        return true;
    }
} // namespace

PhotoFileFormat photoFormatForName(const juce::String& path)
{
    if (path.endsWithIgnoreCase("png"))
        return PhotoFileFormat::png;
    if (path.endsWithIgnoreCase("tiff") || path.endsWithIgnoreCase("tif"))
        return PhotoFileFormat::tiff;
    if (path.endsWithIgnoreCase("jpg") || path.endsWithIgnoreCase("jpeg"))
        return PhotoFileFormat::jpeg;
    return PhotoFileFormat::none;
}

bool writePhotoFile(const SxImageRgbaBytes& picture, const juce::File& target, const PhotoMetadata& metadata)
{
    if (photoFormatForName(target.getFullPathName()) == PhotoFileFormat::tiff)
        return writeKeepingPermissions(target, [&] { return writeTiff(picture, target, metadata); });
    // The writers change the pixels they are given, so they get a copy.
    SxRef<SxImageRgbaBytes> copy = SxRef<SxImageRgbaBytes>::adopt(picture.clone());
    return copy && writePhotoFileInPlace(*copy, target, metadata);
}

bool writePhotoFileInPlace(SxImageRgbaBytes& picture, const juce::File& target, const PhotoMetadata& metadata)
{
    return writeKeepingPermissions(target, [&] { return encodeAndWrite(picture, target, metadata); });
}

juce::File freeBatchTarget(const juce::File& output, const juce::File& input)
{
    juce::File target = output.getFileExtension().isEmpty()
                            ? output.getSiblingFile(output.getFileName() + input.getFileExtension())
                            : output;
    const juce::String stem = target.getFileNameWithoutExtension();
    const juce::String extension = target.getFileExtension();
    for (int number = 1; target.exists(); ++number)
        target = output.getSiblingFile(stem + " (" + juce::String(number) + ")" + extension);
    return target;
}
