#pragma once

#include <juce_core/juce_core.h>

// What the program reads of a JPEG photo's Exif data: the Orientation (274),
// XResolution (282), YResolution (283) and ResolutionUnit (296) tags of the
// primary image directory.
struct ExifTags
{
    // 1 to 8, or 0 when the file has none or one outside 1 to 8.
    int orientation = 0;
    // Whether the file gives an orientation, of any value.
    bool hasOrientation = false;
    // Pixels per inch (a resolution given per centimetre is converted), or 0
    // when the tag is missing, not a positive number, or its unit is not
    // absolute.
    double resolutionX = 0.0;
    double resolutionY = 0.0;

    // Reads the file afresh; all zero when it cannot be read, is not a JPEG
    // file or has no Exif data.
    static ExifTags read(const juce::File& file);
};
