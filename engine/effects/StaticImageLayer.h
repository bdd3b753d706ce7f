#pragma once

#include "Layer.h"

// The layer at index 0 of every stack: shows the photo the application gives
// it, unchanged, and starts the filter chain. It is never stored with a stack.
class StaticImageLayer : public Layer
{
public:
    std::unique_ptr<Layer> createInstance() const override;

    // Hands back the photo and clips the context's bounds into it; null while no photo is set.
    SxImageRgbaBytes* renderCached(LayerRenderContext& context) override;

    // The photo to show; owned by the application, which keeps it alive while the layer is in a stack.
    void setPhotoImage(SxImageRgbaBytes* image) { photoImage = image; }
    SxImageRgbaBytes* getPhotoImage() const { return photoImage; }

private:
    SxImageRgbaBytes* photoImage = nullptr;
};
