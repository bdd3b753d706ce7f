#include "LayerTypes.h"

#include "BackgroundLayer.h"
#include "LayerRegistry.h"
#include "PuzzlePieces.h"

void registerLayerTypes(LayerRegistry& registry)
{
    registry.addPrototype(std::make_unique<BackgroundLayer>());
    registry.addPrototype(std::make_unique<PuzzlePiecesPro>());
    registry.addPrototype(std::make_unique<PuzzlePieces>());
}
