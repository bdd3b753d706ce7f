/*
 * Leaves a trace of document calls in public fields, to be read back after the calls. Image
 * changes, buffer releases and renders go through the base Layer first; the two rescale overrides
 * only note sizes and leave the base out.
 */
#pragma once

#include "Layer.h"
#include "SeededRandom.h"

// An effect that draws its random default from the process-wide source,
// records what the document tells it and renders the photo unchanged.
class ProbeEffect : public Layer
{
public:
    std::unique_ptr<Layer> createInstance() const override { return std::make_unique<ProbeEffect>(); }
    juce::String getDisplayName() const override { return "Probe Effect"; }
    void randomizeSettings() override { randomDefault = systemRandomFloat(); }

    void imageChanged(SxImageRgbaBytes* image, bool flag) override
    {
        Layer::imageChanged(image, flag);
        sourceImage = image;
    }

    void releaseBuffers() override
    {
        Layer::releaseBuffers();
        ++releases;
    }

    void rescaleToImage(SxImageRgbaBytes* preview, SxImageRgbaBytes* full) override
    {
        scaledTo = { full->width, full->height };
        scaledFrom = { preview->width, preview->height };
    }

    // Takes nothing from its arguments and falls back on the preview size rescaleToImage noted:
    // after 600 by 400 to 1800 by 1200 and back, scaledTo reads 600 by 400. With no earlier
    // rescaleToImage it becomes 0 by 0.
    void rescaleFromImage(SxImageRgbaBytes*, SxImageRgbaBytes*) override { scaledTo = scaledFrom; }

    void renderLayer(LayerRenderContext& context) override
    {
        Layer::renderLayer(context);
        renderedSize = { context.inputImage->width, context.inputImage->height };
        rendersAtFullSize = context.fullSizeRender;
        outputImage->copyRegionFrom(*context.baseOutputImage, context.bounds, { 0.0f, 0.0f });
    }

    float randomDefault = -1.0f;
    SxImageRgbaBytes* sourceImage = nullptr;
    int releases = 0;
    juce::Point<int> scaledTo, scaledFrom, renderedSize;
    bool rendersAtFullSize = false;
};
