#include "SxKitImages.h"

#include "ResourcePack.h"
#include "SxImageResources.h"

namespace
{
    SxKitImages* installedImages = nullptr;
}

SxKitImages& SxKitImages::get()
{
    if (installedImages != nullptr)
        return *installedImages;
    static SxBuiltInKitImages builtIn(ResourcePack::getInstance());
    return builtIn;
}

void SxKitImages::set(SxKitImages* images)
{
    installedImages = images;
}

SxBuiltInKitImages::SxBuiltInKitImages(ResourcePack& resourcePack) : pack(resourcePack)
{
}

juce::Image SxBuiltInKitImages::getUIImage(const juce::String& name)
{
    uint32_t size = 0;
    const void* bytes = SxImageResources::getInstance().findData(name, size);
    return bytes != nullptr ? juce::ImageCache::getFromMemory(bytes, static_cast<int>(size)) : juce::Image();
}

juce::Image SxBuiltInKitImages::getProductIcon()
{
    int size = 0;
    const void* bytes = findGeneratedResource("icon_png", size);
    return bytes != nullptr ? juce::ImageCache::getFromMemory(bytes, size) : juce::Image();
}

juce::StringArray SxBuiltInKitImages::getPackItemNames(const juce::String& group, bool withExtension)
{
    return pack.getIndex().getItemNames(group, withExtension);
}

juce::Image SxBuiltInKitImages::getPackImage(const juce::String& group, const juce::String& item)
{
    return pack.getImage(group, item);
}
