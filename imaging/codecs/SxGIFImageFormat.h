#pragma once

#include <juce_graphics/juce_graphics.h>

// The framework's GIF reader behind a check of the first image's declared size:
// the framework's reader allocates whatever size the file declares and cannot
// cope with an empty one.
class SxGIFImageFormat : public juce::GIFImageFormat
{
public:
    juce::Image decodeImage(juce::InputStream& input) override;
};
