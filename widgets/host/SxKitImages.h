#pragma once

#include <juce_graphics/juce_graphics.h>

class ResourcePack;

// Where kit components get their pictures: the embedded UI image table, the
// product icon and the groups of the resource pack. Missing pictures are null
// images, which the kit's drawing skips. The built-in store serves the
// program's embedded data and its pack; tests install a store of their own.
// Message thread only (the built-in store itself may be asked from any thread).
class SxKitImages
{
public:
    virtual ~SxKitImages() = default;

    // The installed store; the built-in one on the program's pack when none is.
    static SxKitImages& get();
    // Installs a store (not owned); null brings the built-in one back.
    static void set(SxKitImages* images);

    // The UI image of that table name (stored at twice its on-screen size); a
    // null image when the table has no such name.
    virtual juce::Image getUIImage(const juce::String& name) = 0;
    // The 1024 x 1024 product icon ("icon_png").
    virtual juce::Image getProductIcon() = 0;
    // The names of a pack group's items in pack order, without their
    // extensions unless asked for; empty when the group is missing.
    virtual juce::StringArray getPackItemNames(const juce::String& group, bool withExtension) = 0;
    // A pack item decoded; a null image when the group or item is missing.
    virtual juce::Image getPackImage(const juce::String& group, const juce::String& item) = 0;
};

// The program's pictures: the UI image table and the generated resources are
// decoded through the program's decoder list and kept in the framework's
// image cache, so equal bytes give one shared image, decoded once.
class SxBuiltInKitImages : public SxKitImages
{
public:
    explicit SxBuiltInKitImages(ResourcePack& pack);

    // The picture the bytes hold, decoded through the program's decoder list
    // and kept in the framework's image cache under the bytes' address, so
    // later calls with the same bytes share it; a null image (not cached) for
    // null bytes or bytes no format reads. The bytes must stay where they are.
    static juce::Image decodeShared(const void* bytes, size_t size);

    juce::Image getUIImage(const juce::String& name) override;
    juce::Image getProductIcon() override;
    juce::StringArray getPackItemNames(const juce::String& group, bool withExtension) override;
    juce::Image getPackImage(const juce::String& group, const juce::String& item) override;

private:
    ResourcePack& pack;
};
