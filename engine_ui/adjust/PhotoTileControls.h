#pragma once

#include "PhotoJoinerControls.h"

class PhotoTile;

// The tile mosaic's Adjust tab: the tile collage's, with the bordered per-tile
// panel and the mosaic's wizard. The border sliders and chip write the selected
// tiles before the common ending; the per-tile border list gives the layer the
// chosen border (the layer knows the list by the pointer these controls register
// and passes the other lists' choices back to the tile collage's controls);
// a selection change shows the selection's border averages and the first
// selected tile's border in the list.
class PhotoTileControls : public PhotoJoinerControls
{
public:
    explicit PhotoTileControls(PhotoTile& layer);

    void build() override;
    void controlChanged(juce::Component* sender) override;

protected:
    std::unique_ptr<TileSelectUI> createSelectUI() const override;
    std::unique_ptr<PhotoJoinerGenerateTilesWizard> createWizard() override;
    void fillSelection() override;

private:
    PhotoTile& mosaic;
};
