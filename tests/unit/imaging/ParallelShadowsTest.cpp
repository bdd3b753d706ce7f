/*
 * Checks that casting shadows gives byte for byte the same image whatever the number of render
 * threads. A synthetic image and its height map are shaded once with a single thread as the
 * reference, then with 2 and 8 threads, over combinations of light count, clipping rectangle and
 * shadow radius. The thread count is a static setting of RenderWorkers, so each run sets it and
 * puts it back to 0 afterwards.
 */
#include "RenderWorkers.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxShading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

namespace
{
    constexpr int width = 420;
    constexpr int height = 300;

    // Round items with soft edges and a relief rising toward their middles.
    void makeItems(SxImageRgbaBytes& image, SxImageAlphaFloat& heights)
    {
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
            {
                // The image is tiled in cells of 70 x 60, giving 6 x 5 items, and dx and dy are
                // measured from the middle of the cell.
                const float dx = static_cast<float>(x % 70) - 35.0f, dy = static_cast<float>(y % 60) - 30.0f;
                const float d = std::sqrt(dx * dx + dy * dy);
                // Full coverage up to distance 25, falling to 0 at 26, which leaves a soft edge
                // one pixel wide. The height rises from 0 at that rim to 2.6 in the middle.
                const float a = std::clamp(26.0f - d, 0.0f, 1.0f);
                if (a <= 0.0f)
                    continue;
                image.setPixel(packColor(static_cast<uint8_t>(a * 255.0f), 200, static_cast<uint8_t>(x), 40), x, y);
                heights.getRow(y)[x] = (26.0f - d) / 10.0f;
            }
    }

    std::vector<uint8_t> shadowed(int lightCount, int threads, const SxBounds* rect, float shadowRadius)
    {
        RenderWorkers::setThreadCount(threads);
        SxShading shading;
        for (int i = 1; i < lightCount; ++i)
            shading.addLight(std::make_unique<SxLight>(0.3f * static_cast<float>(i), 0.4f, SxLight::defaultColor));
        for (const auto& light : shading.lights)
        {
            light->shadowHeight = 3.0f;
            light->shadowStrength = 0.7f;
            light->shadowRadius = shadowRadius;
        }
        SxImageRgbaBytes image(width, height);
        SxImageAlphaFloat heights(width, height);
        makeItems(image, heights);
        shading.castShadows(image, heights, rect, 1.5f, 1.0f, true);
        RenderWorkers::setThreadCount(0);
        // Copies all rows out, because the image is destroyed on return.
        return { image.data, image.data + image.rowBytes() * height };
    }
} // namespace

TEST(ParallelShadows, SameBytesWithOneOrManyRenderThreads)
{
    const SxBounds rect(30.0f, 20.0f, 380.0f, 270.0f);
    // A small shadow radius stamps the shadows supersampled.
    for (const float shadowRadius : { 10.0f, 0.0f })
        for (const int lights : { 1, 2 })
            for (const SxBounds* r : { static_cast<const SxBounds*>(nullptr), &rect })
            {
                // The comparison has no tolerance: a single byte that depends on how the work was
                // divided or in which order it finished fails the test.
                const std::vector<uint8_t> alone = shadowed(lights, 1, r, shadowRadius);
                for (const int threads : { 2, 8 })
                    EXPECT_EQ(shadowed(lights, threads, r, shadowRadius), alone)
                        << lights << " lights, " << threads << " threads, shadow radius " << shadowRadius;
            }
}
