// The tile effect's render: a preview of 1200 x 800 and a full-size render of 24 megapixels, each with
// about 150 rotated, curled and lit tiles over a paper-coloured background.
#include "BenchSupport.h"
#include "TileBenchSupport.h"

#include "PhotoJoiner.h"
#include "SeededRandom.h"
#include "TileRenderPass.h"

#include <cstdio>
#include <memory>

namespace
{
    // A grid of 15 x 10 tiles over a picture of the given size, each turned a little.
    void layTiles(PhotoJoiner& layer, int width, int height)
    {
        layer.tiles.clear();
        layer.needsTileGeneration = false;
        const float cellX = static_cast<float>(width) / 15.0f;
        const float cellY = static_cast<float>(height) / 10.0f;
        seedTileRandom(7);
        for (int j = 0; j < 10; ++j)
            for (int i = 0; i < 15; ++i)
            {
                auto tile = layer.createPlacement();
                tile->center = { (static_cast<float>(i) + 0.5f) * cellX, (static_cast<float>(j) + 0.5f) * cellY };
                tile->size = { cellX * 1.1f, cellY * 1.1f };
                tile->orientation = nextTileRandomFloat() * 0.3f - 0.15f;
                tile->seed = j * 15 + i + 1;
                tile->imagePlacement.center = { static_cast<float>(width) / 2.0f, static_cast<float>(height) / 2.0f };
                tile->imagePlacement.size = { static_cast<float>(width), static_cast<float>(height) };
                tile->imagePlacement.updateCorners();
                tile->contrastVariation = 0.5f;
                tile->colorVariation = 0.2f;
                tile->saturation = 0.1f;
                tile->curl = 0.2f;
                tile->grain = 0.3f;
                tile->paperFade = 0.4f;
                tile->paperTexture = 0.2f;
                layer.tiles.push_back(std::move(tile));
            }
    }

    void renderTiles(PhotoJoiner& layer, SxImageRgbaBytes& photo, float scale, bool fullSize)
    {
        LayerRenderContext context;
        context.inputImage = &photo;
        context.baseOutputImage = &photo;
        context.renderScale = scale;
        context.fullSizeRender = fullSize;
        layer.ensureCompositeImage(context);
        layer.refreshTiles();
        TileRenderPass pass(layer, context, {});
        pass.run();
    }
} // namespace

int main()
{
    seedSystemRandom(1);
    PhotoJoiner layer;
    {
        auto preview = bench::makeGradientPhoto(1200, 800);
        layTiles(layer, 1200, 800);
        bench::measure("tile render, preview 1200 x 800, 150 tiles", 3,
                       [&] { renderTiles(layer, *preview, 1.0f, false); });
    }
    layer.releaseBuffers();
    {
        auto full = bench::makeGradientPhoto(6000, 4000);
        layTiles(layer, 6000, 4000);
        bench::measure("tile render, full size 6000 x 4000, 150 tiles", 1,
                       [&] { renderTiles(layer, *full, 5.0f, true); });
    }
    return 0;
}
