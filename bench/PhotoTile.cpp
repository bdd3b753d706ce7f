// The bordered-tile effect: about 70 tiles with a colour band and a zig-zag edge, generated and rendered on
// a 1400 x 1000 preview, then rendered at a full size of 6000 x 4286.
#include "BenchSupport.h"

#include "LayerCallback.h"
#include "PhotoTile.h"
#include "SeededRandom.h"

#include <cstdio>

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

    // A zig-zag edge as the pack's border shapes are drawn: kept white deep in, cut black at the edge.
    SxRef<SxImageRgbaBytes> makeZigZag()
    {
        auto shape = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(64, 64));
        for (int y = 0; y < 64; ++y)
        {
            uint8_t* pixel = shape->getRow(y);
            for (int x = 0; x < 64; ++x, pixel += 4)
                storePixel(pixel,
                           y >= std::abs(x - 32) * 3 / 2 ? packColor(255, 255, 255, 255) : packColor(255, 0, 0, 0));
        }
        return shape;
    }

    class PreviewOwner : public LayerCallback
    {
    public:
        SxImageRgbaBytes* getPreviewImage() override { return preview.get(); }
        SxRef<SxImageRgbaBytes> preview = makePhoto(1400, 1000);
    };

    void render(PhotoTile& layer, SxImageRgbaBytes& photo, float scale, bool fullSize)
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
    const SxRef<SxImageRgbaBytes> zigZag = makeZigZag();
    PhotoTile layer;
    layer.setCallback(&owner);
    layer.setPackImageLoader([&zigZag](const juce::String& group, const juce::String&)
                             { return group == "Borders" ? zigZag : SxRef<SxImageRgbaBytes>(); });
    PhotoTileAutoTileData& block = layer.getTileData();
    block.tileShape = {};
    block.tileRatio = 0;
    block.tileSize = 0.2f;
    block.extraTiles = 0.5f;
    block.borderShape = "2_ZigZag";
    block.borderSize = 0.5f;
    block.borderShapeSize = 0.75f;

    bench::measure("bordered tiles: generation, preview 1400 x 1000", 5, [&] { layer.generateTiles(); });
    std::printf("%zu tiles\n", layer.tiles.size());
    bench::measure("bordered tiles: render, preview 1400 x 1000", 3,
                   [&] { render(layer, *owner.preview, 1.0f, false); });

    auto full = makePhoto(6000, 4286);
    layer.rescaleToImage(owner.preview.get(), full.get());
    bench::measure("bordered tiles: render, full size 6000 x 4286", 1, [&] { render(layer, *full, 4.3f, true); });
    layer.setCallback(nullptr);
    return 0;
}
