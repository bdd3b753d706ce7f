#include "ExifTags.h"

#include "RegularFileInput.h"

#include <memory>

#include <libexif/exif-data.h>
#include <libexif/exif-loader.h>

namespace
{
    constexpr int resolutionUnitInch = 2;
    constexpr int resolutionUnitCentimetre = 3;
    constexpr double centimetresPerInch = 2.54;

    struct LoaderRelease
    {
        void operator()(ExifLoader* loader) const { exif_loader_unref(loader); }
    };

    struct DataRelease
    {
        void operator()(ExifData* data) const { exif_data_unref(data); }
    };

    // The entry of the primary image directory, when it holds at least one
    // value of the given format.
    const ExifEntry* entryOf(ExifData& data, ExifTag tag, ExifFormat format)
    {
        const ExifEntry* entry = exif_content_get_entry(data.ifd[EXIF_IFD_0], tag);
        if (entry == nullptr || entry->format != format || entry->components < 1 || entry->data == nullptr
            || entry->size < exif_format_get_size(format))
            return nullptr;
        return entry;
    }

    int shortValue(ExifData& data, ExifTag tag, int missing)
    {
        const ExifEntry* entry = entryOf(data, tag, EXIF_FORMAT_SHORT);
        return entry != nullptr ? exif_get_short(entry->data, exif_data_get_byte_order(&data)) : missing;
    }

    // A resolution tag in the given unit as pixels per inch; 0 when unusable.
    double resolutionValue(ExifData& data, ExifTag tag, int unit)
    {
        const ExifEntry* entry = entryOf(data, tag, EXIF_FORMAT_RATIONAL);
        if (entry == nullptr)
            return 0.0;
        const ExifRational value = exif_get_rational(entry->data, exif_data_get_byte_order(&data));
        if (value.numerator == 0 || value.denominator == 0)
            return 0.0;
        const double perUnit = static_cast<double>(value.numerator) / value.denominator;
        switch (unit)
        {
            case resolutionUnitInch: return perUnit;
            case resolutionUnitCentimetre: return perUnit * centimetresPerInch;
            default: return 0.0; // no absolute unit
        }
    }
}

ExifTags ExifTags::read(const juce::File& file)
{
    ExifTags tags;
    const std::unique_ptr<ExifLoader, LoaderRelease> loader(exif_loader_new());
    if (loader == nullptr)
        return tags;
    // Fed from a file opened without blocking, until the loader has the Exif data it wants.
    RegularFileInput input(file);
    unsigned char chunk[1024];
    for (int got = input.read(chunk, sizeof chunk); got > 0; got = input.read(chunk, sizeof chunk))
        if (exif_loader_write(loader.get(), chunk, static_cast<unsigned int>(got)) == 0)
            break;

    const unsigned char* bytes = nullptr;
    unsigned int size = 0;
    exif_loader_get_buf(loader.get(), &bytes, &size);
    if (bytes == nullptr || size == 0)
        return tags;

    // The data as stored, without libexif's additions of mandatory entries (it
    // would add a resolution of 72 to a file that gives none).
    const std::unique_ptr<ExifData, DataRelease> data(exif_data_new());
    if (data == nullptr)
        return tags;
    exif_data_unset_option(data.get(), EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
    exif_data_load_data(data.get(), bytes, size);

    const int orientation = shortValue(*data, EXIF_TAG_ORIENTATION, -1);
    tags.hasOrientation = orientation >= 0;
    tags.orientation = orientation >= 1 && orientation <= 8 ? orientation : 0;
    // A missing unit means inches.
    const int unit = shortValue(*data, EXIF_TAG_RESOLUTION_UNIT, resolutionUnitInch);
    tags.resolutionX = resolutionValue(*data, EXIF_TAG_X_RESOLUTION, unit);
    tags.resolutionY = resolutionValue(*data, EXIF_TAG_Y_RESOLUTION, unit);
    return tags;
}
