#include "PhotoOpening.h"

#include "FileNameBytes.h"
#include "Resampling.h"
#include "UnsharpMask.h"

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
        TIFF* tiff = TIFFOpen(FileNameBytes::pathOf(file).c_str(), "r");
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
    SxRef<SxImageRgbaBytes> previewOf(const SxImageRgbaBytes& original, const PhotoIntake& intake)
    {
        const juce::Point<int> size = previewSizeFor(original.width, original.height, intake.maxPreviewRect);
        auto preview = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(size.x, size.y));
        if (!preview || preview->isEmpty())
            return {};
        preview->drawScaled(
            original,
            SxBounds(0.0f, 0.0f, static_cast<float>(original.width - 1), static_cast<float>(original.height - 1)),
            SxBounds(0.0f, 0.0f, static_cast<float>(size.x - 1), static_cast<float>(size.y - 1)),
            intake.useHighQualityPreview ? ScaleFilter::boxAverage : ScaleFilter::bilinear);
        // Despite the flag's name the preview is sharpened, not blurred: the unsharp mask's own
        // description names this very call (sigma 0.65, amount 0.65) as keeping a downscaled
        // preview as crisp as the photo. The plain blur is offered beside it (gaussianBlur).
        // The product never takes this path.
        if (intake.blursPreview)
            unsharpMask(*preview, *preview, 0.65, 0.65);
        return preview;
    }

    // Scales the picture down in place so that it fits a square of `limit`
    // pixels, when it is wider or taller. False when the smaller picture
    // cannot be allocated.
    bool limitSize(SxImageRgbaBytes& picture, int limit)
    {
        if (picture.width <= limit && picture.height <= limit)
            return true;
        const juce::Point<int> size =
            previewSizeFor(picture.width, picture.height,
                           SxBounds(0.0f, 0.0f, static_cast<float>(limit - 1), static_cast<float>(limit - 1)));
        return picture.resize(size.x, size.y);
    }
} // namespace

juce::Point<int> previewSizeFor(int width, int height, const SxBounds& maxPreviewRect)
{
    SxBounds box(0.0f, 0.0f, static_cast<float>(width - 1), static_cast<float>(height - 1));
    box.fitInside(maxPreviewRect);
    return { static_cast<int>(box.right - box.left) + 1, static_cast<int>(box.bottom - box.top) + 1 };
}

bool openPhoto(const juce::File& file, OpenedPhoto& photo, ImageFileStatus* status, const PhotoIntake& intake)
{
    ImageFileContents contents = readImageFile(file);
    if (status != nullptr)
        *status = contents.status;
    if (!contents.image)
        return false;

    OpenedPhoto opened;
    opened.currentImagePath = file.getFullPathName();
    opened.originalImage = std::move(contents.image);
    if (intake.limitsImageSize && !limitSize(*opened.originalImage, intake.imageSizeLimit))
        return false;
    opened.imageProperties = std::move(contents.properties);
    if (hasTiffName(file))
        readTiffResolution(file, opened.imageResolutionX, opened.imageResolutionY);
    else
    {
        opened.imageResolutionX = resolutionProperty(opened.imageProperties, "resX");
        opened.imageResolutionY = resolutionProperty(opened.imageProperties, "resY");
    }

    if (!makePreview(opened, intake))
        return false;

    // Only a photo that opened gets its raw copy, and one copy is written at a
    // time, so the file holds the photo opened last.
    if (photo.rawCopy)
        photo.rawCopy->finish();
    if (intake.writesRawCopy)
        opened.rawCopy = std::make_unique<RawCopyWriter>(opened.originalImage);
    photo = std::move(opened);
    return true;
}

bool makePreview(OpenedPhoto& photo, const PhotoIntake& intake)
{
    if (!photo.originalImage || photo.originalImage->isEmpty())
        return false;
    photo.previewImage = previewOf(*photo.originalImage, intake);
    return static_cast<bool>(photo.previewImage);
}

bool replacePicture(OpenedPhoto& photo, SxRef<SxImageRgbaBytes> picture, const PhotoIntake& intake)
{
    if (!picture || picture->isEmpty())
        return false;
    SxRef<SxImageRgbaBytes> preview = previewOf(*picture, intake);
    if (!preview)
        return false;
    photo.originalImage = std::move(picture);
    photo.previewImage = std::move(preview);
    return true;
}
