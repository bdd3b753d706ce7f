#pragma once

#include "PhotoJoiner.h"
#include "PhotoStripsAutoTileData.h"
#include "PhotoStripsPlacement.h"

#include <optional>

// The strip effect: a tile effect whose tiles are long narrow strips of the
// photo laid along the rows, the columns or rays from the centre, cut to the
// runs where those lines cross a shape. Each strip is lit by its own height
// profile, which lifts its two ends (curl) and its corners (edgeCurl).
class PhotoStrips : public PhotoJoiner
{
public:
    PhotoStrips();

    std::unique_ptr<Layer> createInstance() const override;
    juce::String getDisplayName() const override;
    // A strip block with its own defaults, then the tile-effect reset.
    void resetToDefaults() override;
    void randomizeSettings() override;

    // The tile-effect keys, then the two strip keys of the block.
    void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) override;
    void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options) override;

    std::unique_ptr<PhotoJoinerPlacement> createPlacement() const override;

    // The tile-effect render with each strip's own height profile, the lighting at full strength and
    // deeper shadows; generates the strips first when the list is empty and generation is pending.
    void renderLayer(LayerRenderContext& context) override;

    // The open wizard's shape choice goes into the block, then the strips are laid out again.
    void regenerateTiles(bool apply) override;

    // What the per-strip panel's edge curl does: every selected strip takes the value.
    void setSelectedEdgeCurl(float edgeCurl);
    // The mean edgeCurl of the selected strips; nothing when none is selected.
    std::optional<float> averageSelectedEdgeCurl() const;

    // Replaces the strips with those laid out from the block over the preview image.
    void generateStrips();
    // Creates one strip from a line run, appends it and returns it. index counts the runs met so far in
    // this generation, those too short for a strip among them; angle is used by the ray layout only.
    PhotoStripsPlacement& addStrip(int index, juce::Point<float> centre, juce::Point<float> size, float angle);

    // The strip's height at a picture pixel: its two ends lifted by curl, its corners by edgeCurl.
    static float curlHeight(const PhotoStripsPlacement& strip, juce::Point<float> point);

    PhotoStripsAutoTileData& stripsData() const { return static_cast<PhotoStripsAutoTileData&>(*autoTileData); }
};
