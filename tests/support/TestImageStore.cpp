#include "TestImageStore.h"

#include "ResourcePackFormat.h"

namespace testing_support
{
    TestImageStore::TestImageStore() : previous(SxKitImages::get())
    {
        SxKitImages::set(this);
    }

    TestImageStore::~TestImageStore()
    {
        SxKitImages::set(&previous);
    }

    void TestImageStore::putPackImage(const juce::String& group, const juce::String& item, const juce::Image& image)
    {
        groups[group].emplace_back(item, image);
    }

    juce::Image TestImageStore::getUIImage(const juce::String& name)
    {
        if (const auto found = uiImages.find(name); found != uiImages.end())
            return found->second;
        return previousUIImages ? previous.getUIImage(name) : juce::Image();
    }

    juce::StringArray TestImageStore::getPackItemNames(const juce::String& group, bool withExtension)
    {
        juce::StringArray names;
        if (const auto found = groups.find(group); found != groups.end())
            for (const auto& [name, image] : found->second)
                names.add(withExtension ? name : ResourcePackFormat::shortItemName(name));
        return names;
    }

    juce::Image TestImageStore::getPackImage(const juce::String& group, const juce::String& item)
    {
        if (const auto found = groups.find(group); found != groups.end())
            for (const auto& [name, image] : found->second)
                if (name == item || ResourcePackFormat::shortItemName(name) == item)
                    return image;
        return {};
    }
} // namespace testing_support
