// Illumination and drop shadows of a 24-megapixel layer, with one and with three lights.
#include "BenchSupport.h"

#include "SxImageAlphaByte.h"
#include "SxImageAlphaFloat.h"
#include "SxImageRgbaBytes.h"
#include "SxMaterial.h"
#include "SxShading.h"

#include <cmath>
#include <cstdio>
#include <memory>
#include <string>

namespace
{
    constexpr int width = 6000;
    constexpr int height = 4000;
    constexpr int cell = 150; // pieces of 150 x 150 pixels with a 6-pixel gap

    // A photo-like gradient cut into square pieces on a transparent layer, and
    // the pieces' relief: rising from their edges over 12 pixels.
    void makeLayer(SxImageRgbaBytes& image, SxImageAlphaFloat& heights)
    {
        for (int y = 0; y < height; ++y)
        {
            uint8_t* pixel = image.getRow(y);
            float* relief = heights.getRow(y);
            const int inY = y % cell;
            for (int x = 0; x < width; ++x, pixel += 4)
            {
                const int inX = x % cell;
                const int edge = std::min(std::min(inX, cell - 7 - inX), std::min(inY, cell - 7 - inY));
                if (edge < 0)
                    continue;
                pixel[0] = 255;
                pixel[1] = static_cast<uint8_t>(x * 255 / width);
                pixel[2] = static_cast<uint8_t>(y * 255 / height);
                pixel[3] = static_cast<uint8_t>((x + y) & 255);
                relief[x] = std::min(static_cast<float>(edge) / 12.0f, 1.0f) * 4.0f;
            }
        }
    }

    std::unique_ptr<SxShading> shadingWith(int lightCount, float shadowRadius)
    {
        auto shading = std::make_unique<SxShading>();
        shading->ambientLight = 0xFFFFFFBF;
        shading->lights.front()->lightElevationLowerModifier = 0.3f;
        shading->lights.front()->shadowHeight = 5.0f;
        shading->lights.front()->shadowStrength = 0.5f;
        for (int i = 1; i < lightCount; ++i)
        {
            auto light = std::make_unique<SxLight>(0.1f * static_cast<float>(i), 0.4f, SxLight::defaultColor);
            light->lightType = i == 2 ? 1 : 0;
            light->shadowHeight = 5.0f;
            shading->addLight(std::move(light));
        }
        for (const auto& light : shading->lights)
            light->shadowRadius = shadowRadius;
        return shading;
    }
}

int main()
{
    SxImageRgbaBytes layer(width, height);
    SxImageAlphaFloat heights(width, height);
    SxImageAlphaByte texture(512, 512);
    if (layer.isEmpty() || heights.isEmpty() || texture.isEmpty())
    {
        std::fprintf(stderr, "could not allocate the images\n");
        return 1;
    }
    makeLayer(layer, heights);
    for (int i = 0; i < 512 * 512; ++i)
        texture.data[i] = static_cast<uint8_t>((i * 2654435761u) >> 24);

    SxMaterial material;
    material.reflection = 0.0f;
    material.tileTexture = true;
    material.prepare(&heights, true);
    material.texture = &texture;
    material.textureDepth = 0.3f;

    for (const int lightCount : { 1, 3 })
    {
        const std::string lights = std::to_string(lightCount) + (lightCount == 1 ? " light" : " lights");
        auto shading = shadingWith(lightCount, 10.0f);
        shading->prepareLights(layer);
        SxImageRgbaBytes lit(width, height);
        bench::measure("illuminate, " + lights + ", 6000x4000", 3,
                       [&] { shading->illuminate(layer, lit, nullptr, heights, material, 1.0f, nullptr); });
        bench::measure("illuminate one thread, " + lights + ", 6000x4000", 1,
                       [&] { shading->illuminate(layer, lit, nullptr, heights, material, 1.0f, nullptr, 1); });

        for (const float radius : { 10.0f, 4.0f })
        {
            auto shadows = shadingWith(lightCount, radius);
            const std::string label = "castShadows, " + lights + ", shadow radius "
                                      + std::to_string(static_cast<int>(radius))
                                      + (radius <= 4.0f ? " (supersampled x3)" : "") + ", 6000x4000";
            bench::measure(label, 2,
                           [&]
                           {
                               SxImageRgbaBytes image(layer);
                               shadows->castShadows(image, heights, nullptr, 1.0f, 1.0f, true);
                           });
        }
        SxBounds item(0.0f, 0.0f, width - 1.0f, height - 1.0f);
        bench::measure("getLitBounds, " + lights + ", 6000x4000", 2,
                       [&] { shading->getLitBounds(item, heights, 1.0f, 1.0f); });
    }
    return 0;
}
