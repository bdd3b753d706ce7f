#pragma once

#include <juce_core/juce_core.h>

#include <vector>

// The JPEG application and comment markers that travel with an image as its
// properties "markerCount", "Marker" + i (the marker code) and "MarkerData" + i
// (the payload as MemoryBlock base-64 text).
class SxImageMarkers
{
public:
    struct Marker
    {
        int index = 0;
        int code = 0;
        juce::MemoryBlock payload;
    };

    // The largest payload a JPEG marker segment can hold.
    static constexpr size_t maxPayload = 65533;

    // True for the codes that are kept: APP0 to APP15 and COM.
    static bool isKeptCode(int code);

    // The markers the properties hold, in index order. Indices below
    // "markerCount" whose entries are missing, whose code is not kept or whose
    // payload is not valid base-64 text of at most maxPayload bytes are left out.
    static std::vector<Marker> read(const juce::NamedValueSet& properties);

    // Stores the markers under indices 0 to n - 1 and "markerCount" = n; nothing
    // is stored for an empty list.
    static void store(juce::NamedValueSet& properties, const std::vector<Marker>& markers);

    // Replaces the payload of the marker stored under the given index.
    static void replacePayload(juce::NamedValueSet& properties, int index, const juce::MemoryBlock& payload);
};
