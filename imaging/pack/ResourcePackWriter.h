#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// Lays out a resource pack: the entries in the order they were added, then the
// index. Groups are listed in the order of their first item, items in the order
// they were added, so the same items give the same bytes.
class ResourcePackWriter
{
public:
    // version 0 stores entries as they are; above 0 they are scrambled.
    explicit ResourcePackWriter(int version = 0);

    // False (and nothing added) for an empty group, the version key as a group
    // name, an unsafe or empty item name, an item already in the group, or a
    // pack that would outgrow 32-bit positions.
    bool addItem(const juce::String& group, const juce::String& name, const juce::MemoryBlock& bytes);

    juce::MemoryBlock build() const;

    // Writes to a temporary file beside `file`, then renames it.
    bool writeTo(const juce::File& file) const;

private:
    struct Item
    {
        juce::String name;
        juce::MemoryBlock bytes;
    };
    struct Group
    {
        juce::String name;
        std::vector<Item> items;
    };

    int version;
    std::vector<Group> groups;
    int64_t entryBytes = 0;
};
