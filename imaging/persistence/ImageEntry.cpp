/*
 * Turns images into text for a property set and back, and keeps uncompressed copies in files.
 * Saving puts a 5-byte header and the pixels through one deflate stream, and blockText writes the
 * result as base-64 characters. Loading reverses this: blockFromText recovers the bytes,
 * EntryReader inflates the header, and readPixels checks the declared size before it allocates and
 * fills the image. writeRawFile and readRawFile bypass the text and use a 4-byte size header
 * followed by plain pixels.
 */
#include "ImageEntry.h"

#include "ImageLimits.h"
#include "PixelMemory.h"
#include "RegularFileInput.h"
#include "ReplacingFile.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"

#include "Folders.h"
#include "ProductInfo.h"

#include <zlib.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cstring>
#include <filesystem>
#include <utility>

namespace
{
    // A character's place is its six-bit value, so '.' is 0 as well as the mark that ends the byte
    // count. Only the first dot is the separator; later ones are data.
    constexpr char alphabet[] = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    // One flag byte, then width and height in two bytes each.
    constexpr size_t headerBytes = 5;

    // No deflate stream inflates to more than 1032 times its own size (a
    // 258-byte match coded in two bits); a declared size beyond that is a lie.
    constexpr int64_t maxInflationRatio = 1032;

    // Maps a character to its six-bit value, or to -1 when it is outside the alphabet. The loop
    // stops at 64, so the string's terminating zero stays at -1.
    constexpr std::array<int8_t, 256> makeDecodingTable()
    {
        std::array<int8_t, 256> table {};
        for (auto& value : table)
            value = -1;
        for (int i = 0; i < 64; ++i)
            table[(uint8_t) alphabet[i]] = (int8_t) i;
        return table;
    }

    constexpr std::array<int8_t, 256> decodingTable = makeDecodingTable();

    // zlib hands lengths over as 32-bit counts.
    uInt chunkOf(size_t size) { return (uInt) std::min<size_t>(size, UINT_MAX); }

    // Inflates the compressed form: the header at construction, then the pixels.
    class EntryReader
    {
    public:
        // The members below the header fields start out zeroed, which inflateInit2 needs for its
        // default allocator. If the stream cannot be opened or the text holds no block,
        // inflateInto supplies nothing and the flag and sizes stay 0, which readPixels takes as no
        // image. The header must be read here, before any pixels, because the stream only moves
        // forward.
        explicit EntryReader(const juce::String& text) : compressed(ImageEntry::blockFromText(text))
        {
            open = inflateInit2(&stream, 15) == Z_OK;
            stream.next_in = compressed.data();
            uint8_t flagByte = 0;
            inflateInto(&flagByte, 1);
            flag = flagByte;
            width = readInt16();
            if (width != 0)
                height = readInt16();
        }

        ~EntryReader()
        {
            if (open)
                inflateEnd(&stream);
        }

        // A copy would share zlib's internal state and end the same stream twice.
        EntryReader(const EntryReader&) = delete;
        EntryReader& operator=(const EntryReader&) = delete;

        // Non-zero when the four bytes of each pixel are stored in reverse; readColour puts them
        // back.
        uint8_t flag = 0;
        int width = 0;
        int height = 0;

        // Whether width × height pixels of the given size may be allocated: a
        // size within the image limits that the compressed bytes could supply.
        bool canHoldPixels(int bytesPerPixel) const
        {
            if (!ImageLimits::isAcceptableSize(width, height))
                return false;
            // The header inflates from the same stream, so it counts too. With 100 compressed
            // bytes the limit is 103200: 160 × 160 pixels of four bytes need 102405 and pass, 161
            // × 161 need 103689 and are refused.
            const int64_t needed = (int64_t) width * height * bytesPerPixel + (int64_t) headerBytes;
            return needed <= maxInflationRatio * (int64_t) compressed.size();
        }

        // Inflates up to size bytes; returns how many the stream supplied.
        size_t inflateInto(uint8_t* destination, size_t size)
        {
            // Each round works out afresh what is left of input and output, since zlib's counts
            // are 32-bit and one call may not cover everything. next_in carries the position from
            // one call to the next, so the pixels continue where the header stopped.
            size_t produced = 0;
            while (open && !ended && produced < size)
            {
                const size_t consumed = (size_t) (stream.next_in - compressed.data());
                stream.avail_in = chunkOf(compressed.size() - consumed);
                stream.next_out = destination + produced;
                stream.avail_out = chunkOf(size - produced);
                const uInt before = stream.avail_out;
                const int result = inflate(&stream, Z_NO_FLUSH);
                produced += before - stream.avail_out;
                // The end of the stream, an error or a round without output ends reading for good.
                // Without the last case, input that runs out early would loop forever.
                if (result != Z_OK || before == stream.avail_out)
                    ended = true;
            }
            return produced;
        }

    private:
        std::vector<uint8_t> compressed;
        z_stream stream {};
        bool open = false;
        bool ended = false;

        // A 16-bit little-endian size, or 0 when two bytes cannot be read. Sizes
        // above 32767 are never written, and the image limits refuse them.
        int readInt16()
        {
            uint8_t bytes[2] = {};
            if (inflateInto(bytes, 2) < 2)
                return 0;
            return bytes[0] | (bytes[1] << 8);
        }
    };

    // Reads the pixels of the entry into a zero-filled image of its declared
    // size, or leaves the image empty when that size is refused.
    template <typename Image>
    void readPixels(EntryReader& reader, Image& image, int bytesPerPixel)
    {
        if (reader.width == 0 || reader.height == 0 || !reader.canHoldPixels(bytesPerPixel))
            return;
        if (!image.allocate(reader.width, reader.height))
            return;
        // A stream that ends early is accepted: the pixels it did not supply stay zero.
        reader.inflateInto(image.data, (size_t) image.width * (size_t) image.height * (size_t) bytesPerPixel);
    }

    // Low byte first, as readInt16 expects: 320 is stored as 0x40, 0x01. Only the low 16 bits are
    // kept.
    void writeInt16(uint8_t* destination, int value)
    {
        destination[0] = (uint8_t) (value & 0xff);
        destination[1] = (uint8_t) ((value >> 8) & 0xff);
    }

    // The leading decimal number of the text before end (white space and a sign
    // allowed), held at a bound far above any block a text can carry.
    int64_t leadingCount(const char* text, const char* end)
    {
        while (text < end && (*text == ' ' || (*text >= '\t' && *text <= '\r')))
            ++text;
        const bool negative = text < end && *text == '-';
        if (text < end && (*text == '-' || *text == '+'))
            ++text;
        int64_t count = 0;
        // The cap also keeps count * 10 from overflowing on a long run of digits. No digits at all
        // give 0.
        for (; text < end && *text >= '0' && *text <= '9'; ++text)
            count = std::min<int64_t>(count * 10 + (*text - '0'), INT64_C(1) << 40);
        return negative ? -count : count;
    }

    // The compressed form under key + "_data", or the raw form: the sizes as
    // floats and the uncompressed bytes.
    void saveEntry(SxPropertySet& set, const juce::String& key, bool raw, int width, int height,
                   const uint8_t* pixels, size_t pixelBytes)
    {
        if (raw)
        {
            set.setFloat(key + "_width", (float) width);
            set.setFloat(key + "_height", (float) height);
            set.setString(key + "_data", ImageEntry::blockText(pixels, pixelBytes));
            return;
        }
        set.setString(key + "_data", ImageEntry::compressedText(width, height, pixels, pixelBytes));
    }

    // Shared by writeRawFile and readRawFile, so that a name leads both to the same file.
    std::filesystem::path rawFilePath(const juce::String& fileName)
    {
        return platform::applicationDataFolder() / ProductInfo::get().getProductName().toStdString()
               / fileName.toStdString();
    }
}

namespace ImageEntry
{
    // Writes the byte count, a dot and the bytes in groups of six bits, lowest bits first. There
    // is no padding; the count tells the reader where the data ends. The single byte 0xFF becomes
    // "1.+C": its low six bits are 63, '+', and the remaining two are 3, 'C'.
    juce::String blockText(const uint8_t* bytes, size_t size)
    {
        std::string text = std::to_string(size) + ".";
        const size_t start = text.size();
        // Rounds up to whole characters: 1, 2 and 3 bytes take 2, 3 and 4.
        text.resize(start + (size * 8 + 5) / 6);
        char* out = text.data() + start;
        size_t i = 0;
        for (; i + 3 <= size; i += 3)
        {
            const uint32_t bits = bytes[i] | (bytes[i + 1] << 8) | ((uint32_t) bytes[i + 2] << 16);
            *out++ = alphabet[bits & 63];
            *out++ = alphabet[(bits >> 6) & 63];
            *out++ = alphabet[(bits >> 12) & 63];
            *out++ = alphabet[bits >> 18];
        }
        // One or two bytes remain, which fill two or three characters; the unused high bits are
        // zero.
        if (i < size)
        {
            const size_t left = size - i;
            const uint32_t bits = bytes[i] | (left > 1 ? bytes[i + 1] << 8 : 0);
            *out++ = alphabet[bits & 63];
            *out++ = alphabet[(bits >> 6) & 63];
            if (left > 1)
                *out++ = alphabet[(bits >> 12) & 63];
        }
        return juce::String(text.data(), text.size());
    }

    // The reverse of blockText. Characters outside the alphabet are skipped, so line breaks within
    // the data do no harm. Text without a dot gives an empty block.
    std::vector<uint8_t> blockFromText(const juce::String& text)
    {
        const char* raw = text.toRawUTF8();
        const char* dot = std::strchr(raw, '.');
        if (dot == nullptr)
            return {};

        const char* characters = dot + 1;
        int64_t usable = 0;
        for (const char* c = characters; *c != 0; ++c)
            usable += decodingTable[(uint8_t) *c] >= 0 ? 1 : 0;
        // The declared count can shorten the block but never extend it beyond what the characters
        // carry: "999.+C" still gives one byte, and a negative count gives none.
        const int64_t size = std::clamp<int64_t>(leadingCount(raw, dot), 0, usable * 6 / 8);

        std::vector<uint8_t> block((size_t) size);
        uint32_t bits = 0;
        int bitCount = 0;
        size_t filled = 0;
        for (const char* c = characters; *c != 0 && filled < block.size(); ++c)
        {
            const int value = decodingTable[(uint8_t) *c];
            if (value < 0)
                continue;
            // New bits go above those still waiting, and a byte is taken from the bottom once
            // eight are there. For "+C", 63 | 3 << 6 gives 255. Fewer than eight bits wait before
            // each character, so the 32-bit store cannot overflow.
            bits |= (uint32_t) value << bitCount;
            bitCount += 6;
            if (bitCount >= 8)
            {
                block[filled++] = (uint8_t) (bits & 0xff);
                bits >>= 8;
                bitCount -= 8;
            }
        }
        return block;
    }

    // Deflates the header and pixels as one stream and returns it as block text, or an empty
    // string when zlib fails. The flag byte stays 0, so readColour leaves the channel order of
    // such an entry alone.
    juce::String compressedText(int width, int height, const uint8_t* pixels, size_t pixelBytes)
    {
        uint8_t header[headerBytes] = { 0 };
        writeInt16(header + 1, width);
        writeInt16(header + 3, height);

        z_stream stream {};
        if (deflateInit2(&stream, 9, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            return {};
        // deflateBound covers the worst case for this many input bytes, so the buffer never has to
        // grow.
        std::vector<uint8_t> compressed(deflateBound(&stream, (uLong) (headerBytes + pixelBytes)));
        size_t written = 0;

        // Feeds one block; the last one finishes the stream.
        const auto feed = [&](const uint8_t* next, size_t left, bool last)
        {
            for (;;)
            {
                const uInt chunk = chunkOf(left);
                // The finishing mode may be used only when this chunk holds all the remaining
                // input, as zlib accepts no new input after it.
                const int mode = last && chunk == left ? Z_FINISH : Z_NO_FLUSH;
                stream.next_in = const_cast<Bytef*>(next);
                stream.avail_in = chunk;
                stream.next_out = compressed.data() + written;
                stream.avail_out = chunkOf(compressed.size() - written);
                const int result = deflate(&stream, mode);
                const size_t consumed = chunk - stream.avail_in;
                const size_t produced = (size_t) (stream.next_out - (compressed.data() + written));
                next += consumed;
                left -= consumed;
                written += produced;
                if (result == Z_STREAM_END || (mode == Z_NO_FLUSH && left == 0))
                    return true;
                // A call that neither takes input nor gives output would repeat forever, so it
                // counts as a failure.
                if (result == Z_STREAM_ERROR || (consumed == 0 && produced == 0))
                    return false;
            }
        };
        // The pixel block is fed even when it is empty, because that call finishes the stream.
        // deflateEnd follows on failure as well, to release zlib's memory.
        const bool complete = feed(header, headerBytes, false) && feed(pixels, pixelBytes, true);
        deflateEnd(&stream);
        return complete ? blockText(compressed.data(), written) : juce::String();
    }

    // Null is returned only for empty text. Text that is damaged or declares a refused size still
    // gives a new image, without pixels, so a caller must check the data and not just the pointer.
    SxImageRgbaBytes* readColour(const juce::String& text)
    {
        if (text.isEmpty())
            return nullptr;
        auto* image = new SxImageRgbaBytes();
        EntryReader reader(text);
        readPixels(reader, *image, SxImageRgbaBytes::bytesPerPixel);
        if (reader.flag != 0 && image->data != nullptr)
        {
            uint8_t* pixel = image->data;
            const uint8_t* end = pixel + image->rowBytes() * (size_t) image->height;
            // Reverses each pixel in place: bytes 1 2 3 4 become 4 3 2 1.
            for (; pixel != end; pixel += 4)
            {
                std::swap(pixel[0], pixel[3]);
                std::swap(pixel[1], pixel[2]);
            }
        }
        image->ownsData = true;
        return image;
    }

    // Follows readColour with one byte per pixel. The flag has no effect, as a single byte has no
    // order to reverse.
    SxImageAlphaByte* readAlpha(const juce::String& text)
    {
        if (text.isEmpty())
            return nullptr;
        auto* image = new SxImageAlphaByte();
        EntryReader reader(text);
        readPixels(reader, *image, 1);
        return image;
    }
}

void SxImageRgbaBytes::saveToSet(SxPropertySet& set, const juce::String& key, bool raw) const
{
    // An image without pixels is saved with its sizes and zero pixel bytes, so a null pointer is
    // never read.
    saveEntry(set, key, raw, width, height, data, data != nullptr ? rowBytes() * (size_t) height : 0);
}

SxImageRgbaBytes* SxImageRgbaBytes::loadFromSet(const SxPropertySet& set, const juce::String& key)
{
    return ImageEntry::readColour(set.getValue(key + "_data"));
}

void SxImageAlphaByte::saveToSet(SxPropertySet& set, const juce::String& key, bool raw) const
{
    saveEntry(set, key, raw, width, height, data, data != nullptr ? (size_t) width * (size_t) height : 0);
}

SxImageAlphaByte* SxImageAlphaByte::loadFromSet(const SxPropertySet& set, const juce::String& key)
{
    return ImageEntry::readAlpha(set.getValue(key + "_data"));
}

bool SxImageRgbaBytes::writeRawFile(const juce::String& name, juce::String* reason) const
{
    // The old file goes first, so a picture refused below does not leave an earlier one under this
    // name. An error from the removal is ignored.
    const std::filesystem::path path = rawFilePath(name);
    std::error_code ignored;
    std::filesystem::remove(path, ignored);

    // The file's 16-bit fields hold sizes up to 32767 only.
    if (width < 0 || height < 0 || width > ImageLimits::maxSide || height > ImageLimits::maxSide
        || (data == nullptr && width > 0 && height > 0))
    {
        if (reason != nullptr)
            *reason = "the picture is larger than " + juce::String(ImageLimits::maxSide) + " pixels on a side";
        return false;
    }

    uint8_t header[4];
    writeInt16(header, width);
    writeInt16(header + 2, height);
    ReplacingFile file(path);
    const size_t pixelBytes = data != nullptr ? rowBytes() * (size_t) height : 0;
    // The order matters: commit is reached only once the header and the pixels have both been
    // written.
    if (file.write(header, sizeof header) && file.write(data, pixelBytes) && file.commit())
        return true;
    if (reason != nullptr)
        *reason = std::generic_category().message(file.error());
    return false;
}

bool SxImageRgbaBytes::readRawFile(const juce::String& name)
{
    // Earlier contents are dropped before the file is opened, so a failed read never leaves the
    // previous picture in place.
    allocate(0, 0);
    fileName = juce::String();
    deleteFileOnDestroy = false;

    RegularFileInput in(juce::File(juce::String(rawFilePath(name).string())));
    if (!in.openedOk())
        return false;

    const auto readInt16 = [&in]()
    {
        uint8_t bytes[2];
        // A short read gives 0, so a file cut within its header is treated as having no picture.
        return in.read(bytes, 2) == 2 ? bytes[0] | (bytes[1] << 8) : 0;
    };
    const int fileWidth = readInt16();
    const int fileHeight = fileWidth != 0 ? readInt16() : 0;
    // The declared sizes are kept even when the pixels cannot be read; false is what tells the
    // caller that there are none.
    width = fileWidth;
    height = fileHeight;
    if (fileHeight == 0)
        return false;

    // A file shorter than its declared pixels is a damaged cache, not a photo.
    const int64_t pixelBytes = PixelMemory::byteSize(fileWidth, fileHeight, bytesPerPixel);
    // The length, less the 4-byte header, is compared before allocating, so a short file costs no
    // pixel memory. Extra bytes at the end are accepted.
    if (pixelBytes <= 0 || in.getTotalLength() - 4 < pixelBytes || !allocate(fileWidth, fileHeight)
        || in.read(data, (int) pixelBytes) != (int) pixelBytes)
    {
        // Discards pixels that were only partly read, then sets the declared sizes again after the
        // reset.
        allocate(0, 0);
        width = fileWidth;
        height = fileHeight;
        return false;
    }
    return true;
}
