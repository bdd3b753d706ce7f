#pragma once

#include "PhotoJoinerPlacement.h"
#include "SxImageAlphaByte.h"

// One jigsaw piece: a tile that also remembers where it was cut and carries
// the mask of its shape within its rectangle.
class PuzzlePiecesPlacement : public PhotoJoinerPlacement
{
public:
    PuzzlePiecesPlacement() = default;
    PuzzlePiecesPlacement(const PuzzlePiecesPlacement&) = default;
    PuzzlePiecesPlacement& operator=(const PuzzlePiecesPlacement&) = default;
    ~PuzzlePiecesPlacement() override = default;

    // The tile's corners and render values, then the piece's own curl depth.
    void updateCorners() override;

    // Takes the piece part too when other is a piece; the mask is shared.
    void copyFrom(const PhotoJoinerPlacement& other) override;

    // The tile keys as one nested set under key, then the piece keys with key as
    // their prefix in the layer's own set.
    void saveToPropertySet(const LayerSaveOptions& options, SxPropertySet& set, const juce::String& key,
                           juce::Point<float> imageSize) const override;
    // The piece keys, whose cut centre is moved by half the change of image
    // size (centred, not scaled), then the tile keys.
    void loadFromPropertySet(const LayerSaveOptions& options, const SxPropertySet& set, const juce::String& key,
                             juce::Point<float> imageSize) override;

    juce::Point<float> originalCenter;
    juce::Point<float> originalScale;
    float originalOrientation = 0.0f;
    bool hasTileBeenMoved = false;
    SxRef<SxImageAlphaByte> maskImage;
    juce::String puzzlePieceFileName;
};
