#pragma once

#include "PhotoJoinerControls.h"

class PhotoFragment;

// The fragment effect's Adjust tab: the tile collage's, with the per-fragment
// panel, the fragment wizard and the "Tile Background" panel's style controls
// always shown. "Auto Generate" only opens the wizard; every other control
// takes the collage's handling (the per-fragment border controls get only the
// common ending: fragments carry no border).
class PhotoFragmentControls : public PhotoJoinerControls
{
public:
    explicit PhotoFragmentControls(PhotoFragment& layer);

protected:
    std::unique_ptr<TileSelectUI> createSelectUI() const override;
    std::unique_ptr<PhotoJoinerGenerateTilesWizard> createWizard() override;
    bool showsBackgroundControls() const override { return true; }
};
