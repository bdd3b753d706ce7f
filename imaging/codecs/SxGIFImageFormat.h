#pragma once

#include <juce_graphics/juce_graphics.h>

// GIF reading of our own behind the framework's GIF format (its name, file
// ending and header test are kept). The framework's decoder follows damaged
// LZW chains past the end of its stack and allocates whatever size a file
// declares; this one decodes the first image of the file with every code
// checked against the table built so far, refuses a size ImageLimits refuses
// or a code size above 8, and stops at the first bad code, keeping the pixels
// decoded until then (the rest stay clear).
// The result is as the framework's: the image descriptor's size, RGB, or ARGB
// (premultiplied) when a graphic control extension before the image names a
// transparent colour, with "originalImageHadAlpha" saying which.
class SxGIFImageFormat : public juce::GIFImageFormat
{
public:
    juce::Image decodeImage(juce::InputStream& input) override;
};
