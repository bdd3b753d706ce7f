/*
 * Fills the table of embedded images during static initialisation and looks images up by name. The
 * two register functions append to three parallel arrays, which findData searches and loadImage
 * decodes from. loadUIImage ties the lookups together: the table, then the generated resources,
 * then a file on disk.
 */
#include "SxImageResources.h"

#include "EmbeddedData.h"
#include "ImageFileLoading.h"

#include <cstring>

namespace
{
    char lowerAscii(char c)
    {
        return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
    }

    // The loop stops at the end of a or at the first difference, which includes b ending early, so
    // neither string is read past its zero. The last comparison is then true only if both ended
    // together.
    bool equalIgnoringAsciiCase(const char* a, const char* b)
    {
        for (; *a != 0 && lowerAscii(*a) == lowerAscii(*b); ++a, ++b)
        {
        }
        return lowerAscii(*a) == lowerAscii(*b);
    }

    // hash * 31 + byte over the name's bytes, each byte taken as signed; wraps.
    uint32_t nameHash(const char* name)
    {
        // "ab" gives 97 * 31 + 98 = 3105; a byte of 0xE9 adds -23, not 233.
        uint32_t hash = 0;
        for (; *name != 0; ++name)
            hash = hash * 31u + static_cast<uint32_t>(static_cast<int32_t>(static_cast<signed char>(*name)));
        return hash;
    }

    // The comma operator runs the two calls in order. As findData returns the first match, the
    // main artwork wins over text tool artwork of the same name.
    [[maybe_unused]] const bool registeredAtStart = (buildImageResources(), registerEmbeddedImages(), true);
} // namespace

SxImageResources& SxImageResources::getInstance()
{
    // Built on the first call, so the table exists even when that call comes from a static
    // initialiser.
    static SxImageResources resources;
    return resources;
}

void SxImageResources::addEntry(const juce::String& name, const void* bytes, uint32_t size)
{
    // One index serves all three arrays, so they must grow together. Repeated names are kept, but
    // findData reaches only the first.
    names.add(name);
    sizes.push_back(size);
    data.push_back(bytes);
}

const void* SxImageResources::findData(const juce::String& name, uint32_t& size) const
{
    const char* wanted = name.toRawUTF8();
    for (int i = 0; i < names.size(); ++i)
    {
        if (equalIgnoringAsciiCase(names[i].toRawUTF8(), wanted))
        {
            size = sizes[static_cast<size_t>(i)];
            return data[static_cast<size_t>(i)];
        }
    }
    size = 0;
    return nullptr;
}

SxImageRgbaBytes* SxImageResources::loadImage(const juce::String& name) const
{
    uint32_t size = 0;
    const void* bytes = findData(name, size);
    return size == 0 ? nullptr : SxImageRgbaBytes::fromMemory(bytes, size);
}

void buildImageResources()
{
    auto& table = SxImageResources::getInstance();
    for (size_t i = 0; i < EmbeddedData::mainArtworkCount; ++i)
    {
        const auto& file = EmbeddedData::mainArtwork[i];
        table.addEntry(file.name, file.data, file.size);
    }
}

void registerEmbeddedImages()
{
    auto& table = SxImageResources::getInstance();
    for (size_t i = 0; i < EmbeddedData::textToolArtworkCount; ++i)
    {
        const auto& file = EmbeddedData::textToolArtwork[i];
        table.addEntry(file.name, file.data, file.size);
    }
}

const void* findGeneratedResource(const char* name, int& size)
{
    // Set before any return, so each null result comes with size 0.
    size = 0;
    if (name == nullptr || *name == 0)
        return nullptr;

    const auto hash = nameHash(name);
    for (size_t i = 0; i < EmbeddedData::generatedResourcesCount; ++i)
    {
        const auto& resource = EmbeddedData::generatedResources[i];
        // The name is compared too, so a different name that shares the hash
        // never receives a resource that is not its own.
        if (nameHash(resource.name) == hash && std::strcmp(resource.name, name) == 0)
        {
            size = static_cast<int>(resource.size);
            return resource.data;
        }
    }
    return nullptr;
}

SxImageRgbaBytes* loadUIImage(const juce::String& nameOrPath)
{
    if (auto* image = SxImageResources::getInstance().loadImage(nameOrPath))
        return image;

    int size = 0;
    const void* generated = findGeneratedResource(nameOrPath.toRawUTF8(), size);
    // Bytes that do not decode fall through to the file lookup. Names match exactly here, whereas
    // the table ignores ASCII case.
    if (auto* image = size > 0 ? SxImageRgbaBytes::fromMemory(generated, static_cast<size_t>(size)) : nullptr)
        return image;

    return loadImageFile(juce::File::getCurrentWorkingDirectory().getChildFile(nameOrPath));
}
