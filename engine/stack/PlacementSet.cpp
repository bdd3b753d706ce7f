/*
 * Keeps a placement's keys as a child set or as nested XML text, chosen by the save options.
 * Reading needs the same choice as saving, since it looks in one form only.
 */
#include "PlacementSet.h"

#include "NestedPropertySet.h"
#include "SxPropertySet.h"

void storePlacementSet(const LayerSaveOptions& options, SxPropertySet& set, const juce::String& key,
                       const SxPropertySet& own)
{
    if (options.forUndo || options.forCopy)
        set.addChildSet(own, key);
    else
        storeNestedSet(set, key, own);
}

SxPropertySet readPlacementSet(const LayerSaveOptions& options, const SxPropertySet& set, const juce::String& key)
{
    if (options.forUndo || options.forCopy)
        return set.getChildSet(key);
    if (std::unique_ptr<SxPropertySet> nested = readNestedSet(set, key))
        return *nested;
    return {};
}
