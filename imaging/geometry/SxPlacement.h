#pragma once

#include "SxTransform.h"

class SxPropertySet;

// A placed item (a puzzle piece, a tile, the image inside a piece, a cut-out
// shape): a rotated rectangle with a selected flag and persistence.
class SxPlacement : public SxTransform
{
public:
    SxPlacement() = default;
    SxPlacement(juce::Point<float> centre, juce::Point<float> extent, double angle);

    // Carries the placement from the frame `from` into the frame `to`: the size
    // scales with the frames' sizes, the centre keeps its place in the unit
    // square, the orientation turns with the frames. Recomputes the corners.
    virtual void remapPlacement(const SxTransform& to, const SxTransform& from);

    // Stores the placement as one nested set under key. In mode 1 the centre and
    // size are written in a 1000 x 1000 space instead of image pixels.
    virtual void save(SxPropertySet& set, const juce::String& key, juce::Point<float> imageSize, int mode) const;

    // Reads the nested set under key and fits it to imageSize: by `mode` from the
    // 1000 x 1000 space (mode 1, or no stored image size), else by the common
    // fit factor from the stored image size, centred. A stored value that would
    // give a non-finite centre, size or orientation, or a zero size, leaves the
    // current one. Recomputes the corners.
    virtual void load(const SxPropertySet& set, const juce::String& key, juce::Point<float> imageSize, int mode);

    bool isSelected = false;
};
