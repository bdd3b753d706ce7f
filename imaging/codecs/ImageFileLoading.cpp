#include "ImageFileLoading.h"

#include "DefaultImageFormats.h"
#include "ExifOrientation.h"
#include "TiffImageReader.h"

#include <memory>

namespace
{
    struct ImageRelease
    {
        void operator()(SxImageRgbaBytes* image) const { image->release(); }
    };
    using ImagePtr = std::unique_ptr<SxImageRgbaBytes, ImageRelease>;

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

    SxImageRgbaBytes* turnedUpright(const SxImageRgbaBytes& image, int orientation)
    {
        switch (orientation)
        {
            case 6: return image.rotate90CW();
            case 3: return image.rotate180();
            case 8: return image.rotate90CCW();
            default: return nullptr;
        }
    }
}

SxImageRgbaBytes* loadImageFile(juce::File file)
{
    juce::NamedValueSet properties;
    return loadImageFile(std::move(file), properties);
}

SxImageRgbaBytes* loadImageFile(juce::File file, juce::NamedValueSet& properties)
{
    properties.clear();
    if (hasTiffName(file))
        return readTiffImage(file);

    // Any framework image of the decode is gone before the photo is turned, so
    // at most two copies of the pixels exist at once.
    ImagePtr image(DefaultImageFormats::loadImage(file, properties));
    if (image == nullptr || !hasJpegName(file))
        return image.release();

    if (SxImageRgbaBytes* upright = turnedUpright(*image, ExifOrientation::read(file)))
    {
        image.reset(upright);
        ExifOrientation::markUpright(properties);
    }
    return image.release();
}
