#pragma once

#include <juce_graphics/juce_graphics.h>

// PNG reading and writing on libpng that carries the print resolution as the
// image properties "resX" and "resY" (pixels per inch), stored in the file's
// pHYs chunk in pixels per metre. The writer compresses the image data on the
// render workers (see PngImageData); its bytes do not depend on the thread
// count.
class SxPNGImageFormat : public juce::ImageFileFormat
{
public:
    juce::String getFormatName() override;
    bool usesFileExtension(const juce::File& file) override;
    bool canUnderstand(juce::InputStream& input) override;
    juce::Image decodeImage(juce::InputStream& input) override;
    bool writeImageToStream(const juce::Image& image, juce::OutputStream& output) override;
};
