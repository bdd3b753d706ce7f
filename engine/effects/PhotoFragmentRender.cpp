#include "PhotoFragment.h"
#include "PixelRegion.h"
#include "TileRenderPass.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The tile render with each fragment's coverage cut by its outline, the fragments' own relief, the
    // layer's lighting at full strength and deeper shadows. A fragment without an outline (one restored
    // from an older stored set) is drawn over its whole quad like a plain tile.
    class FragmentRenderPass : public TileRenderPass
    {
    public:
        FragmentRenderPass(PhotoFragment& fragmentLayer, const LayerRenderContext& renderContext)
            : TileRenderPass(fragmentLayer, renderContext, { false, 2.5f })
        {
        }

    protected:
        void drawColours(const PhotoJoinerPlacement& tile, const TileLook& look, const SxBounds& box) override
        {
            const auto* fragment = dynamic_cast<const PhotoFragmentPlacement*>(&tile);
            if (fragment == nullptr || !fragment->fragmentMask || !cutByOutline(*fragment, box))
            {
                TileRenderPass::drawColours(tile, look, box);
                return;
            }
            drawWeightedColours(tile, look, box, fragmentCoverage);
        }

        void drawHeights(const PhotoJoinerPlacement& tile, const SxBounds& box) override
        {
            fillHeights(box,
                        [&tile](int x, int y) {
                            return PhotoFragment::curlHeight(tile, { static_cast<float>(x), static_cast<float>(y) });
                        });
        }

    private:
        // The fragment's coverage within the box: the quad's coverage times the outline at the pixel's place
        // in the quad, 0 where the place falls outside the outline. False when the map cannot be made.
        bool cutByOutline(const PhotoFragmentPlacement& fragment, const SxBounds& box)
        {
            if ((fragmentCoverage.width != coverage.width || fragmentCoverage.height != coverage.height) &&
                !fragmentCoverage.allocate(coverage.width, coverage.height))
                return false;
            const SxImageAlphaByte& outline = *fragment.fragmentMask;
            const float outlineWidth = static_cast<float>(outline.width);
            const float outlineHeight = static_cast<float>(outline.height);
            const PixelRegion region = PixelRegion::within(&box, coverage.width, coverage.height);
            for (int y = region.firstRow; y <= region.lastRow; ++y)
            {
                const uint8_t* quad = coverage.getRow(y);
                uint8_t* cut = fragmentCoverage.getRow(y);
                for (int x = region.firstColumn; x <= region.lastColumn; ++x)
                {
                    float fx = static_cast<float>(x);
                    float fy = static_cast<float>(y);
                    fragment.pointToUnit(fx, fy);
                    fx *= outlineWidth;
                    fy *= outlineHeight;
                    if (!(fx >= 0.0f && fx < outlineWidth && fy >= 0.0f && fy < outlineHeight))
                    {
                        cut[x] = 0;
                        continue;
                    }
                    const int p = outline.getRow(static_cast<int>(fy))[static_cast<int>(fx)] * quad[x];
                    cut[x] = static_cast<uint8_t>((p + 128 + ((p + 128) >> 8)) >> 8);
                }
            }
            return true;
        }

        SxImageAlphaByte fragmentCoverage;
    };
} // namespace

void PhotoFragment::renderLayer(LayerRenderContext& context)
{
    FragmentRenderPass pass(*this, context);
    renderTiles(
        context, [this] { generateFragments(); }, pass);
}

float PhotoFragment::curlHeight(const PhotoJoinerPlacement& fragment, juce::Point<float> point)
{
    float u = point.x;
    float v = point.y;
    fragment.pointToUnit(u, v);
    const float k = std::abs(u - 0.5f) * std::abs(v - 0.5f) / (fragment.curlSpread * 0.25f);
    return std::pow(std::min(k, 1.0f), fragment.curlExponent + 2.0f) * (fragment.curl * 0.5f) * 7.0f;
}
