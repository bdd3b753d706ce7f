#pragma once

#include "SxBounds.h"
#include "SxSmartPtr.h"

class SxImageRgbaBytes;

// The render request the stack builds once per render and copies into every
// layer before that layer renders.
struct LayerRenderContext
{
    float renderScale = 1.0f;
    SxImageRgbaBytes* inputImage = nullptr;      // output of the last layer rendered below; not owned
    SxImageRgbaBytes* baseOutputImage = nullptr; // output of the photo layer in this render; not owned
    bool fullSizeRender = false;
    bool interactive = false;
    bool thumbnailRender = false;
    SxBounds bounds; // render region in image pixels, maximum inclusive
    // In a full-size render, while the layer renders: the buffer of the layer below holding the input, when
    // nothing else needs it once this layer has rendered. A layer that draws over its input may take the
    // buffer as its output instead of copying it; otherwise it leaves it alone. Null elsewhere.
    SxRef<SxImageRgbaBytes>* handedOverInput = nullptr;
};
