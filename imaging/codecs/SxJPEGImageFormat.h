#pragma once

#include <juce_graphics/juce_graphics.h>

class SxImageRgbaBytes;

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

    // Decodes straight into the program's own pixels, without a framework
    // image in between: the pixels and properties decodeImage gives, the
    // properties replacing those in `properties`. Null on failure, with
    // `properties` left as it was; the caller holds the single reference. When
    // the data ends early or holds pixel data that cannot be decoded, the image
    // holds what could be decoded (the rest filled in by the library). For a
    // decoded image, `*damaged`, when given, tells whether that happened.
    static SxImageRgbaBytes* decodeRgbaBytes(juce::InputStream& input, juce::NamedValueSet& properties,
                                             bool* damaged = nullptr);

    // Reads only the header: the picture's size in pixels. False when the
    // stream holds no JPEG header.
    static bool readSize(juce::InputStream& input, int& width, int& height);

    // Writes an opaque picture of the program's own pixels with the resolution
    // and markers in `properties`, byte for byte the file writeImageToStream
    // makes of the same picture as a framework image. Alpha is not read. The
    // stream gets most of the file from the render workers' threads, one write
    // at a time, in order.
    bool writeOpaqueRgbaBytes(const SxImageRgbaBytes& picture, const juce::NamedValueSet& properties,
                              juce::OutputStream& output) const;

private:
    int qualityPercent() const;

    float quality = -1.0f;
};
