// One preset rendered over a photo on a document of its own (renderPresetOver,
// which makes the default presets' pictures): each default look in turn over
// the preview of a generated 24-megapixel photo (6000 x 4000, preview
// 1401 x 934), the stack rebuilt from the stored settings and the pieces cut
// afresh every time, as choosing the preset does. Prints the median and worst
// wall time per look and over all, and the processor time of all threads.
// Usage: bench_PresetRender [repeats per look] (default 5).

#include "BenchSupport.h"
#include "DefaultLooks.h"
#include "EffectCategories.h"
#include "LayerRegistry.h"
#include "MessageThreadSlices.h"
#include "PhotoDocument.h"
#include "PresetRendering.h"
#include "ProductDefinition.h"

#include <cstdio>
#include <cstdlib>

namespace
{
    // A photo-like picture: soft colour fields with fine noise.
    SxRef<SxImageRgbaBytes> generatedPhoto(int width, int height)
    {
        auto photo = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(width, height));
        juce::Random random(20261214);
        for (int y = 0; y < height; ++y)
        {
            uint8_t* pixel = photo->getRow(y);
            for (int x = 0; x < width; ++x, pixel += SxImageRgbaBytes::bytesPerPixel)
            {
                const int noise = random.nextInt(24) - 12;
                pixel[0] = 255;
                pixel[1] = static_cast<uint8_t>(juce::jlimit(0, 255, x * 255 / width + noise));
                pixel[2] = static_cast<uint8_t>(juce::jlimit(0, 255, y * 255 / height + noise));
                pixel[3] = static_cast<uint8_t>(juce::jlimit(0, 255, (x + y) / 40 % 200 + noise));
            }
        }
        return photo;
    }
} // namespace

int main(int argc, char** argv)
{
    const int repeats = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    juce::ScopedJuceInitialiser_GUI framework;
    {
        EffectCategories effects;
        registerLayerTypes(effects);
        PhotoDocument document(effects);
        if (!document.openPicture(generatedPhoto(6000, 4000)))
        {
            std::fprintf(stderr, "cannot open the generated photo\n");
            return 1;
        }
        const SxImageRgbaBytes* preview = document.getPreviewImage();
        std::printf("photo 6000 x 4000, preview %d x %d, %d cores\n", preview->width, preview->height,
                    juce::SystemStats::getNumCpus());

        std::vector<double> all, allCpu;
        for (const DefaultLooks::Look& look : DefaultLooks::all())
        {
            const SxPropertySet settings = DefaultLooks::makeSettings(look, document);
            std::vector<double> times;
            for (int i = 0; i < repeats; ++i)
            {
                const double cpuStart = bench::cpuSeconds();
                const auto start = bench::Clock::now();
                const SxRef<SxImageRgbaBytes> render = renderPresetOver(document, settings);
                times.push_back(bench::msSince(start));
                allCpu.push_back((bench::cpuSeconds() - cpuStart) * 1000.0);
                if (!render)
                {
                    std::fprintf(stderr, "nothing rendered for %s\n", look.name);
                    return 1;
                }
            }
            all.insert(all.end(), times.begin(), times.end());
            std::printf("%-24s median %6.1f ms, worst %6.1f ms\n", look.name, bench::median(times),
                        *std::max_element(times.begin(), times.end()));
        }
        std::printf("every look: median %.1f ms, worst %.1f ms; processor time of all threads: median %.1f ms\n",
                    bench::median(all), *std::max_element(all.begin(), all.end()), bench::median(allCpu));
        std::printf("peak memory %.0f MB\n", bench::peakMemoryMB());
    }
    LayerRegistry::layers().clear();
    return 0;
}
