#pragma once

#include <juce_graphics/juce_graphics.h>

// The framework's GIF reader behind a check of the first image's declared size
// and code size: the framework's reader allocates whatever size the file
// declares, cannot cope with an empty one, and overruns its tables on a code
// size above 8.
class SxGIFImageFormat : public juce::GIFImageFormat
{
public:
    juce::Image decodeImage(juce::InputStream& input) override;
};
