#include "DefaultImageFormats.h"

#include "ImageCodecSupport.h"

#include "RAWJuceImageFormat.h"
#include "RegularFileInput.h"
#include "SxGIFImageFormat.h"
#include "SxImageRgbaBytes.h"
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

    // decode(stream) on a buffered stream over the file; the empty result when
    // the file cannot be opened or is not a regular file.
    template <typename Result, typename Decode> Result decodeFile(const juce::File& file, Decode&& decode)
    {
        RegularFileInput stream(file);
        if (!stream.openedOk())
            return Result();
        juce::BufferedInputStream buffered(stream, 65536);
        return decode(buffered);
    }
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

SxImageRgbaBytes* DefaultImageFormats::loadImage(juce::InputStream& input, juce::NamedValueSet& properties,
                                                 bool* damaged)
{
    if (damaged != nullptr)
        *damaged = false;
    juce::ImageFileFormat* format = findImageFormatForStream(input);
    if (format == nullptr)
        return nullptr;
    if (dynamic_cast<SxJPEGImageFormat*>(format) != nullptr)
        return SxJPEGImageFormat::decodeRgbaBytes(input, properties, damaged);

    const juce::Image decoded = format->decodeImage(input);
    if (decoded.isNull())
        return nullptr;
    SxRef<SxImageRgbaBytes> image = SxRef<SxImageRgbaBytes>::adopt(new SxImageRgbaBytes(decoded));
    if (image->isEmpty())
        return nullptr;
    properties = *decoded.getProperties();
    if (damaged != nullptr)
        *damaged = properties.contains(ImageCodecSupport::damagedProperty);
    properties.remove(ImageCodecSupport::damagedProperty);
    return image.detach();
}

SxImageRgbaBytes* DefaultImageFormats::loadImage(const juce::File& file, juce::NamedValueSet& properties, bool* damaged)
{
    return decodeFile<SxImageRgbaBytes*>(file, [&](juce::InputStream& input)
                                         { return loadImage(input, properties, damaged); });
}

juce::Image DefaultImageFormats::loadFrom(const juce::File& file)
{
    return decodeFile<juce::Image>(file, [](juce::InputStream& input) { return loadFrom(input); });
}

juce::Image DefaultImageFormats::loadFrom(const void* data, size_t size)
{
    if (data == nullptr || size <= 4)
        return {};
    juce::MemoryInputStream stream(data, size, false);
    return loadFrom(stream);
}
