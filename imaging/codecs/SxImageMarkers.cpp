/*
 * Keeps JPEG markers as numbered entries of a property set, the payloads as text, so that they can
 * be written back on encoding. Reading and storing share the key names built here.
 */
#include "SxImageMarkers.h"

#include "Base64Text.h"

namespace
{
    const juce::Identifier markerCountKey("markerCount");

    juce::Identifier markerKey(int index)
    {
        return juce::Identifier("Marker" + juce::String(index));
    }

    juce::Identifier markerDataKey(int index)
    {
        return juce::Identifier("MarkerData" + juce::String(index));
    }
}

bool SxImageMarkers::isKeptCode(int code)
{
    return (code >= 0xE0 && code <= 0xEF) || code == 0xFE;
}

std::vector<SxImageMarkers::Marker> SxImageMarkers::read(const juce::NamedValueSet& properties)
{
    std::vector<Marker> markers;
    const int declared = properties.getWithDefault(markerCountKey, 0);
    // Every marker needs two entries of its own, so no more can be present.
    const int count = juce::jmin(declared, properties.size() / 2);
    // A declared count of 1000000 in a set of 7 entries gives 3 rounds; a negative count gives
    // none.
    for (int i = 0; i < count; ++i)
    {
        const juce::var* code = properties.getVarPointer(markerKey(i));
        const juce::var* data = properties.getVarPointer(markerDataKey(i));
        if (code == nullptr || data == nullptr || !isKeptCode(*code))
            continue;

        Marker marker;
        // The stored number, not the place in the result: with marker 1 left out, marker 2 comes
        // second but keeps index 2, which replacePayload needs.
        marker.index = i;
        marker.code = *code;
        if (decodeBase64Text(data->toString(), marker.payload, maxPayload))
            markers.push_back(std::move(marker));
    }
    return markers;
}

void SxImageMarkers::store(juce::NamedValueSet& properties, const std::vector<Marker>& markers)
{
    if (markers.empty())
        return;

    properties.set(markerCountKey, static_cast<int>(markers.size()));
    // Numbers by list position, ignoring Marker::index. Entries left from a longer list lie beyond
    // the new count, so read skips them.
    for (size_t i = 0; i < markers.size(); ++i)
    {
        properties.set(markerKey(static_cast<int>(i)), markers[i].code);
        properties.set(markerDataKey(static_cast<int>(i)), markers[i].payload.toBase64Encoding());
    }
}

void SxImageMarkers::replacePayload(juce::NamedValueSet& properties, int index, const juce::MemoryBlock& payload)
{
    // The marker's code and the count stay unchanged.
    properties.set(markerDataKey(index), payload.toBase64Encoding());
}
