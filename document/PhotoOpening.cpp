#include "PhotoOpening.h"

#include "Resampling.h"

#include <tiffio.h>

namespace
{
    // The names loadImageFile reads with libtiff, whose resolution tags are read here.
    bool hasTiffName(const juce::File& file)
    {
        const juce::String name = file.getFileName();
        return name.endsWithIgnoreCase("TIF") || name.endsWithIgnoreCase("TIFF");
    }

    // The resolution tags of a TIFF file; a missing tag leaves its value.
    void readTiffResolution(const juce::File& file, float& x, float& y)
    {
        TIFFSetWarningHandler(nullptr);
        TIFFSetErrorHandler(nullptr);
        TIFF* tiff = TIFFOpen(file.getFullPathName().toRawUTF8(), "r");
        if (tiff == nullptr)
            return;
        float value = 0.0f;
        if (TIFFGetField(tiff, TIFFTAG_XRESOLUTION, &value) == 1 && value > 0.0f)
            x = value;
        if (TIFFGetField(tiff, TIFFTAG_YRESOLUTION, &value) == 1 && value > 0.0f)
            y = value;
        TIFFClose(tiff);
    }

    float resolutionProperty(const juce::NamedValueSet& properties, const char* name)
    {
        const juce::var* value = properties.getVarPointer(name);
        const float resolution = value != nullptr ? static_cast<float>(static_cast<double>(*value)) : 0.0f;
        return resolution > 0.0f ? resolution : 72.0f;
    }

    // The picture scaled into its preview size; null when that cannot be allocated.
    SxRef<SxImageRgbaBytes> previewOf(const SxImageRgbaBytes& original)
    {
        const juce::Point<int> size = previewSizeFor(original.width, original.height);
        auto preview = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(size.x, size.y));
        if (!preview || preview->isEmpty())
            return {};
        preview->drawScaled(
            original,
            SxBounds(0.0f, 0.0f, static_cast<float>(original.width - 1), static_cast<float>(original.height - 1)),
            SxBounds(0.0f, 0.0f, static_cast<float>(size.x - 1), static_cast<float>(size.y - 1)),
            ScaleFilter::bilinear);
        return preview;
    }
} // namespace

juce::Point<int> previewSizeFor(int width, int height)
{
    SxBounds box(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
    box.fitInside(SxBounds(0.0f, 0.0f, static_cast<float>(maxPreviewSide), static_cast<float>(maxPreviewSide)));
    return { static_cast<int>(box.right - box.left) + 1, static_cast<int>(box.bottom - box.top) + 1 };
}

bool openPhoto(const juce::File& file, OpenedPhoto& photo, ImageFileStatus* status)
{
    ImageFileContents contents = readImageFile(file);
    if (status != nullptr)
        *status = contents.status;
    if (!contents.image)
        return false;

    OpenedPhoto opened;
    opened.currentImagePath = file.getFullPathName();
    opened.originalImage = std::move(contents.image);
    opened.imageProperties = std::move(contents.properties);
    if (hasTiffName(file))
        readTiffResolution(file, opened.imageResolutionX, opened.imageResolutionY);
    else
    {
        opened.imageResolutionX = resolutionProperty(opened.imageProperties, "resX");
        opened.imageResolutionY = resolutionProperty(opened.imageProperties, "resY");
    }

    // One raw copy is written at a time, so the file holds the photo opened last.
    if (photo.rawCopy)
        photo.rawCopy->finish();
    opened.rawCopy = std::make_unique<RawCopyWriter>(opened.originalImage);

    if (!makePreview(opened))
        return false;
    photo = std::move(opened);
    return true;
}

bool makePreview(OpenedPhoto& photo)
{
    if (!photo.originalImage || photo.originalImage->isEmpty())
        return false;
    photo.previewImage = previewOf(*photo.originalImage);
    return static_cast<bool>(photo.previewImage);
}

bool replacePicture(OpenedPhoto& photo, SxRef<SxImageRgbaBytes> picture)
{
    if (!picture || picture->isEmpty())
        return false;
    SxRef<SxImageRgbaBytes> preview = previewOf(*picture);
    if (!preview)
        return false;
    photo.originalImage = std::move(picture);
    photo.previewImage = std::move(preview);
    return true;
}
