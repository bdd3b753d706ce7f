#pragma once

#include "NoiseGenerator.h"

#include <juce_core/juce_core.h>

#include <vector>

struct SxBounds;
class SxImageAlphaByte;
class SxImageAlphaFloat;
class SxPropertySet;
class SxSegment;

// The settings of one crease pressed along a line segment into a height map.
// Types 0 (groove), 1 (ridge), 2 (one-sided fold) and 9 (fold line) have a
// shape; every other type draws nothing.
class SxCreaseData
{
public:
    SxCreaseData() = default;
    SxCreaseData(const SxCreaseData&) = default;
    SxCreaseData& operator=(const SxCreaseData&) = default;
    virtual ~SxCreaseData() = default;

    virtual void save(SxPropertySet& parent, const juce::String& key) const;
    // Reads the crease when the value under the key is XML (missing keys read 0).
    virtual void load(const SxPropertySet& parent, const juce::String& key);

    // Derives the segment's length, its unit normal and the sign, and seeds the
    // noise from the crease's seed and the extra seed.
    void prepare(const SxSegment& segment, int extraSeed);

    int32_t mCreaseType = 0;
    float mDepth = 0.0f;
    float mWidth = 0.0f;
    int32_t mWayup = 0;
    float mFrequency = 0.0f;
    int32_t mSeed = 0;
    float mUneven = 0.0f;
    float mBumps = 0.0f;
    NoiseGenerator noise { 0 };

    float inverseLength = 0.0f;
    float length = 0.0f;
    float sign = -1.0f;
    float normalX = 0.0f;
    float normalY = 0.0f;
};

// Adds every crease, pressed along the segment of the same index, to the height
// map inside the region; the optional second map gets the same relief (types 0
// and 1) or a quarter of it taken away (types 2 and 9). The optional mask breaks
// up uneven creases.
void renderCreases(SxImageAlphaFloat& heights, SxImageAlphaFloat* second, std::vector<SxSegment> segments,
                   std::vector<SxCreaseData> creases, const SxImageAlphaByte* mask, const SxBounds& region);
