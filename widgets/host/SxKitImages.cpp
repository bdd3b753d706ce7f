/*
 * Supplies the kit's pictures, from an installed source or a built-in one made on first need.
 * Interface pictures and the product icon are found as bytes in memory and decoded through the
 * framework's image cache; pack pictures and names are asked of the resource pack directly.
 */
#include "SxKitImages.h"

#include "DefaultImageFormats.h"
#include "ResourcePack.h"
#include "SxImageResources.h"

namespace
{
    SxKitImages* installedImages = nullptr;
}

juce::Image SxBuiltInKitImages::decodeShared(const void* bytes, size_t size)
{
    if (bytes == nullptr)
        return {};
    // Keyed by where the bytes lie, as the framework keys pictures it decodes
    // from memory: the embedded tables never move.
    const auto key = static_cast<juce::int64>(reinterpret_cast<juce::pointer_sized_int>(bytes));
    juce::Image image = juce::ImageCache::getFromHashCode(key);
    if (image.isNull())
    {
        image = DefaultImageFormats::loadFrom(bytes, size);
        // A failed decode is not cached, so the next request for the same bytes tries again.
        if (image.isValid())
            juce::ImageCache::addImageToCache(image, key);
    }
    return image;
}

SxKitImages& SxKitImages::get()
{
    // Checked at each call, so setting null brings the built-in source back.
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
    return decodeShared(bytes, size);
}

juce::Image SxBuiltInKitImages::getProductIcon()
{
    int size = 0;
    const void* bytes = findGeneratedResource("icon_png", size);
    // A negative size becomes 0 here; cast directly it would turn into a huge unsigned value.
    return decodeShared(bytes, static_cast<size_t>(juce::jmax(0, size)));
}

juce::StringArray SxBuiltInKitImages::getPackItemNames(const juce::String& group, bool withExtension)
{
    return pack.getIndex().getItemNames(group, withExtension);
}

juce::Image SxBuiltInKitImages::getPackImage(const juce::String& group, const juce::String& item)
{
    return pack.getImage(group, item);
}
