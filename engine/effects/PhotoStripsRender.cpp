#include "PhotoStrips.h"

#include "TileRenderPass.h"

#include <algorithm>
#include <cmath>

namespace
{
    // The tile render with the strips' relief, the layer's lighting as it stands and shadows cast
    // 2.5 times as deep.
    class StripRenderPass : public TileRenderPass
    {
    public:
        StripRenderPass(PhotoStrips& strips, const LayerRenderContext& renderContext)
            : TileRenderPass(strips, renderContext, stripOptions())
        {
        }

    protected:
        void drawHeights(const PhotoJoinerPlacement& tile, const SxBounds& box) override
        {
            const auto* strip = dynamic_cast<const PhotoStripsPlacement*>(&tile);
            if (strip == nullptr)
            {
                TileRenderPass::drawHeights(tile, box);
                return;
            }
            fillHeights(box,
                        [strip](int x, int y) {
                            return PhotoStrips::curlHeight(*strip, { static_cast<float>(x), static_cast<float>(y) });
                        });
        }

    private:
        static Options stripOptions()
        {
            Options options;
            options.softenedLighting = false;
            options.shadowDepthScale = 2.5f;
            return options;
        }
    };
} // namespace

void PhotoStrips::renderLayer(LayerRenderContext& context)
{
    StripRenderPass pass(*this, context);
    renderTiles(
        context, [this] { generateStrips(); }, pass);
}

float PhotoStrips::curlHeight(const PhotoStripsPlacement& strip, juce::Point<float> point)
{
    // A term whose amount is 0 adds nothing, so its power is not taken.
    if (strip.curl == 0.0f && strip.edgeCurl == 0.0f)
        return 0.0f;
    float u = point.x;
    float v = point.y;
    strip.pointToUnit(u, v);
    const float du = std::abs(u - 0.5f);
    const float dv = std::abs(v - 0.5f);
    const float exponent = strip.curlExponent + 2.0f;

    // 0 across the middle of the strip's long axis, 1 at its two ends.
    const float along = strip.size.x > strip.size.y ? 2.0f * du : 2.0f * dv;
    const float endLift = strip.curl != 0.0f ? strip.curl * 0.75f * std::pow(along, exponent) : 0.0f;

    const float corner = std::min(du * dv / (strip.curlSpread * 0.25f), 1.0f);
    const float cornerLift = strip.edgeCurl != 0.0f ? std::pow(corner, exponent) * strip.edgeCurl * 0.5f : 0.0f;

    return (endLift + cornerLift) * 7.0f;
}
