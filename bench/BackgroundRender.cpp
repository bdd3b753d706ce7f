// The background layer's render at full size (6000 x 4000) over a photo, each
// time on a fresh layer so that its images are new, as in a full-size render.
// Usage: bench_BackgroundRender [threads...] (default: 1 and all).
#include "BenchSupport.h"

#include "BackgroundLayer.h"
#include "LayerRenderContext.h"
#include "RenderWorkers.h"

#include <juce_events/juce_events.h>

#include <string>
#include <vector>

int main(int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    const std::vector<int> counts = bench::threadCounts(argc, argv, { 1, juce::SystemStats::getNumCpus() });

    auto photo = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(6000, 4000));
    photo->fill(packColor(255, 40, 120, 200));
    const char* const styles[] = { "photo", "colour", "paper" };
    for (const int threads : counts)
    {
        RenderWorkers::setThreadCount(threads);
        for (int style = 0; style < 3; ++style)
        {
            bench::measure("background " + std::string(styles[style]) + ", " + std::to_string(threads) + " threads", 3,
                           [&]
                           {
                               BackgroundLayer layer;
                               layer.getSettings().styleMode = style;
                               layer.getSettings().paperTintStrength = 0.5f;
                               LayerRenderContext context;
                               context.inputImage = photo.get();
                               context.baseOutputImage = photo.get();
                               context.bounds = SxBounds(0.0f, 0.0f, 5999.0f, 3999.0f);
                               layer.renderCached(context);
                           });
        }
    }
    return 0;
}
