// The strip effect: laying strips along rows, columns and rays through a round shape on a 1400 x 1000
// preview, and rendering them there and at a full size of 6000 x 4286.
#include "BenchSupport.h"

#include "LayerCallback.h"
#include "PhotoStrips.h"
#include "SeededRandom.h"

#include <cstdio>
#include <string>

namespace
{
    SxRef<SxImageRgbaBytes> makePhoto(int width, int height)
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

    // A white disc on black, as the pack's shapes are drawn.
    SxRef<SxImageRgbaBytes> makeDisc(int size)
    {
        auto shape = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(size, size));
        const int r = size / 2;
        for (int y = 0; y < size; ++y)
        {
            uint8_t* pixel = shape->getRow(y);
            for (int x = 0; x < size; ++x, pixel += 4)
            {
                const bool inside = (x - r) * (x - r) + (y - r) * (y - r) < r * r;
                storePixel(pixel, inside ? packColor(255, 255, 255, 255) : packColor(255, 0, 0, 0));
            }
        }
        return shape;
    }

    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview = makePhoto(1400, 1000);
    };

    void render(PhotoStrips& layer, SxImageRgbaBytes& photo, float scale, bool fullSize)
    {
        LayerRenderContext context;
        context.inputImage = &photo;
        context.baseOutputImage = &photo;
        context.renderScale = scale;
        context.fullSizeRender = fullSize;
        layer.markNeedsRender();
        layer.renderCached(context);
    }
} // namespace

int main()
{
    seedSystemRandom(1);
    PreviewOwner owner;
    const SxRef<SxImageRgbaBytes> disc = makeDisc(512);
    const char* layouts[] = { "rows", "columns", "rays" };
    for (int layout = 0; layout < 3; ++layout)
    {
        PhotoStrips layer;
        layer.setCallback(&owner);
        layer.setPackImageLoader([&disc](const juce::String& group, const juce::String&)
                                 { return group == "Shapes" ? disc : SxRef<SxImageRgbaBytes>(); });
        PhotoStripsAutoTileData& block = layer.stripsData();
        block.tileRatio = layout;
        block.tileSize = 0.3f;
        block.extraTiles = 0.3f;
        block.curl = 0.4f;
        block.edgeCurl = 0.5f;

        const std::string name = layouts[layout];
        bench::measure("strip generation, " + name + ", preview 1400 x 1000", 5, [&] { layer.generateStrips(); });
        std::printf("  %d strips\n", static_cast<int>(layer.tiles.size()));
        bench::measure("strip render, " + name + ", preview 1400 x 1000", 3,
                       [&] { render(layer, *owner.preview, 1.0f, false); });

        auto full = makePhoto(6000, 4286);
        layer.rescaleToImage(owner.preview.get(), full.get());
        bench::measure("strip render, " + name + ", full size 6000 x 4286", 1,
                       [&] { render(layer, *full, 6000.0f / 1400.0f, true); });
        layer.releaseBuffers();
        layer.setCallback(nullptr);
    }
    return 0;
}
