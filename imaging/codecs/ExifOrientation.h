#pragma once

#include <juce_core/juce_core.h>

// The Exif Orientation tag (274) of JPEG photos.
namespace ExifOrientation
{
    // The orientation (1 to 8) in the primary image directory of the file's Exif
    // data, or 0 when the file cannot be read, is not a JPEG file or has none.
    // Each call reads the file afresh.
    int read(const juce::File& file);

    // Sets the orientation to 1 in every kept Exif APP1 marker of the image
    // properties (see SxImageMarkers), for an image that has been turned
    // upright: written back unchanged, the marker would make viewers turn the
    // saved photo a second time. Only the two bytes of the value change. Returns
    // whether any marker changed.
    bool markUpright(juce::NamedValueSet& properties);
}
