#pragma once

#include "PackedColor.h"

#include <juce_graphics/juce_graphics.h>

#include <memory>

class SxPropertySet;

// The parameters from which a tile effect generates all its tiles. The layer
// sets every number (reset to defaults and randomisation); the wizard edits the
// fields one by one. Derived effects extend it with blocks of their own.
class PhotoJoinerAutoTileData
{
public:
    PhotoJoinerAutoTileData() = default;
    virtual ~PhotoJoinerAutoTileData() = default;

    // Writes the block under "autoTileData->" plus the field name, in the stored order.
    virtual void saveToPropertySet(SxPropertySet& set) const;
    // Missing keys read as 0, except paperTextureScale (0.5) and tileShape (empty).
    virtual void loadFromPropertySet(const SxPropertySet& set);

    int32_t tileRatio = 0;
    float tileSize = 0.0f;
    float extraTiles = 0.0f;
    float tileSizeShift = 0.0f;
    float seed = 0.0f;
    float imageVariation = 0.0f;
    float colorVariation = 0.0f;
    float imageShift = 0.0f;
    float saturateShift = 0.0f;
    float tileRotation = 0.0f;
    float curl = 0.0f;
    float photoShift = 0.0f;
    float paperTexture = 0.0f;
    float paperTextureScale = 0.0f;
    float grain = 0.0f;
    float paperFade = 0.0f;
    PackedColor paperFadeColor = 0;
    juce::String tileShape;
    juce::String patternName { "Checker" };
    juce::Image patternImage;
};

// Gives the layer a fresh Block: an existing Block is renewed in place, so that
// whoever holds the block (the wizard) never holds a freed one; any other block
// is replaced.
template <typename Block> Block& renewBlockInPlace(std::unique_ptr<PhotoJoinerAutoTileData>& block)
{
    if (auto* existing = dynamic_cast<Block*>(block.get()))
        *existing = Block();
    else
        block = std::make_unique<Block>();
    return static_cast<Block&>(*block);
}
