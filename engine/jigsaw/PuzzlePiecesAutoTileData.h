#pragma once

#include "PhotoJoinerAutoTileData.h"
#include "SxImageAlphaByte.h"
#include "SxPlacement.h"

// The jigsaw layer's generation block: the tile-effect block plus the shape
// the whole puzzle is conformed to and where that shape lies on the image.
// The layer stores both fields under keys of its own.
class PuzzlePiecesAutoTileData : public PhotoJoinerAutoTileData
{
public:
    PuzzlePiecesAutoTileData() { conformPlacement.size = { 1.0f, 1.0f }; }

    SxRef<SxImageAlphaByte> conformShape;
    SxPlacement conformPlacement;
};
