#include "DefaultImageFormats.h"

#include "RAWJuceImageFormat.h"
#include "SxGIFImageFormat.h"
#include "SxJPEGImageFormat.h"
#include "SxPNGImageFormat.h"

namespace
{
    struct FormatList
    {
        SxPNGImageFormat png;
        SxJPEGImageFormat jpeg;
        SxGIFImageFormat gif;
        juce::RAWJuceImageFormat raw;
        juce::ImageFileFormat* formats[5] = { &png, &jpeg, &gif, &raw, nullptr };
    };
}

juce::ImageFileFormat** DefaultImageFormats::get()
{
    static FormatList list;
    return list.formats;
}

juce::ImageFileFormat* DefaultImageFormats::findImageFormatForStream(juce::InputStream& input)
{
    const juce::int64 start = input.getPosition();
    for (juce::ImageFileFormat** format = get(); *format != nullptr; ++format)
    {
        const bool understood = (*format)->canUnderstand(input);
        input.setPosition(start);
        if (understood)
            return *format;
    }
    return nullptr;
}

juce::Image DefaultImageFormats::loadFrom(juce::InputStream& input)
{
    juce::ImageFileFormat* format = findImageFormatForStream(input);
    return format != nullptr ? format->decodeImage(input) : juce::Image();
}

juce::Image DefaultImageFormats::loadFrom(const juce::File& file)
{
    juce::FileInputStream stream(file);
    if (!stream.openedOk())
        return {};
    juce::BufferedInputStream buffered(stream, 65536);
    return loadFrom(buffered);
}

juce::Image DefaultImageFormats::loadFrom(const void* data, size_t size)
{
    if (data == nullptr || size <= 4)
        return {};
    juce::MemoryInputStream stream(data, size, false);
    return loadFrom(stream);
}
