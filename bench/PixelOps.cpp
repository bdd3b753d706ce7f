// Compositing and resampling of a 24-megapixel image, the hot path of a
// full-size render.

#include "BenchSupport.h"
#include "PixelBlend.h"
#include "SxImageAlphaByte.h"
#include "SxImageRgbaBytes.h"

#include <cstdio>

namespace
{
    constexpr int photoWidth = 6000;
    constexpr int photoHeight = 4000;

    // A deterministic picture with every alpha from transparent to opaque.
    void paint(SxImageRgbaBytes& image, uint32_t seed)
    {
        for (int y = 0; y < image.height; ++y)
        {
            uint8_t* p = image.getRow(y);
            for (int x = 0; x < image.width; ++x, p += 4)
            {
                seed = seed * 1664525u + 1013904223u;
                p[0] = static_cast<uint8_t>((x + y) & 255);
                p[1] = static_cast<uint8_t>(seed >> 24);
                p[2] = static_cast<uint8_t>(seed >> 16);
                p[3] = static_cast<uint8_t>(x ^ y);
            }
        }
    }
} // namespace

int main()
{
    SxImageRgbaBytes canvas(photoWidth, photoHeight), layer(photoWidth, photoHeight);
    paint(canvas, 1);
    paint(layer, 2);
    SxImageAlphaByte mask;
    mask.setFromGrey(layer);
    std::printf("image %d x %d (%.1f megapixels)\n", photoWidth, photoHeight, photoWidth * photoHeight / 1e6);

    bench::measure("drawOver 24 MP", 3, [&] { canvas.drawOver(layer); });
    bench::measure("blendFrom 24 MP, opacity 0.6", 3, [&] { canvas.blendFrom(layer, 0.6f); });
    bench::measure("drawMasked 24 MP", 3, [&] { canvas.drawMasked(layer, mask); });
    bench::measure("fillWithMask 24 MP", 3, [&] { canvas.fillWithMask(packColor(180, 20, 40, 60), mask); });
    bench::measure("compositeOverColour 24 MP", 3, [&] { canvas.compositeOverColour(packColor(255, 240, 240, 240)); });

    SxImageRgbaBytes half(photoWidth / 2, photoHeight / 2);
    paint(half, 3);
    const SxBounds halfBox(0, 0, photoWidth / 2 - 1, photoHeight / 2 - 1);
    const SxBounds fullBox(0, 0, photoWidth - 1, photoHeight - 1);
    bench::measure("bilinear drawScaled 6 MP -> 24 MP", 3, [&] { canvas.drawScaled(half, halfBox, fullBox, 1); });
    bench::measure("bilinear drawScaled 24 MP -> 6 MP", 3, [&] { half.drawScaled(canvas, fullBox, halfBox, 1); });
    SxImageRgbaBytes larger(photoWidth * 1414 / 1000, photoHeight * 1414 / 1000);
    const SxBounds largerBox(0, 0, larger.width - 1, larger.height - 1);
    bench::measure("bilinear drawScaled 24 MP -> 48 MP", 3, [&] { larger.drawScaled(canvas, fullBox, largerBox, 1); });
    bench::measure("copy and resize 24 MP -> 48 MP (bilinear)", 1,
                   [&]
                   {
                       SxImageRgbaBytes copy(canvas);
                       copy.resize(photoWidth * 1414 / 1000, photoHeight * 1414 / 1000);
                   });
    bench::measure("copy and resize 24 MP -> 1024 x 683 (box)", 3,
                   [&]
                   {
                       SxImageRgbaBytes copy(canvas);
                       copy.resize(1024, 683);
                   });

    SxImageAlphaByte bigMask(photoWidth, photoHeight);
    bench::measure("alpha bilinear resize 6 MP -> 24 MP", 3,
                   [&]
                   {
                       SxImageAlphaByte copy(photoWidth / 2, photoHeight / 2);
                       copy.resize(photoWidth, photoHeight, 1);
                   });
    return 0;
}
