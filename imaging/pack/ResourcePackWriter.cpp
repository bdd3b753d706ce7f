/*
 * Collects named byte blocks in groups and lays them out as one pack. addItem checks and stores a
 * block and keeps a running byte total, build turns the stored groups into the pack's bytes, and
 * writeTo saves what build returns. A pack is the 8-byte position of the index, the entries, the
 * 8-byte length of the index and the index itself.
 */
#include "ResourcePackWriter.h"

#include "ResourcePackFormat.h"
#include "SxPropertySet.h"

#include <limits>

namespace
{
    constexpr int64_t largestPack = std::numeric_limits<int32_t>::max();
    constexpr int64_t headerSize = 8;
} // namespace

ResourcePackWriter::ResourcePackWriter(int version) : version(version)
{
}

bool ResourcePackWriter::addItem(const juce::String& group, const juce::String& name, const juce::MemoryBlock& bytes)
{
    if (group.isEmpty() || group == ResourcePackFormat::versionKey || name.isEmpty() ||
        !ResourcePackFormat::isSafeItemName(name))
        return false;
    // The total leaves out the index, whose size is known only in build, so build checks the limit
    // again.
    if (headerSize + entryBytes + static_cast<int64_t>(bytes.getSize()) > largestPack)
        return false;

    auto existing = std::find_if(groups.begin(), groups.end(), [&](const Group& g) { return g.name == group; });
    // A new group has no items, so the duplicate check below cannot refuse its first item and
    // leave an empty group behind.
    if (existing == groups.end())
        existing = groups.insert(groups.end(), Group { group, {} });
    const auto sameName = [&](const Item& item) { return item.name == name; };
    if (std::any_of(existing->items.begin(), existing->items.end(), sameName))
        return false;

    existing->items.push_back({ name, bytes });
    entryBytes += static_cast<int64_t>(bytes.getSize());
    return true;
}

juce::MemoryBlock ResourcePackWriter::build() const
{
    juce::MemoryOutputStream pack;
    // Holds the place of the index position, which is written over it at the end.
    pack.writeInt64(0);

    SxPropertySet index;
    index.setString(ResourcePackFormat::versionKey, juce::String(version));
    for (const auto& group : groups)
    {
        SxPropertySet listing;
        listing.setInt(ResourcePackFormat::countKey, static_cast<int>(group.items.size()));
        for (size_t j = 0; j < group.items.size(); ++j)
        {
            const auto& item = group.items[j];
            const juce::String suffix(static_cast<int>(j));
            listing.setString(ResourcePackFormat::nameKey + suffix, item.name);
            // Positions count from the start of the pack: entries of 10 and 5 bytes get 8 and 18,
            // and the index length then sits at 23.
            listing.setInt(ResourcePackFormat::locationKey + suffix, static_cast<int>(pack.getPosition()));
            listing.setInt(ResourcePackFormat::sizeKey + suffix, static_cast<int>(item.bytes.getSize()));

            // Scrambling a copy keeps the stored items plain, so build can run again with the same
            // result.
            juce::MemoryBlock stored(item.bytes);
            if (version > 0)
                ResourcePackFormat::scramble(stored.getData(), stored.getSize());
            pack.write(stored.getData(), stored.getSize());
        }
        const auto xml = listing.createXml();
        index.setValue(group.name, xml.get());
    }

    juce::MemoryOutputStream indexData;
    index.writePairs(indexData);

    const int64_t indexOffset = pack.getPosition();
    if (indexOffset + headerSize + static_cast<int64_t>(indexData.getDataSize()) > largestPack)
        return {};
    pack.writeInt64(static_cast<int64_t>(indexData.getDataSize()));
    pack.write(indexData.getData(), indexData.getDataSize());
    pack.setPosition(0);
    pack.writeInt64(indexOffset);
    return pack.getMemoryBlock();
}

bool ResourcePackWriter::writeTo(const juce::File& file) const
{
    const auto bytes = build();
    // A finished pack holds at least its header, so an empty block means that build refused the
    // size.
    if (bytes.isEmpty())
        return false;
    juce::TemporaryFile temporary(file);
    return temporary.getFile().replaceWithData(bytes.getData(), bytes.getSize()) &&
           temporary.overwriteTargetFileWithTemporary();
}
