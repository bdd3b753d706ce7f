#pragma once

#include <juce_graphics/juce_graphics.h>

class SxImageRgbaBytes;

// The one list of image formats through which the program decodes every image:
// PNG and JPEG (with resolution and markers as image properties), GIF, and the
// raw format "VXA", tried in that order by their content. Built once, on first
// use, and read-only afterwards, so decodes may run on any thread.
class DefaultImageFormats
{
public:
    // The formats in search order, ending with a null pointer.
    static juce::ImageFileFormat** get();

    // The first format that understands the stream's data, or null. The
    // stream's position is left where it was.
    static juce::ImageFileFormat* findImageFormatForStream(juce::InputStream& input);

    // Decodes an image; the null image when no format reads the data.
    static juce::Image loadFrom(juce::InputStream& input);
    static juce::Image loadFrom(const juce::File& file);
    static juce::Image loadFrom(const void* data, size_t size);

    // Decodes an image into the program's own pixels, `properties` becoming the
    // decoded image's properties; JPEG goes straight into them, the other
    // formats through a framework image. Null, with `properties` as they were,
    // when no format reads the data; the caller holds the single reference.
    // `*damaged`, when given, tells whether the image was decoded as far as its
    // damaged data went (see SxJPEGImageFormat).
    static SxImageRgbaBytes* loadImage(juce::InputStream& input, juce::NamedValueSet& properties,
                                       bool* damaged = nullptr);
    static SxImageRgbaBytes* loadImage(const juce::File& file, juce::NamedValueSet& properties,
                                       bool* damaged = nullptr);
};
