#pragma once

#include "SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

// The file formats a result is written in, chosen by the end of the target's
// name in any letter case.
enum class PhotoFileFormat
{
    none,
    png,
    tiff,
    jpeg
};

PhotoFileFormat photoFormatForName(const juce::String& path);

// What a save writes back of the opened photo.
struct PhotoMetadata
{
    float resolutionX = 72.0f;
    float resolutionY = 72.0f;
    juce::NamedValueSet properties;
};

// Writes the picture to the target through a temporary file in the target's
// folder that replaces the target only when complete. A JPEG is flattened onto
// opaque white first; PNG keeps alpha; TIFF is uncompressed 8-bit RGBA. The
// kept properties and the resolution go with PNG and JPEG, the resolution with
// TIFF. False, with the target as it was and no file left behind, when the name
// has no known ending or anything failed.
bool writePhotoFile(const SxImageRgbaBytes& picture, const juce::File& target, const PhotoMetadata& metadata);

// The same for a picture the caller has no further use for: it is written
// without a copy, and its pixels are changed on the way.
bool writePhotoFileInPlace(SxImageRgbaBytes& picture, const juce::File& target, const PhotoMetadata& metadata);

// The batch output's free name: an output without extension first gets the
// input's; while a file of that name exists, " (1)", " (2)", ... go between the
// file name's stem and its extension.
juce::File freeBatchTarget(const juce::File& output, const juce::File& input);
