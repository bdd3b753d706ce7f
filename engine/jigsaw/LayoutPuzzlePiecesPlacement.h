#pragma once

#include "LayerSaveOptions.h"
#include "SxImageAlphaByte.h"
#include "SxPlacement.h"

// A cut-out shape laid over the puzzle: the next cut makes one piece of it and
// cuts the pieces below along its outline.
class LayoutPuzzlePiecesPlacement : public SxPlacement
{
public:
    LayoutPuzzlePiecesPlacement();

    // One nested set under key; imageSize is the size of the image the shape lies on.
    virtual void saveToPropertySet(const LayerSaveOptions& options, SxPropertySet& set, const juce::String& key,
                                   juce::Point<float> imageSize) const;
    // Fits the stored rectangle into imageSize (common factor, centred) and keeps
    // the orientation; the label is not read back.
    virtual void loadFromPropertySet(const LayerSaveOptions& options, const SxPropertySet& set, const juce::String& key,
                                     juce::Point<float> imageSize);

    SxRef<SxImageAlphaByte> shapeMask;
    juce::String shapeMaskFileName;
    // The entry of the pack's cut-out shapes it was made from, which the wizard shows; empty for a
    // shape from a file. Undo snapshots and layer copies keep it; files do not store it.
    juce::String listedShape;
};
