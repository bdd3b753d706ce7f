#pragma once

#include "SxSmartPtr.h"

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <utility>
#include <vector>

// Images listed under unique names, in the order they were added, holding one
// reference to each. A copy of the list takes its own references: the pixels
// are shared, not copied.
template <typename Image>
class NamedImageList
{
public:
    // Lists the image and takes a reference; nothing changes (and no reference
    // is taken) for a null image or a name already listed.
    void add(Image* image, const juce::String& name)
    {
        if (image == nullptr || !index.emplace(name, entries.size()).second)
            return;
        entries.emplace_back(name, SxRef<Image>::share(image));
    }

    // The image listed under the name, or null; no reference is taken.
    Image* find(const juce::String& name) const
    {
        const auto position = index.find(name);
        return position != index.end() ? entries[position->second].second.get() : nullptr;
    }

    int size() const { return (int) entries.size(); }
    const juce::String& nameAt(int i) const { return entries[(size_t) i].first; }
    Image* imageAt(int i) const { return entries[(size_t) i].second.get(); }

private:
    std::vector<std::pair<juce::String, SxRef<Image>>> entries;
    std::unordered_map<juce::String, size_t> index;
};
