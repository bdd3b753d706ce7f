#include "ImageFileLoading.h"

#include "DefaultImageFormats.h"
#include "ExifOrientation.h"
#include "ExifTags.h"
#include "ImageLimits.h"
#include "TiffImageReader.h"

namespace
{
    bool hasTiffName(const juce::File& file)
    {
        const juce::String name = file.getFileName();
        return name.endsWithIgnoreCase("TIF") || name.endsWithIgnoreCase("TIFF");
    }

    bool hasJpegName(const juce::File& file)
    {
        const juce::String name = file.getFileName();
        return name.endsWithIgnoreCase("JPG") || name.endsWithIgnoreCase("JPEG");
    }

    // Turns the photo upright and takes the print resolution from the file's Exif data.
    void applyExifTags(const juce::File& file, ImageFileContents& contents)
    {
        const ExifTags tags = ExifTags::read(file);
        // Any framework image of the decode is gone by now, so at most two copies
        // of the pixels exist at once.
        SxImageRgbaBytes* upright = ExifOrientation::upright(*contents.image, tags.orientation);
        if (upright != nullptr)
            contents.image = SxRef<SxImageRgbaBytes>::adopt(upright);
        // Pixels stored upright are upright too: orientation 1, or a value
        // outside 1 to 8, which viewers ignore. A turn that could not be made
        // keeps the stored orientation, which still describes the pixels.
        if (upright != nullptr || (tags.hasOrientation && !ExifOrientation::needsTurn(tags.orientation)))
            ExifOrientation::markUpright(contents.properties);
        if (tags.resolutionX > 0.0)
            contents.properties.set("resX", tags.resolutionX);
        if (tags.resolutionY > 0.0)
            contents.properties.set("resY", tags.resolutionY);
    }
}

ImageFileContents readImageFile(const juce::File& file)
{
    ImageFileContents contents;
    const ImageLimits::SizeRefusalWatch sizeWatch;
    bool damaged = false;
    contents.image = SxRef<SxImageRgbaBytes>::adopt(
        hasTiffName(file) ? readTiffImage(file, &damaged) : DefaultImageFormats::loadImage(file, contents.properties, &damaged));
    if (!contents.image || contents.image->isEmpty())
    {
        contents.image = {};
        contents.properties.clear();
        contents.status = sizeWatch.sawRefusal() ? ImageFileStatus::tooLarge : ImageFileStatus::unreadable;
        return contents;
    }
    if (hasJpegName(file))
        applyExifTags(file, contents);
    contents.status = damaged ? ImageFileStatus::damaged : ImageFileStatus::read;
    return contents;
}

SxImageRgbaBytes* loadImageFile(juce::File file)
{
    return readImageFile(file).image.detach();
}
