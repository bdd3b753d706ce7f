#pragma once

#include "LayerCallback.h"
#include "LayerRenderContext.h"
#include "PackedColor.h"
#include "PhotoJoiner.h"
#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

namespace bench
{
    // A photo stand-in: red and green ramps across and down, blue striped along the diagonals.
    inline SxRef<SxImageRgbaBytes> makeGradientPhoto(int width, int height)
    {
        auto photo = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        for (int y = 0; y < height; ++y)
        {
            uint8_t* pixel = photo->getRow(y);
            for (int x = 0; x < width; ++x, pixel += 4)
                storePixel(pixel,
                           packColor(255, static_cast<uint8_t>(x * 255 / width), static_cast<uint8_t>(y * 255 / height),
                                     static_cast<uint8_t>((x + y) & 0xFF)));
        }
        return photo;
    }

    // The owner of a tile layer in a benchmark: it shows a 1400 x 1000 preview photo.
    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview = makeGradientPhoto(1400, 1000);
    };

    // One whole render of the layer over the photo, as the stack asks for it.
    inline void renderTileLayer(PhotoJoiner& layer, SxImageRgbaBytes& photo, float scale, bool fullSize)
    {
        LayerRenderContext context;
        context.inputImage = &photo;
        context.baseOutputImage = &photo;
        context.renderScale = scale;
        context.fullSizeRender = fullSize;
        layer.markNeedsRender();
        layer.renderCached(context);
    }
} // namespace bench
