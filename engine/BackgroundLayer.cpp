#include "BackgroundLayer.h"

#include "ResourcePack.h"

BackgroundLayer::BackgroundLayer()
{
    dependsOnLayerBelow = false;
    BackgroundLayer::resetToDefaults();
}

std::unique_ptr<Layer> BackgroundLayer::createInstance() const
{
    return std::make_unique<BackgroundLayer>();
}

juce::String BackgroundLayer::getDisplayName() const
{
    return "Background Layer";
}

bool BackgroundLayer::isBackgroundLayer() const
{
    return true;
}

bool BackgroundLayer::usesTabButtons() const
{
    return true;
}

void BackgroundLayer::resetToDefaults()
{
    settings = BackgroundSettings();
}

void BackgroundLayer::randomizeSettings()
{
    updateUI();
}

void BackgroundLayer::createTools()
{
}

void BackgroundLayer::rescaleToImage(SxImageRgbaBytes*, SxImageRgbaBytes*)
{
}

void BackgroundLayer::rescaleFromImage(SxImageRgbaBytes*, SxImageRgbaBytes*)
{
}

void BackgroundLayer::saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options)
{
    Layer::saveToPropertySet(set, options);
    settings.saveToPropertySet(set);
}

void BackgroundLayer::loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options)
{
    settings.loadFromPropertySet(set);
    updateUI();
    Layer::loadFromPropertySet(set, options);
}

void BackgroundLayer::renderLayer(LayerRenderContext& context)
{
    Layer::renderLayer(context);
    const SxImageRgbaBytes* input = context.inputImage;
    if (input == nullptr)
        return;
    if (!backgroundImage || backgroundImage->width != input->width || backgroundImage->height != input->height)
        backgroundImage = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(input->width, input->height));
    if (backgroundImage)
        settings.render(*backgroundImage, context.baseOutputImage, BackgroundSettings::PaperFit::cover,
                        packImageLoader);
}

SxImageRgbaBytes* BackgroundLayer::renderCached(LayerRenderContext& context)
{
    const SxImageRgbaBytes* input = context.inputImage;
    if (renderNeeded || !outputImage || input == nullptr || outputImage->width != input->width
        || outputImage->height != input->height)
    {
        renderLayer(context);
        renderNeeded = false;
    }
    if (!outputImage || input == nullptr)
        return outputImage.get();

    SxBounds region = context.bounds;
    const SxBounds whole(0.0f, 0.0f, static_cast<float>(outputImage->width - 1),
                         static_cast<float>(outputImage->height - 1));
    region.clipTo(whole);
    if (context.inputImage == context.baseOutputImage)
        outputImage->fillRect(region, 0);
    else
        outputImage->copyRegionFrom(*input, region, { region.left, region.top });
    if (backgroundImage)
        outputImage->drawOver(*backgroundImage, &region);
    return outputImage.get();
}

void BackgroundLayer::controlChanged(juce::Component*)
{
    saveUndoState();
    layerChanged(nullptr);
    updateUI();
}

void BackgroundLayer::imageListItemChosen(juce::Component* list, int index)
{
    if (list != nullptr && list == paperList)
    {
        const juce::StringArray names = getResourcePackItemNames("ScrapbookPapers", false);
        if (juce::isPositiveAndBelow(index, names.size()))
            settings.paper = names[index];
    }
    saveUndoState();
    layerChanged(nullptr);
}
