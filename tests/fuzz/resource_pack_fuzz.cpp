#include "ResourcePackIndex.h"

#include <cstddef>
#include <cstdint>

// A whole pack as input: its index is read, then every listed entry, name list
// and count is looked up.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    juce::MemoryInputStream pack(data, size, false);
    const auto index = ResourcePackIndex::read(pack);
    for (const auto& group : index.getGroups())
    {
        index.getItemNames(group.name, true);
        index.getItemNames(group.name, false);
        index.getItemCount(group.name);
        for (const auto& item : group.items)
        {
            juce::MemoryBlock bytes;
            index.readEntry(pack, group.name, item.name, bytes);
        }
    }
    return 0;
}
