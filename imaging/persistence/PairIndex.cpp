/*
 * Keeps a hash map from key to array position beside a pair array it does not own, and checks each
 * hit against the array before using it. Editing starts with a lookup, so a new key is appended
 * only when the map covers as many keys as the array. A miss is believed once the counts agree,
 * which is why removals made elsewhere must be followed by invalidate.
 */
#include "PairIndex.h"

namespace
{
    // The key and value arrays are edited directly: the framework's own setter
    // looks a key up by walking the key array. They are plain members of the
    // pair array, handed out as const references, and stay parallel here.
    juce::StringArray& keysOf(juce::StringPairArray& pairs)
    {
        return const_cast<juce::StringArray&>(pairs.getAllKeys());
    }

    juce::StringArray& valuesOf(juce::StringPairArray& pairs)
    {
        return const_cast<juce::StringArray&>(pairs.getAllValues());
    }
} // namespace

PairIndex& PairIndex::operator=(const PairIndex&)
{
    invalidate();
    return *this;
}

int PairIndex::find(const juce::StringPairArray& pairs, const juce::String& key)
{
    const juce::StringArray& keys = pairs.getAllKeys();
    if (indexedCount != keys.size())
        rebuild(keys);
    auto position = positions.find(key);
    if (position != positions.end() && (position->second >= keys.size() || keys[position->second] != key))
    {
        rebuild(keys);
        position = positions.find(key);
    }
    return position != positions.end() ? position->second : -1;
}

bool PairIndex::set(juce::StringPairArray& pairs, const juce::String& key, const juce::String& value)
{
    const int position = find(pairs, key);
    if (position >= 0)
    {
        juce::String& stored = valuesOf(pairs).getReference(position);
        if (stored == value)
            return false;
        stored = value;
        return true;
    }
    // find has just made indexedCount equal to the array size, so it is the position of the pair
    // appended below: with 3 pairs the new key stands at 3.
    positions.emplace(key, indexedCount);
    keysOf(pairs).add(key);
    valuesOf(pairs).add(value);
    ++indexedCount;
    return true;
}

void PairIndex::remove(juce::StringPairArray& pairs, const std::unordered_set<juce::String>& doomed)
{
    juce::StringArray& keys = keysOf(pairs);
    juce::StringArray& values = valuesOf(pairs);
    juce::StringArray keptKeys, keptValues;
    for (int i = 0; i < keys.size(); ++i)
    {
        if (doomed.count(keys[i]) == 0)
        {
            keptKeys.add(keys[i]);
            keptValues.add(values[i]);
        }
    }
    // Both arrays are replaced together, so key i still belongs to value i.
    keys.swapWith(keptKeys);
    values.swapWith(keptValues);
    invalidate();
}

void PairIndex::invalidate()
{
    positions.clear();
    // No array has -1 keys, so the next find rebuilds even for an empty array.
    indexedCount = -1;
}

void PairIndex::rebuild(const juce::StringArray& keys)
{
    positions.clear();
    positions.reserve(static_cast<size_t>(keys.size()));
    // emplace keeps the first position of a duplicate key.
    for (int i = 0; i < keys.size(); ++i)
        positions.emplace(keys[i], i);
    indexedCount = keys.size();
}
