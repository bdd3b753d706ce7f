#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

// The index of a resource pack: its version and its groups of stored items, in
// the order the pack lists them, and the reading of one entry's bytes.
class ResourcePackIndex
{
public:
    struct Item
    {
        juce::String name;
        int32_t location = 0;
        int32_t size = 0;
    };

    struct Group
    {
        juce::String name;
        std::vector<Item> items;
    };

    // Reads the index of a whole pack. Anything unreadable gives fewer groups or
    // items, never an error; memory use stays within a small multiple of the
    // stream's length. Items whose names are unsafe as file names are left out.
    static ResourcePackIndex read(juce::InputStream& pack);

    int getVersion() const { return version; }
    const std::vector<Group>& getGroups() const { return groups; }

    // The first item of a group named exactly `group` whose stored name equals
    // `item`, either whole or reduced to its short form; null when there is none.
    const Item* find(const juce::String& group, const juce::String& item) const;

    // Copies the entry's bytes (unscrambled) from the pack into `bytes`. False,
    // leaving `bytes` unchanged, when the item is missing or its bytes are not
    // all inside the pack.
    bool readEntry(juce::InputStream& pack, const juce::String& group, const juce::String& item,
                   juce::MemoryBlock& bytes) const;

    // Item names of every group named `group`, stored form or short form.
    juce::StringArray getItemNames(const juce::String& group, bool withExtension) const;

    // Items in the first group named `group`; 0 when there is none.
    int getItemCount(const juce::String& group) const;

private:
    static Group readGroup(const juce::String& name, const juce::String& value);

    int version = 0;
    std::vector<Group> groups;
};
