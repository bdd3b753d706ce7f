/*
 * Swaps the per-tile panel and the wizard of the tile collage through two factory hooks, leaving
 * layout, selection and control handling to the base class.
 */
#include "PhotoFragmentControls.h"

#include "PhotoFragment.h"
#include "PhotoFragmentTilesWizard.h"
#include "TileSelectPanels.h"

PhotoFragmentControls::PhotoFragmentControls(PhotoFragment& owner) : PhotoJoinerControls(owner)
{
}

std::unique_ptr<TileSelectUI> PhotoFragmentControls::createSelectUI() const
{
    return std::make_unique<PhotoFragmentSelectUI>();
}

std::unique_ptr<PhotoJoinerGenerateTilesWizard> PhotoFragmentControls::createWizard()
{
    return std::make_unique<PhotoFragmentTilesWizard>(&layer);
}
