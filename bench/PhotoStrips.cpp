// The strip effect: laying strips along rows, columns and rays through a round shape on a 1400 x 1000
// preview, and rendering them there and at a full size of 6000 x 4286.
#include "BenchSupport.h"
#include "TileBenchSupport.h"

#include "PhotoStrips.h"
#include "SeededRandom.h"

#include <cstdio>
#include <string>

namespace
{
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
} // namespace

int main()
{
    seedSystemRandom(1);
    bench::PreviewOwner owner;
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
                       [&] { bench::renderTileLayer(layer, *owner.preview, 1.0f, false); });

        auto full = bench::makeGradientPhoto(6000, 4286);
        layer.rescaleToImage(owner.preview.get(), full.get());
        bench::measure("strip render, " + name + ", full size 6000 x 4286", 1,
                       [&] { bench::renderTileLayer(layer, *full, 6000.0f / 1400.0f, true); });
        layer.releaseBuffers();
        layer.setCallback(nullptr);
    }
    return 0;
}
