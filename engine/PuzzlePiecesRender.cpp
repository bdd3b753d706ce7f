/*
 * Prepares the composite image and the cut pieces, then lays the composite over a copy of the
 * input to form the output.
 */
#include "PuzzlePieces.h"

void PuzzlePieces::renderLayer(LayerRenderContext& context)
{
    Layer::renderLayer(context);
    ensureCompositeImage(context);
    cutPiecesForRender(context);
    renderBackground(context);
    if (outputImage && compositeImage && context.inputImage != nullptr)
    {
        outputImage->copyFrom(*context.inputImage);
        outputImage->drawOver(*compositeImage);
    }
}

void PuzzlePiecesPro::renderBackground(const LayerRenderContext&)
{
    // A composite that is also the output image is left uncleared.
    if (compositeImage && compositeImage.get() != outputImage.get())
        compositeImage->clear();
}
