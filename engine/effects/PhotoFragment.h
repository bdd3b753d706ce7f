#pragma once

#include "PhotoFragmentAutoTileData.h"
#include "PhotoFragmentPlacement.h"
#include "PhotoJoiner.h"

// The fragment effect: random cracks break a shape stretched over the picture,
// every enclosed region becomes one fragment of the photo with its own outline,
// pushed apart from the middle, turned a little, lit and shadowed. Its block is
// always a PhotoFragmentAutoTileData and every tile a PhotoFragmentPlacement.
class PhotoFragment : public PhotoJoiner
{
public:
    PhotoFragment();

    std::unique_ptr<Layer> createInstance() const override;
    juce::String getDisplayName() const override;
    void resetToDefaults() override;
    void randomizeSettings() override;

    // The common keys, then the two fragment fields and the fragments' outlines.
    void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) override;
    void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options) override;

    // The tile render with every fragment cut by its outline, lit at full strength and shadowed deeper.
    void renderLayer(LayerRenderContext& context) override;

    bool canAddTiles() const override;
    std::unique_ptr<PhotoJoinerPlacement> createPlacement() const override;

    // The wizard's request: new fragments, an undo state and a render of the whole layer.
    void regenerateTiles(bool apply) override;

    // Replaces the tile list by the fragments of the block's shape.
    void generateFragments();
    // A new fragment of the given region centre and size (preview pixels), appended to the tiles.
    PhotoFragmentPlacement* addFragment(int index, juce::Point<float> centre, juce::Point<float> size);

    // The fragment's relief at a picture pixel: 0 along the middle lines of its quad, highest at its
    // corners, in proportion to its own curl.
    static float curlHeight(const PhotoJoinerPlacement& fragment, juce::Point<float> point);

    PhotoFragmentAutoTileData& fragmentData() { return static_cast<PhotoFragmentAutoTileData&>(*autoTileData); }

private:
    void saveFragmentMasks(SxPropertySet& set, const LayerSaveOptions& options) const;
    void attachFragmentMasks(const SxPropertySet& set, const LayerSaveOptions& options);
};
