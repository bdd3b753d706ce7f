#pragma once

#include <juce_core/juce_core.h>

#include <unordered_map>
#include <unordered_set>

// Finds and edits the pairs of a case-sensitive string pair array by key in
// constant time on average, where the framework walks the whole key array.
// The pairs stay in the array, in their order; the index only remembers where
// each key stands. It is a cache: it is rebuilt from the keys when it was
// invalidated, when the number of keys changed behind its back or when a key
// is no longer where it was. Whoever removes pairs other than through it calls
// invalidate. A copy starts unbuilt. Not thread-safe: the owner locks.
class PairIndex
{
public:
    PairIndex() = default;
    PairIndex(const PairIndex&) {}
    PairIndex& operator=(const PairIndex&);

    // The position of the key in the array, or -1.
    int find(const juce::StringPairArray& pairs, const juce::String& key);

    // An existing key takes the value in place, a new key is appended. Returns
    // whether the stored text changed.
    bool set(juce::StringPairArray& pairs, const juce::String& key, const juce::String& value);

    // Removes the pairs of these keys in one pass; the others keep their order.
    void remove(juce::StringPairArray& pairs, const std::unordered_set<juce::String>& doomed);

    void invalidate();

private:
    void rebuild(const juce::StringArray& keys);

    std::unordered_map<juce::String, int> positions;
    int indexedCount = -1;
};
