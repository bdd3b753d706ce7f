#pragma once

#include "SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

// How reading an image file went.
enum class ImageFileStatus
{
    read,
    // The data ends early or holds pixel data that cannot be decoded: the image
    // holds what could be decoded, the rest filled in.
    damaged,
    // Refused for its size (see ImageLimits): no image.
    tooLarge,
    // Missing, not an image, or broken beyond use: no image.
    unreadable
};

// An image file as read: the pixels (null unless the status is read or
// damaged), the decoded image's properties ("resX", "resY" and the kept JPEG
// markers; empty for TIFF files and on failure) and how the read went.
struct ImageFileContents
{
    SxRef<SxImageRgbaBytes> image;
    juce::NamedValueSet properties;
    ImageFileStatus status = ImageFileStatus::unreadable;
};

// Reads an image file for an image slot or as the photo.
//
// A file whose name ends with "TIF" or "TIFF" (any case; the end of the name,
// not its extension) is read by libtiff and by nothing else. Any other file
// goes through the decoder list, which recognises the data by its content. When
// the name ends with "JPG" or "JPEG" (any case), the file's Exif data then
// counts: the photo is turned upright from its orientation (mirrored back for
// the mirrored ones) and the orientation in its kept Exif marker set to 1
// (also when it was outside 1 to 8 and the pixels stayed as stored), so that
// the photo written back is not turned a second time by viewers; and a print
// resolution the Exif data gives replaces "resX" or "resY".
ImageFileContents readImageFile(const juce::File& file);

// The image of readImageFile, or null; the caller holds the single reference.
SxImageRgbaBytes* loadImageFile(juce::File file);
