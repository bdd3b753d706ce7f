/*
 * Renders the tiles with their borders. renderLayer hands a pass to renderTiles; in it,
 * drawCoverage adds a tile's outline, cut by the edge shape, to the coverage buffer, and
 * drawColours paints the photo through that buffer with the band replacing it near the edges. Both
 * build a PhotoTileBorder per call, so its sizes are not worked out again for each pixel. The
 * casts rely on the tiles being PhotoTilePlacement objects, as addTile makes them.
 */
#include "PhotoTile.h"

#include "LayerRenderContext.h"
#include "PhotoTileBorder.h"
#include "PixelBlend.h"
#include "TileLook.h"
#include "TilePhotoColour.h"
#include "TileRenderPass.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The tile render with the bordered tiles' differences: each tile's coverage is cut by its edge shape,
    // its photo pixels take the border band, the lighting works at its stored strength and the shadows fall
    // from two and a half times the height.
    class BorderedTileRenderPass : public TileRenderPass
    {
    public:
        BorderedTileRenderPass(PhotoJoiner& owner, const LayerRenderContext& renderContext)
            : TileRenderPass(owner, renderContext, { false, 2.5f })
        {
        }

    protected:
        void drawCoverage(PhotoJoinerPlacement& tile, const SxBounds& box) override
        {
            const PhotoTileBorder border(static_cast<const PhotoTilePlacement&>(tile), layer.getPackImageLoader());
            const PixelRegion region = PixelRegion::within(&box, coverage.width, coverage.height);
            for (int y = region.firstRow; y <= region.lastRow; ++y)
            {
                uint8_t* row = coverage.getRow(y);
                for (int x = region.firstColumn; x <= region.lastColumn; ++x)
                {
                    const float c = border.coverageAt(static_cast<float>(x), static_cast<float>(y));
                    if (c == 0.0f)
                        continue;
                    const int v = static_cast<int>(c * 255.0f);
                    // Overlaps build up without passing 255: 100 already there and c 0.5 (v 127)
                    // give 100 + 77 = 177.
                    row[x] = static_cast<uint8_t>(row[x] + ((255 - row[x]) * v) / 255);
                }
            }
        }

        void drawColours(const PhotoJoinerPlacement& tile, const TileLook& look, const SxBounds& box) override
        {
            const auto& bordered = static_cast<const PhotoTilePlacement&>(tile);
            // No loader is needed: only the band is used here, while the edge shape acts through
            // the coverage.
            const PhotoTileBorder border(bordered, {});
            if (!border.hasBand())
            {
                TileRenderPass::drawColours(tile, look, box);
                return;
            }
            const TilePhotoSampler sampler(photoFor(tile), tile.imagePlacement, context.fullSizeRender);
            const TilePhotoColour photoColour(tile, sampler, look, layer.tileBackgroundColor);
            const auto paintPixel = [&](int x, int y, uint8_t weight, uint8_t grainValue, uint8_t* target)
            {
                PackedColor sample = 0;
                // Outside the photo colourAt supplies the colour and no band is drawn.
                if (!sampler.sample(x, y, sample))
                {
                    PixelBlend::blendColourOverPixel(
                        target, photoColour.colourAt(x, y, weight, grainValue, tileBackgroundShown));
                    return;
                }
                uint8_t photo[4];
                storePixel(photo, sample);
                // The band goes into the photo colour before that is laid over the tile
                // background, so a translucent border shows the background and not the photo.
                const bool inBand = border.applyBand(static_cast<float>(x), static_cast<float>(y), photo);
                uint8_t pixel[4];
                storePixel(pixel, layer.tileBackgroundColor);
                if (photo[PixelBytes::alpha] == 0)
                    tileBackgroundShown = true;
                else
                    PixelBlend::blendColourOverPixel(pixel, loadPixel(photo));
                // The weight scales alpha alone; 255 with weight 128 becomes 128.
                pixel[PixelBytes::alpha] = static_cast<uint8_t>(PixelBlend::div255(pixel[PixelBytes::alpha] * weight));
                PackedColor colour = loadPixel(pixel);
                // Look and fade are left out inside the band, so the photo's settings do not alter
                // the border colour. The blended pixel along the inner edge counts as photo.
                if (!inBand)
                {
                    look.adjust(pixel, grainValue);
                    colour = photoColour.fade(x, y, loadPixel(pixel));
                }
                PixelBlend::blendColourOverPixel(target, colour);
            };
            paintWeighted(box, coverage, paintPixel);
        }
    };
} // namespace

void PhotoTile::renderLayer(LayerRenderContext& context)
{
    BorderedTileRenderPass pass(*this, context);
    renderTiles(
        context, [this] { generateTiles(); }, pass);
}
