#pragma once

#include <juce_graphics/juce_graphics.h>

// JPEG reading and writing on libjpeg-turbo that carries the print resolution
// ("resX", "resY", pixels per inch) and the APPn and COM markers of the file as
// image properties (see SxImageMarkers), so that a saved photo keeps them.
class SxJPEGImageFormat : public juce::ImageFileFormat
{
public:
    // A value from 0 to 1; negative means the default, 0.85.
    void setQuality(float newQuality) { quality = newQuality; }

    juce::String getFormatName() override;
    bool usesFileExtension(const juce::File& file) override;
    bool canUnderstand(juce::InputStream& input) override;
    juce::Image decodeImage(juce::InputStream& input) override;
    bool writeImageToStream(const juce::Image& image, juce::OutputStream& output) override;

private:
    float quality = -1.0f;
};
