#pragma once

#include "SxBounds.h"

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
};
