#include "PresetRendering.h"

#include "LayerManager.h"
#include "PhotoDocument.h"
#include "ProductDefinition.h"

namespace
{
    SxRef<SxImageRgbaBytes> renderedCopy(LayerManager& stack)
    {
        const SxImageRgbaBytes* render = stack.render(nullptr, false, false);
        return SxRef<SxImageRgbaBytes>::adopt(render != nullptr ? render->clone() : nullptr);
    }
} // namespace

bool restoreLayersAbovePhoto(LayerManager& stack, LayerCallback* layerCallback, const SxPropertySet& stored)
{
    stack.restoreLayersFromPropertySet(stored, layerCallback, LayerSaveOptions());
    for (int i = 1; i < stack.getNumLayers(); ++i)
        stack.getLayer(i)->setNeedsRender(true);
    return hasVisibleEffectLayer(stack);
}

SxRef<SxImageRgbaBytes> renderPresetOver(LayerManager& stack, LayerCallback* layerCallback,
                                         const SxPropertySet& settings)
{
    if (!restoreLayersAbovePhoto(stack, layerCallback, settings))
        return {};
    return renderedCopy(stack);
}

SxRef<SxImageRgbaBytes> renderEffectPresetOver(LayerManager& stack, LayerCallback* layerCallback, const Layer& effect,
                                               const SxPropertySet& settings)
{
    std::unique_ptr<Layer> made = effect.createInstance();
    Layer& layer = *made;
    layer.setCallback(layerCallback);
    stack.replaceFirstEffectLayer(std::move(made));
    stack.selectLayer(&layer, true);
    layer.setNeedsRender(true);
    if (!settings.isEmpty())
        layer.loadFromPropertySet(settings, LayerSaveOptions());
    return renderedCopy(stack);
}

SxRef<SxImageRgbaBytes> renderPresetOver(PhotoDocument& document, const SxPropertySet& settings)
{
    if (!document.restoreStack(settings))
        return {};
    return renderedCopy(document.getLayers());
}
