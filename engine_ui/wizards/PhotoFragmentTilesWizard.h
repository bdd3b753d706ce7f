#pragma once

#include "PhotoJoinerGenerateTilesWizard.h"
#include "TileWizardPanels.h"

// The fragment effect's wizard panel: the tile collage's without the tile
// shapes, "Photo Volume", "Photo Shift" and "Photo Size"; the top row holds
// the seed ("seedSlider", captioned "Variation"), "Center Pull" sits above the
// divider, and the photo-style list offers the crack patterns (across, down,
// corner to corner). Thirteen sliders forwarded; content 243 x 430, panel 253 x 520.
class PhotoFragmentTilesWizardPopoverUI : public TileWizardPanel
{
public:
    PhotoFragmentTilesWizardPopoverUI();
};

// The fragment effect's wizard: binds its panel to a PhotoFragmentAutoTileData
// (centre pull besides the common fields; never the photo size, volume or
// shift, nor the shape), with the fragment's own reset and grid presets. The
// edge curl is written by the reset only. With any other block the centre
// pull stays unbound and the presets leave it alone.
class PhotoFragmentTilesWizard : public PhotoJoinerGenerateTilesWizard
{
public:
    using PhotoJoinerGenerateTilesWizard::PhotoJoinerGenerateTilesWizard;

protected:
    std::unique_ptr<TileWizardPanel> createPanel() const override;
    void bindControls(PhotoJoinerAutoTileData& block) override;
    void resetVariation(PhotoJoinerAutoTileData& block) override;
    void applyGrid(PhotoJoinerAutoTileData& block) override;
};
