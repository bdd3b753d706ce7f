#include "ImageCodecSupport.h"

#include "ImageLimits.h"

namespace ImageCodecSupport
{
    juce::Image createImage(juce::Image::PixelFormat format, int64_t width, int64_t height, bool clear)
    {
        if (!ImageLimits::isAcceptableSize(width, height))
            return {};

        juce::Image image(format, static_cast<int>(width), static_cast<int>(height), clear,
                          juce::SoftwareImageType());
        const juce::Image::BitmapData pixels(image, juce::Image::BitmapData::readOnly);
        return pixels.data != nullptr ? image : juce::Image();
    }
}
