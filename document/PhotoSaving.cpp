/*
 * Encodes a picture as PNG, JPEG or TIFF, chosen by the ending of the target's name, and brings it
 * to disk through a ReplacingFile. One path writes to a fixed target, replaces what is there and
 * carries its permissions over. The other, for batch output, takes the first numbered name that is
 * free and moves on to the next when a name is taken meanwhile. Both meet in the same format
 * writers, and failures travel back as errno values, with 0 for a picture that could not be
 * encoded, which a last function turns into messages. The hook for tests is state shared by the
 * whole process.
 */
#include "PhotoSaving.h"

#include "FileCreationMask.h"
#include "FileNameBytes.h"
#include "RenderPhases.h"
#include "ReplacingFile.h"
#include "SxJPEGImageFormat.h"
#include "SxPNGImageFormat.h"

#include <tiffio.h>

#include <cerrno>
#include <climits>
#include <cstring>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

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
        // Refusing to seek ties an encoder to writing its bytes in order, since the replacing file
        // is only ever appended to through this stream.
        bool setPosition(juce::int64) override { return false; }
        juce::int64 getPosition() override { return position; }

        bool write(const void* bytes, size_t size) override
        {
            // The position counts the bytes handed over even when the write below fails; the
            // failure reaches the encoder through the return value.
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
        // Set after the copy, so these values win over any resX or resY among the kept properties,
        // while the caller's metadata stays as it was.
        properties.set("resX", metadata.resolutionX);
        properties.set("resY", metadata.resolutionY);
        return properties;
    }

    // A hook that tests set; see setBeforeNewFileNamed().
    void (*beforeNewFileNamed)(const juce::File& name) = nullptr;

    bool writePng(SxImageRgbaBytes& picture, const PhotoMetadata& metadata, ReplacingFile& file)
    {
        juce::Image image;
        picture.wrapAsImage(image);
        if (image.isNull())
            return false;
        *image.getProperties() = propertiesToWrite(metadata);
        // The PNG writer takes the properties from the image itself, unlike the JPEG writer, which
        // gets them as an argument. They are attached after the null check, because a null image
        // has no property set to assign to.
        SxPNGImageFormat png;
        ReplacingFileStream stream(file);
        return png.writeImageToStream(image, stream);
    }

    // The picture is flattened onto white, and the encoder reads its pixels as they are.
    bool writeJpeg(SxImageRgbaBytes& picture, const PhotoMetadata& metadata, ReplacingFile& file)
    {
        picture.compositeOverColour(packColor(255, 255, 255, 255));
        const juce::NamedValueSet properties = propertiesToWrite(metadata);
        const SxJPEGImageFormat jpeg;
        ReplacingFileStream stream(file);
        return jpeg.writeOpaqueRgbaBytes(picture, properties, stream);
    }

    // libtiff writes through these procedures into a memory block, which then
    // goes to the file in one piece.
    struct TiffMemory
    {
        juce::MemoryBlock bytes;
        // The bytes in use, which can be fewer than the block holds because the block grows ahead
        // of need.
        size_t size = 0;
        size_t position = 0;
    };

    tsize_t tiffRead(thandle_t, tdata_t, tsize_t)
    {
        return 0;
    }

    // Writes at the current position, over earlier bytes or past the end. The block at least
    // doubles when it is too small, so many small rows cost few reallocations. With a block of
    // 1000 bytes, position 900 and 200 bytes to write, the end is 1100, the block grows to 2000
    // and the size becomes 1100.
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
        // Any whence other than SEEK_CUR and SEEK_END counts from the start. Moving past the end
        // does not grow the block; the next write does, and the bytes skipped are zero because new
        // space is cleared.
        const size_t base = whence == SEEK_CUR ? memory.position : whence == SEEK_END ? memory.size : 0;
        memory.position = base + static_cast<size_t>(offset);
        return static_cast<toff_t>(memory.position);
    }

    // There is nothing to release here: the block belongs to the caller, who reads it after
    // libtiff has closed.
    int tiffClose(thandle_t)
    {
        return 0;
    }
    // Reports the bytes in use, not the block's capacity, so that libtiff does not take the spare
    // room for file content.
    toff_t tiffSize(thandle_t handle)
    {
        return static_cast<toff_t>(static_cast<TiffMemory*>(handle)->size);
    }

    bool encodeTiff(const SxImageRgbaBytes& picture, const PhotoMetadata& metadata, TiffMemory& memory)
    {
        // These handlers are set for the whole process and stay off afterwards; failures show only
        // in the results of the calls below.
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
        // The handle passed to each procedure is the address of `memory`, which therefore has to
        // outlive the TIFFClose below. The two null procedures are the optional ones for mapping a
        // file.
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
                // The picture keeps alpha in the first byte of a pixel and TIFF wants it last, so
                // the bytes 255, 10, 20, 30 are written as 10, 20, 30, 255. The row buffer leaves
                // the const picture unchanged.
                out[0] = in[1];
                out[1] = in[2];
                out[2] = in[3];
                out[3] = in[0];
            }
            written = TIFFWriteScanline(tiff, row.data(), static_cast<uint32_t>(y), 0) == 1;
        }
        // Flushed before closing because TIFFClose returns nothing, so a failure there could not
        // be noticed. The flush stands on the left so that it also runs after a failed row,
        // without turning that failure into success.
        written = TIFFFlush(tiff) == 1 && written;
        TIFFClose(tiff);
        return written;
    }

    bool writeTiff(const SxImageRgbaBytes& picture, const PhotoMetadata& metadata, ReplacingFile& file)
    {
        TiffMemory memory;
        // Only memory.size bytes go out; the block's own size would add its unused tail to the
        // file.
        return encodeTiff(picture, metadata, memory) && file.write(memory.bytes.getData(), memory.size);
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
        // With a umask of 022 a new file gets 0644. The same applies when the path exists but is
        // no regular file.
        return static_cast<std::filesystem::perms>(0666 & ~platform::fileCreationMask());
    }

    // Writes the picture, whose pixels may change on the way, into the file.
    bool encodeInto(SxImageRgbaBytes& picture, PhotoFileFormat format, const PhotoMetadata& metadata,
                    ReplacingFile& file)
    {
        // Whatever is neither TIFF nor PNG goes to the JPEG writer, so callers must turn away
        // PhotoFileFormat::none first.
        if (format == PhotoFileFormat::tiff)
            return writeTiff(picture, metadata, file);
        if (format == PhotoFileFormat::png)
            return writePng(picture, metadata, file);
        return writeJpeg(picture, metadata, file);
    }

    // encode(file) into a file that replaces the target when complete.
    // `*error` gets the errno of a failure, 0 when the picture could not be encoded.
    template <typename Encode> bool replaceTarget(const juce::File& target, Encode&& encode, int* error)
    {
        ReplacingFile file(FileNameBytes::pathOf(target));
        // The order matters: the target is replaced by commit(), which is reached only once the
        // file is open and the encoding has succeeded.
        if (file.isOpen() && encode(file) && file.commit())
            return true;
        if (error != nullptr)
            *error = file.error();
        return false;
    }

    template <typename Encode>
    bool replaceKeepingPermissions(const juce::File& target, Encode&& encode, int* error)
    {
        // The permissions are read before the replacement, since afterwards the path names the new
        // file and the old permissions are gone.
        const std::filesystem::path path = FileNameBytes::pathOf(target);
        const std::filesystem::perms permissions = permissionsFor(path);
        if (!replaceTarget(target, encode, error))
            return false;
        // By now the picture is in place, so a failure to set the permissions does not turn the
        // save into a failure.
        std::error_code ignored;
        std::filesystem::permissions(path, permissions, std::filesystem::perm_options::replace, ignored);
        return true;
    }
} // namespace

// Looks only at the last letters of the path, in either case; a name matching none of them yields
// none, which both writers here refuse.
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

bool writePhotoFile(const SxImageRgbaBytes& picture, const juce::File& target, const PhotoMetadata& metadata,
                    int* error)
{
    // Cleared first, so an early false for an unknown format or an empty picture leaves 0 rather
    // than a stale errno.
    if (error != nullptr)
        *error = 0;
    const PhotoFileFormat format = photoFormatForName(target.getFullPathName());
    if (format == PhotoFileFormat::none || picture.isEmpty())
        return false;
    // The TIFF writer reorders pixels in a row buffer of its own and takes the picture as const,
    // so no full copy is spent on it.
    if (format == PhotoFileFormat::tiff)
        return replaceKeepingPermissions(
            target, [&](ReplacingFile& file) { return writeTiff(picture, metadata, file); }, error);
    // The other writers change the pixels they are given, so they get a copy.
    SxRef<SxImageRgbaBytes> copy = SxRef<SxImageRgbaBytes>::adopt(picture.clone());
    if (!copy)
    {
        if (error != nullptr)
            *error = ENOMEM;
        return false;
    }
    return replaceKeepingPermissions(
        target, [&](ReplacingFile& file) { return encodeInto(*copy, format, metadata, file); }, error);
}

// An output name without an extension takes the input's: "result" for the input "photo.jpg"
// becomes "result.jpg" in the same folder. The extension also decides the format written.
BatchTargetNames::BatchTargetNames(const juce::File& output, const juce::File& input)
    : first(output.getFileExtension().isEmpty() ? output.getSiblingFile(output.getFileName() + input.getFileExtension())
                                                : output)
{
}

// Number 0 is the plain name; with "result.jpg" number 2 gives "result (2).jpg". Folder and
// extension are the same for every number.
juce::File BatchTargetNames::operator[](int number) const
{
    if (number == 0)
        return first;
    return first.getSiblingFile(first.getFileNameWithoutExtension() + " (" + juce::String(number) + ")" +
                                first.getFileExtension());
}

// Counts up from `from` to the first name not in use. symlink_status does not follow links, so a
// link pointing nowhere counts as taken too. The answer holds only for the moment of asking, which
// is why writeNewPhotoFile still expects EEXIST.
int BatchTargetNames::firstFree(int from) const
{
    int number = from;
    std::error_code error;
    while (std::filesystem::exists(std::filesystem::symlink_status(FileNameBytes::pathOf((*this)[number]), error)))
        ++number;
    return number;
}

// Encodes once and repeats only the naming. The picture is encoded without a copy, so its pixels
// may be changed afterwards; a caller who still needs them has to keep its own.
NewPhotoFile writeNewPhotoFile(SxImageRgbaBytes& picture, const BatchTargetNames& names, const PhotoMetadata& metadata)
{
    int number = names.firstFree();
    juce::File name = names[number];
    // Chosen once from the first name; it stays right for later names because the numbers never
    // change the extension.
    const PhotoFileFormat format = photoFormatForName(name.getFullPathName());
    if (format == PhotoFileFormat::none || picture.isEmpty())
        return { false, name, 0 };
    RenderPhases::Scope phase("encode: pixels encoded");
    ReplacingFile file(FileNameBytes::pathOf(name), ReplacingFile::Existing::keep);
    if (!file.isOpen() || !encodeInto(picture, format, metadata, file))
        return { false, name, file.error() };
    phase.next("encode: file synced and named");
    // Called after the name was found free and before it is claimed, so a test can occupy it in
    // between and bring about the retry below.
    if (beforeNewFileNamed != nullptr)
        beforeNewFileNamed(name);
    // Suppose "result.jpg" was free at the search but has appeared since: commitAs fails with
    // EEXIST, the search resumes at 1, and the same encoded file is offered as "result (1).jpg".
    // Any other error ends the loop, as another name is not expected to cure it.
    while (!file.commitAs(FileNameBytes::fromText(name.getFileName())))
    {
        if (file.error() != EEXIST)
            return { false, name, file.error() };
        number = names.firstFree(number + 1);
        name = names[number];
    }
    return { true, name, 0 };
}

// Opens a file for the target without encoding or committing anything, and hands back the error
// that opening left.
int newFileError(const juce::File& target)
{
    return ReplacingFile(FileNameBytes::pathOf(target), ReplacingFile::Existing::keep).error();
}

juce::String describeWriteFailure(int error, const juce::File& target)
{
    const juce::String file = target.getFullPathName();
    const juce::String folder = target.getParentDirectory().getFullPathName();
    switch (error)
    {
    case 0:
        return "the picture could not be encoded: " + file;
    case ENOENT:
    case ENOTDIR:
    {
        // A folder of a pseudo file system answers ENOENT to a file made in it.
        std::error_code ignored;
        if (std::filesystem::is_directory(FileNameBytes::pathOf(target.getParentDirectory()), ignored))
            return "no file can be made in: " + folder;
        return "the output folder does not exist: " + folder;
    }
    case EACCES:
    case EPERM:
        return "no permission to write into: " + folder;
    case EROFS:
        return "the output folder is on a read-only file system: " + folder;
    case ENOSPC:
        return "the disk is full: " + file;
    case EDQUOT:
        return "the disk quota is used up: " + file;
    case EFBIG:
    {
        // A write past the process's file-size limit fails so too, where XFSZ is ignored.
        rlimit limit {};
        // EFBIG does not say which limit was hit, so when the process has one the message names
        // both possible causes.
        if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY)
            return "the output is larger than the file-size limit (" +
                   juce::String(static_cast<juce::int64>(limit.rlim_cur)) +
                   " bytes, see ulimit -f) or too large for its file system: " + file;
        return "the output is too large for its file system: " + file;
    }
    case ENAMETOOLONG:
    {
        // Lengths are counted in bytes, not characters, as the system's limits are. PATH_MAX
        // includes the terminating null, so the longest usable path is one byte shorter, which is
        // the number the message gives.
        const size_t pathBytes = FileNameBytes::fromText(folder).size();
        if (pathBytes >= PATH_MAX)
            return "the output folder's path is too long (" + juce::String(pathBytes) + " bytes, at most " +
                   juce::String(PATH_MAX - 1) + "): " + folder;
        // pathconf asks the folder's own file system; it returns -1 when it fails or knows no
        // limit, and NAME_MAX then stands in.
        const long limit = ::pathconf(FileNameBytes::fromText(folder).c_str(), _PC_NAME_MAX);
        return "the output file name is too long (" +
               juce::String(FileNameBytes::fromText(target.getFileName()).size()) + " bytes, at most " +
               juce::String(limit > 0 ? limit : NAME_MAX) + "): " + file;
    }
    default:
        return "could not write the output (" + juce::String(std::strerror(error)) + "): " + file;
    }
}

// The hook stays set for later calls of writeNewPhotoFile until it is replaced; null turns it off.
void setBeforeNewFileNamed(void (*hook)(const juce::File& name))
{
    beforeNewFileNamed = hook;
}
