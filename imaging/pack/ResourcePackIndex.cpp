/*
 * Parses a pack's index into groups and items, and copies single entries out of the pack. read
 * follows the offset at the start of the pack to the index, loads that as a property set and
 * passes each pair to readGroup, which parses the value as XML and collects the items from
 * numbered keys. Locations and sizes are kept as stored; readEntry checks them against the pack's
 * length when an entry is wanted. The version kept by read decides whether readEntry unscrambles.
 */
#include "ResourcePackIndex.h"

#include "ResourcePackFormat.h"
#include "SafeXml.h"
#include "SxPropertySet.h"

#include <algorithm>
#include <unordered_map>

namespace
{
    // An 8-byte little-endian field of which only the low 32 bits count, as a
    // signed value; 0 when fewer than 8 bytes are left.
    int32_t readLow32(juce::InputStream& stream)
    {
        const auto value = static_cast<uint64_t>(stream.readInt64());
        return static_cast<int32_t>(static_cast<uint32_t>(value & 0xffffffffu));
    }

    using PairMap = std::unordered_map<std::string, juce::String>;

    // The pairs of a set keyed for quick lookups: a group lists each of its items
    // under three keys, and the index may hold thousands of items.
    PairMap pairsOf(SxPropertySet& set)
    {
        const auto& pairs = set.getAllProperties();
        PairMap map;
        map.reserve(static_cast<size_t>(pairs.size()));
        for (int i = 0; i < pairs.size(); ++i)
            map.emplace(pairs.getAllKeys()[i].toStdString(), pairs.getAllValues()[i]);
        return map;
    }

    juce::String valueOf(const PairMap& pairs, const std::string& key)
    {
        const auto found = pairs.find(key);
        return found == pairs.end() ? juce::String() : found->second;
    }
} // namespace

ResourcePackIndex ResourcePackIndex::read(juce::InputStream& pack)
{
    ResourcePackIndex index;
    const auto packLength = pack.getTotalLength();
    if (packLength <= 0 || !pack.setPosition(0))
        return index;

    // A negative offset lands on 0 and one past the end lands on the end, where the length then
    // reads as 0 and the index comes out empty.
    pack.setPosition(juce::jlimit<int64_t>(0, packLength, readLow32(pack)));
    const int64_t indexLength = readLow32(pack);
    // The stated length is cut to what is left: in a pack of 1000 bytes with the index at 900, the
    // position is now 908, so a length of 5000 becomes 92. A negative length becomes 0.
    const int64_t available = std::max<int64_t>(0, std::min<int64_t>(indexLength, packLength - pack.getPosition()));

    juce::MemoryBlock indexData(static_cast<size_t>(available));
    const auto got = pack.read(indexData.getData(), static_cast<int>(available));
    // A short or failed read shrinks the block, so no unread bytes are parsed.
    indexData.setSize(static_cast<size_t>(juce::jmax(0, got)));

    SxPropertySet set;
    // false makes the stream use the block without copying it, so indexData must outlive the
    // stream.
    juce::MemoryInputStream indexStream(indexData, false);
    set.readPairs(indexStream);

    index.version = set.getIntValue(ResourcePackFormat::versionKey, 0);
    const auto& pairs = set.getAllProperties();
    index.groups.reserve(static_cast<size_t>(pairs.size()));
    // Each pair becomes a group, the version's own pair included.
    for (int i = 0; i < pairs.size(); ++i)
        index.groups.push_back(readGroup(pairs.getAllKeys()[i], pairs.getAllValues()[i]));
    return index;
}

ResourcePackIndex::Group ResourcePackIndex::readGroup(const juce::String& name, const juce::String& value)
{
    Group group { name, {} };
    const auto xml = SafeXml::parse(value);
    // A value that is not XML still leaves a named group, without items.
    if (xml == nullptr)
        return group;

    SxPropertySet set;
    set.restoreFromXml(*xml);
    const auto pairs = pairsOf(set);

    // Every real item has pairs of its own, so a count above the number of pairs
    // can only describe empty items: it is cut there, keeping memory in bounds.
    const int64_t count = juce::jlimit<int64_t>(0, static_cast<int64_t>(pairs.size()),
                                                valueOf(pairs, ResourcePackFormat::countKey).getIntValue());
    group.items.reserve(static_cast<size_t>(count));
    for (int64_t j = 0; j < count; ++j)
    {
        const auto suffix = std::to_string(j);
        // Numbering starts at 0: Name0, Location0, Size0. A missing number reads as 0.
        Item item { valueOf(pairs, ResourcePackFormat::nameKey + suffix),
                    valueOf(pairs, ResourcePackFormat::locationKey + suffix).getIntValue(),
                    valueOf(pairs, ResourcePackFormat::sizeKey + suffix).getIntValue() };
        // A skipped item leaves no gap, so a position in items can be lower than the j in the
        // pack.
        if (ResourcePackFormat::isSafeItemName(item.name))
            group.items.push_back(std::move(item));
    }
    return group;
}

const ResourcePackIndex::Item* ResourcePackIndex::find(const juce::String& group, const juce::String& item) const
{
    for (const auto& candidate : groups)
    {
        if (candidate.name != group)
            continue;
        // Pack order decides, not the kind of match: with "a\x.png" stored before "x", asking for
        // "x" returns "a\x.png".
        for (const auto& stored : candidate.items)
            if (stored.name == item || ResourcePackFormat::shortItemName(stored.name) == item)
                return &stored;
    }
    return nullptr;
}

bool ResourcePackIndex::readEntry(juce::InputStream& pack, const juce::String& group, const juce::String& item,
                                  juce::MemoryBlock& bytes) const
{
    const auto* found = find(group, item);
    if (found == nullptr || found->location < 0 || found->size < 0)
        return false;
    // Added in 64 bits, since two large 32-bit values such as 2000000000 each would overflow an
    // int.
    if (static_cast<int64_t>(found->location) + found->size > pack.getTotalLength())
        return false;
    if (!pack.setPosition(found->location))
        return false;

    // Read into a local block and swapped in only at the end, so a short read leaves the caller's
    // bytes alone.
    juce::MemoryBlock entry(static_cast<size_t>(found->size));
    if (pack.read(entry.getData(), found->size) != found->size)
        return false;
    if (version > 0)
        ResourcePackFormat::scramble(entry.getData(), entry.getSize());
    bytes.swapWith(entry);
    return true;
}

juce::StringArray ResourcePackIndex::getItemNames(const juce::String& group, bool withExtension) const
{
    juce::StringArray names;
    for (const auto& candidate : groups)
    {
        if (candidate.name != group)
            continue;
        for (const auto& stored : candidate.items)
            names.add(withExtension ? stored.name : ResourcePackFormat::shortItemName(stored.name));
    }
    return names;
}

int ResourcePackIndex::getItemCount(const juce::String& group) const
{
    // Stops at the first match, while getItemNames goes on through later groups of the same name.
    for (const auto& candidate : groups)
        if (candidate.name == group)
            return static_cast<int>(candidate.items.size());
    return 0;
}
