/*
 * Fills the layer registry and the effect category, sets up a new photo's layer stack, and tests a
 * stack for something worth saving.
 */
#include "ProductDefinition.h"

#include "BackgroundLayer.h"
#include "EffectCategories.h"
#include "LayerRegistry.h"
#include "LayerTypes.h"
#include "PhotoDocument.h"

void registerLayerTypes(EffectCategories& effects)
{
    LayerRegistry& registry = LayerRegistry::layers();
    // Must run before the lookup: a prototype not yet registered is not found, and the category
    // then gets nothing.
    registerLayerTypes(registry);
    if (Layer* jigsaw = registry.findPrototype("PuzzlePiecesPro"))
        effects.addEffectToCategory(jigsaw);
}

void newDocument(PhotoDocument& document)
{
    document.addEffectLayer(BackgroundLayer(), false);
    document.selectEffect(0, false);
    LayerManager& layers = document.getLayers();
    layers.setAllNeedRender();
    layers.sendChangeNotification(nullptr);
}

bool hasVisibleEffectLayer(const LayerManager& layers)
{
    for (const Layer* layer : layers.getLayers())
    {
        // Layers are told apart by display name in any letter case, so a visible "LAYER" does not
        // count.
        const juce::String name = layer->getDisplayName();
        if (layer->isVisible() && !name.equalsIgnoreCase("Background Layer") && !name.equalsIgnoreCase("layer"))
            return true;
    }
    return false;
}
