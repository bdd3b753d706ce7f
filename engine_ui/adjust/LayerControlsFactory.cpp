/*
 * Tries the layer's run-time type against the tile effects and the background one after another
 * and hands the caller newly made controls for the first match, built on the downcast layer; a
 * layer matching none of them yields null.
 */
#include "LayerControlsFactory.h"

#include "BackgroundLayer.h"
#include "BackgroundLayerControls.h"
#include "PhotoFragment.h"
#include "PhotoFragmentControls.h"
#include "PhotoJoiner.h"
#include "PhotoJoinerControls.h"
#include "PhotoStrips.h"
#include "PhotoStripsControls.h"
#include "PhotoTile.h"
#include "PhotoTileControls.h"
#include "PuzzlePieces.h"
#include "PuzzlePiecesControls.h"

#include <typeinfo>

std::unique_ptr<LayerControls> createLayerControlsFor(Layer& layer)
{
    if (auto* pieces = dynamic_cast<PuzzlePieces*>(&layer))
        return std::make_unique<PuzzlePiecesControls>(*pieces);
    if (auto* background = dynamic_cast<BackgroundLayer*>(&layer))
        return std::make_unique<BackgroundLayerControls>(*background);
    if (auto* mosaic = dynamic_cast<PhotoTile*>(&layer))
        return std::make_unique<PhotoTileControls>(*mosaic);
    if (auto* strips = dynamic_cast<PhotoStrips*>(&layer))
        return std::make_unique<PhotoStripsControls>(*strips);
    if (auto* fragments = dynamic_cast<PhotoFragment*>(&layer))
        return std::make_unique<PhotoFragmentControls>(*fragments);
    // The cast also succeeds for classes derived from PhotoJoiner, so the exact type is compared
    // too; a derived class without a branch above gets null, not the collage's controls.
    if (auto* tiles = dynamic_cast<PhotoJoiner*>(&layer); tiles != nullptr && typeid(*tiles) == typeid(PhotoJoiner))
        return std::make_unique<PhotoJoinerControls>(*tiles);
    return nullptr;
}
