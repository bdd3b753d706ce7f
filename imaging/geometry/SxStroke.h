#pragma once

#include "PackedColor.h"
#include "PointList.h"

#include <juce_core/juce_core.h>

class SxPropertySet;

// One freehand brush stroke: the points drawn, the image size they refer to,
// and the paint settings. Stored as a nested property set.
class SxStroke
{
public:
    SxStroke() = default;
    SxStroke(const SxStroke&) = default;
    SxStroke& operator=(const SxStroke&) = default;
    virtual ~SxStroke() = default;

    // Maps the points from an image of oldSize to one of newSize, axis by axis,
    // and scales the diameter by the change of width.
    virtual void rescale(juce::Point<float> newSize, juce::Point<float> oldSize);
    virtual void save(SxPropertySet& parent, const juce::String& key) const;
    // Reads the stroke when the value under the key is XML; otherwise nothing changes.
    virtual void load(const SxPropertySet& parent, const juce::String& key);

    // The stored form of the point line: base-64 of the count, the points and,
    // when set, the reference size.
    juce::String encodeLine() const;
    // Reads a point line in either stored form (base-64 or the older XML list).
    void decodeLine(const juce::String& text);

    PointList points;
    juce::Point<float> referenceSize; // 0 x 0 when not set
    PackedColor mColor = packColor(255, 255, 255, 255);
    float mOpacity = 1.0f;
    float mDiameter = 50.0f;
    float mSoftness = 1.0f;
    int32_t strokeStyle = 0;
};
