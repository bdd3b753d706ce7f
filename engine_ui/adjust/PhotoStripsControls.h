#pragma once

#include "PhotoJoinerControls.h"

class PhotoStrips;

// The strip effect's Adjust tab: the tile collage's, with the per-strip panel
// and the strip wizard. "Edge Curl" writes the selected strips before the
// common ending; a selection change shows the selection's mean edge curl.
class PhotoStripsControls : public PhotoJoinerControls
{
public:
    explicit PhotoStripsControls(PhotoStrips& layer);

    void controlChanged(juce::Component* sender) override;

protected:
    std::unique_ptr<TileSelectUI> createSelectUI() const override;
    std::unique_ptr<PhotoJoinerGenerateTilesWizard> createWizard() override;
    void fillSelection() override;

private:
    PhotoStrips& strips;
};
