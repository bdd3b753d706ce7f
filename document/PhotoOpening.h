#pragma once

#include "ImageFileLoading.h"
#include "RawCopyWriter.h"
#include "SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

#include <memory>

// The open photo: the full-size picture as read and turned upright, its
// preview, and what the save writes back (resolution and the image properties
// the reader attached, among them the kept JPEG markers). The full-size picture
// is not changed while its raw copy is being written.
struct OpenedPhoto
{
    SxRef<SxImageRgbaBytes> originalImage;
    // Writes the raw copy of the full-size picture; the photo waits for it when it goes.
    std::unique_ptr<RawCopyWriter> rawCopy;
    SxRef<SxImageRgbaBytes> previewImage;
    juce::String currentImagePath;
    float imageResolutionX = 72.0f;
    float imageResolutionY = 72.0f;
    juce::NamedValueSet imageProperties;
};

// The name of the raw copy of the opened photo in the product's folder.
inline constexpr const char* rawCopyFileName = "origBeforeEdit.tmp";

// The preview is fitted into this box (inclusive edges), enlarging small photos.
inline constexpr int maxPreviewSide = 1400;

// How photos are taken in: the product's answers, which the main component
// passes on. The defaults are this product's.
struct PhotoIntake
{
    // Whether a photo wider or taller than imageSizeLimit is scaled down on
    // opening so that its longer side is imageSizeLimit pixels.
    bool limitsImageSize = false;
    int imageSizeLimit = 4096;
    // The box the preview is fitted into (inclusive edges).
    SxBounds maxPreviewRect { 0.0f, 0.0f, static_cast<float>(maxPreviewSide), static_cast<float>(maxPreviewSide) };
    // The preview is drawn with box averaging instead of bilinear sampling.
    bool useHighQualityPreview = false;
    // The preview is run through the unsharp mask with sigma 0.65 and amount 0.65.
    bool blursPreview = false;
    // Whether an opened photo gets its raw copy, which only the window's crop
    // reads back: the batch mode, which never crops, writes none, so that it
    // leaves the copy of a photo open in a window alone.
    bool writesRawCopy = true;
};

// The preview size of a photo: its box (0, 0, width - 1, height - 1) fitted
// into the preview box in whole numbers, so that with the product's box
// (0, 0, 1400, 1400) the longer side is 1401 pixels.
juce::Point<int> previewSizeFor(int width, int height, const SxBounds& maxPreviewRect = PhotoIntake().maxPreviewRect);

// Reads the photo file with readImageFile (TIFF by its name, everything else by
// the decoder list, JPEG names turned upright and their resolution taken from
// their Exif data), scales it down to the intake's size limit when the intake
// limits it, makes the preview and then, when the intake writes one, starts
// writing the raw copy "origBeforeEdit.tmp" into the product's folder (after
// any raw copy of `photo` is complete). On success (a damaged file opens with
// what could be decoded) the photo replaces what `photo` held; on any failure
// `photo` is left untouched, no raw copy is written and the result is false.
// `*status`, when given, tells how the file was read.
bool openPhoto(const juce::File& file, OpenedPhoto& photo, ImageFileStatus* status = nullptr,
               const PhotoIntake& intake = {});

// Makes the photo's preview from its original as the intake says (see
// previewSizeFor); false, with no preview, when there is no original or no
// memory for the preview.
bool makePreview(OpenedPhoto& photo, const PhotoIntake& intake = {});

// Makes `picture` the photo's full-size picture (a crop of it, say) with a new
// preview; the path, resolution, properties and raw copy stay. False, with the
// photo untouched, for an empty picture or when the preview cannot be made.
bool replacePicture(OpenedPhoto& photo, SxRef<SxImageRgbaBytes> picture, const PhotoIntake& intake = {});
