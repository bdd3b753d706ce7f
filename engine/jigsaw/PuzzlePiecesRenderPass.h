#pragma once

#include "SxBounds.h"
#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"

#include <memory>

class PuzzlePieces;
struct LayerRenderContext;

// The picture-sized working images of a jigsaw render: the height map, the drawn
// pieces, the united outlines of the first batch and the lifted pieces' coverage.
// A preview keeps them from one render to the next, since fresh pages cost a
// fault each; a finished pass leaves them clear, and one that stopped short has
// them cleared by the next.
class PuzzlePiecesWorkingImages
{
public:
    // Makes each image of that size (a kept one of that size stays) and clear.
    // False when one cannot be made.
    bool startRender(int width, int height);
    // The pass finished and left every image clear.
    void renderFinished() { clear = true; }

    std::unique_ptr<SxImageAlphaFloat> heights;
    std::unique_ptr<SxImageRgbaBytes> pieces;
    std::unique_ptr<SxImageAlphaByte> outlines;
    std::unique_ptr<SxImageAlphaByte> coverage;

private:
    bool clear = true;
};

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
    // null for all. Beyond a region the caller keeps its own copy of the picture. keptImages: the
    // working images a preview keeps; null makes each image only while the pass needs it, as a
    // full-size render does to hold the least memory at once.
    PuzzlePiecesRenderPass(PuzzlePieces& layer, const LayerRenderContext& context, const SxBounds* region,
                           PuzzlePiecesWorkingImages* keptImages);

    // Draws into the layer's composite image and sets the layer's tileBackgroundShown when a piece
    // showed the tile-background colour. Nothing is drawn without a composite image or when the
    // working images cannot be made.
    void run();

private:
    PuzzlePieces& layer;
    const LayerRenderContext& context;
    const SxBounds* region;
    PuzzlePiecesWorkingImages* keptImages;
};
