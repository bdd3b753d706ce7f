#pragma once

#include "SxImageRgbaBytes.h"

#include <juce_core/juce_core.h>

// The Exif Orientation tag (274) of JPEG photos (read with ExifTags).
namespace ExifOrientation
{
    // A new copy of a picture stored in the given orientation, turned upright
    // (for 2, 4, 5 and 7 also mirrored back); the caller holds its single
    // reference. Null for 1 and any value outside 1 to 8, which need no change,
    // and when the copy cannot be allocated.
    SxImageRgbaBytes* upright(const SxImageRgbaBytes& stored, int orientation);

    // Whether a picture stored in the given orientation must be turned or
    // mirrored to stand upright: 2 to 8.
    bool needsTurn(int orientation);

    // Sets the orientation to 1 in every kept Exif APP1 marker of the image
    // properties (see SxImageMarkers), for an image whose pixels are upright
    // (turned, or stored so): written back unchanged, the marker would make
    // viewers turn the saved photo a second time, or carry a value outside 1
    // to 8. Only the two bytes of the value change. Returns whether any marker
    // changed.
    bool markUpright(juce::NamedValueSet& properties);
}
