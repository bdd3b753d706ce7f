/*
 * Returns the given photo itself instead of drawing a copy.
 */
#include "StaticImageLayer.h"

#include "SxImageRgbaBytes.h"

std::unique_ptr<Layer> StaticImageLayer::createInstance() const
{
    return std::make_unique<StaticImageLayer>();
}

SxImageRgbaBytes* StaticImageLayer::renderCached(LayerRenderContext& context)
{
    renderNeeded = false;
    // Bounds include the last pixel: a width of 100 gives 0 to 99.
    if (photoImage != nullptr)
        context.bounds.clipTo(SxBounds(0.0f, 0.0f, (float)(photoImage->width - 1), (float)(photoImage->height - 1)));
    return photoImage;
}
