/*
 * Picks the controls by the layer's runtime type; a layer of neither tested type yields null,
 * which the caller has to handle.
 */
#include "LayerControlsFactory.h"

#include "BackgroundLayer.h"
#include "BackgroundLayerControls.h"
#include "PuzzlePieces.h"
#include "PuzzlePiecesControls.h"

std::unique_ptr<LayerControls> createLayerControlsFor(Layer& layer)
{
    if (auto* pieces = dynamic_cast<PuzzlePieces*>(&layer))
        return std::make_unique<PuzzlePiecesControls>(*pieces);
    if (auto* background = dynamic_cast<BackgroundLayer*>(&layer))
        return std::make_unique<BackgroundLayerControls>(*background);
    return nullptr;
}
