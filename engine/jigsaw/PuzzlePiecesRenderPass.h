#pragma once

#include "SxBounds.h"

class PuzzlePieces;
struct LayerRenderContext;

// One render of a jigsaw layer's pieces onto its composite image: the
// background, then the first batch (every piece that lies on no earlier piece,
// drawn together and then shadowed and lit at once), then the lifted pieces one
// by one, each with its own shadow and light. The pieces must have their
// corners up to date. The first batch is drawn on all render workers: pieces
// whose boxes meet are drawn in list order, others side by side, which gives
// the bytes of drawing them one after the other.
class PuzzlePiecesRenderPass
{
public:
    // region: the pieces whose box meets it are drawn, and lit and laid onto the composite within it;
    // null for all. Beyond a region the caller keeps its own copy of the picture.
    PuzzlePiecesRenderPass(PuzzlePieces& layer, const LayerRenderContext& context, const SxBounds* region);

    // Draws into the layer's composite image and sets the layer's tileBackgroundShown when a piece
    // showed the tile-background colour. Nothing is drawn without a composite image or when the
    // working images cannot be made.
    void run();

private:
    PuzzlePieces& layer;
    const LayerRenderContext& context;
    const SxBounds* region;
};
