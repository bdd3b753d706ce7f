#include "ExifOrientation.h"

#include "SxImageMarkers.h"

#include <cstring>

namespace
{
    constexpr int orientationTag = 0x0112;
    constexpr int shortType = 3;
    constexpr size_t exifHeaderSize = 6; // "Exif\0\0"

    // Reads integers of the TIFF structure inside an Exif payload in its byte
    // order; every read is checked against the payload's end.
    class TiffBytes
    {
    public:
        TiffBytes(uint8_t* start, size_t size) : data(start), length(size) {}

        bool readByteOrder()
        {
            if (length < 8)
                return false;
            if (data[0] == 'I' && data[1] == 'I')
                bigEndian = false;
            else if (data[0] == 'M' && data[1] == 'M')
                bigEndian = true;
            else
                return false;
            uint32_t magic = 0;
            return read16(2, magic) && magic == 42;
        }

        bool read16(size_t at, uint32_t& value) const
        {
            if (at > length || length - at < 2)
                return false;
            value = bigEndian ? static_cast<uint32_t>(data[at] << 8 | data[at + 1])
                              : static_cast<uint32_t>(data[at + 1] << 8 | data[at]);
            return true;
        }

        bool read32(size_t at, uint32_t& value) const
        {
            uint32_t first = 0, second = 0;
            if (!read16(at, first) || !read16(at + 2, second))
                return false;
            value = bigEndian ? first << 16 | second : second << 16 | first;
            return true;
        }

        void write16(size_t at, uint32_t value)
        {
            data[at + (bigEndian ? 0 : 1)] = static_cast<uint8_t>(value >> 8);
            data[at + (bigEndian ? 1 : 0)] = static_cast<uint8_t>(value);
        }

    private:
        uint8_t* data;
        size_t length;
        bool bigEndian = false;
    };

    // Sets the orientation entry of the primary image directory to 1; returns
    // whether it held another value.
    bool markPayloadUpright(juce::MemoryBlock& payload)
    {
        if (payload.getSize() < exifHeaderSize || std::memcmp(payload.getData(), "Exif\0\0", exifHeaderSize) != 0)
            return false;

        TiffBytes tiff(static_cast<uint8_t*>(payload.getData()) + exifHeaderSize, payload.getSize() - exifHeaderSize);
        uint32_t directory = 0, entries = 0;
        if (!tiff.readByteOrder() || !tiff.read32(4, directory) || !tiff.read16(directory, entries))
            return false;

        for (uint32_t i = 0; i < entries; ++i)
        {
            const size_t entry = static_cast<size_t>(directory) + 2 + 12 * static_cast<size_t>(i);
            uint32_t tag = 0, type = 0, count = 0, value = 0;
            if (!tiff.read16(entry, tag) || !tiff.read16(entry + 2, type) || !tiff.read32(entry + 4, count)
                || !tiff.read16(entry + 8, value))
                return false;
            if (tag == orientationTag)
            {
                if (type != shortType || count < 1 || value == 1)
                    return false;
                tiff.write16(entry + 8, 1);
                return true;
            }
        }
        return false;
    }
}

namespace ExifOrientation
{
    SxImageRgbaBytes* upright(const SxImageRgbaBytes& stored, int orientation)
    {
        switch (orientation)
        {
            case 2: return stored.mirrorHorizontally();
            case 3: return stored.rotate180();
            case 4: return stored.mirrorVertically();
            case 5: return stored.transpose();
            case 6: return stored.rotate90CW();
            case 7: return stored.transverse();
            case 8: return stored.rotate90CCW();
            default: return nullptr;
        }
    }

    bool needsTurn(int orientation)
    {
        return orientation >= 2 && orientation <= 8;
    }

    bool markUpright(juce::NamedValueSet& properties)
    {
        bool changed = false;
        for (SxImageMarkers::Marker& marker : SxImageMarkers::read(properties))
            if (marker.code == 0xE1 && markPayloadUpright(marker.payload))
            {
                SxImageMarkers::replacePayload(properties, marker.index, marker.payload);
                changed = true;
            }
        return changed;
    }
}
