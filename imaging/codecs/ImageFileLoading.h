#pragma once

#include "SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

// Reads an image file for an image slot or as the photo: a new image owned by
// the caller (it holds the single reference), or null on any failure.
//
// A file whose name ends with "TIF" or "TIFF" (any case; the end of the name,
// not its extension) is read by libtiff and by nothing else. Any other file
// goes through the decoder list, which recognises the data by its content; when
// the name ends with "JPG" or "JPEG" (any case) the photo is then turned upright
// from the file's Exif orientation (6, 3 and 8; mirrored orientations are left
// as they are).
SxImageRgbaBytes* loadImageFile(juce::File file);

// The same, also handing over the decoded image's properties ("resX", "resY"
// and the kept JPEG markers; empty for TIFF files and on failure). When the
// photo was turned upright, the orientation in its kept Exif marker is set to
// 1, so that the photo written back is not turned a second time by viewers.
SxImageRgbaBytes* loadImageFile(juce::File file, juce::NamedValueSet& properties);
