/*
 * Carries out what the layers panel asks for by acting on the main component. Styles come from the
 * effect category that is current at the moment of each call, and changes to the document go
 * through owner.changeDocument. The panel itself is looked up on the main screen whenever it is
 * needed, not kept.
 */
#include "MainComponentLayers.h"

#include "GenericAppComponent.h"
#include "LayerController.h"
#include "MainScreen.h"
#include "SxPopoverComboBox.h"

namespace
{
    // Points into the category's own list, so nothing is copied. Null when the category index is
    // outside the list, as with -1 or with no categories at all.
    const std::vector<Layer*>* currentStyles(GenericAppComponent& owner)
    {
        const EffectCategories& effects = owner.getEffectCategories();
        const auto& categories = effects.getCategories();
        const int index = effects.getCurrentCategoryIndex();
        if (!juce::isPositiveAndBelow(index, (int)categories.size()))
            return nullptr;
        return &categories[(size_t)index].effects;
    }
} // namespace

LayerController* MainComponentLayers::getPanel() const
{
    MainScreen* screen = owner.getScreen();
    return screen != nullptr ? dynamic_cast<LayerController*>(screen->layersPanel.get()) : nullptr;
}

std::unique_ptr<Layer> MainComponentLayers::createLayer(const Layer& prototype)
{
    return owner.getDocument().createEffectLayer(prototype);
}

void MainComponentLayers::layerSelected(Layer* layer)
{
    owner.showLayerPanels(layer);
}

void MainComponentLayers::fillLayerStyles(SxPopoverComboBox& popover)
{
    // Items go in list order, so a popover index is also the index addLayerStyle reads.
    if (const std::vector<Layer*>* styles = currentStyles(owner))
        for (const Layer* style : *styles)
            popover.addItem(style->getDisplayName());
}

void MainComponentLayers::addLayerStyle(SxPopoverComboBox&, int index)
{
    const std::vector<Layer*>* styles = currentStyles(owner);
    LayerController* panel = getPanel();
    if (styles == nullptr || panel == nullptr || !juce::isPositiveAndBelow(index, (int)styles->size()))
        return;
    // The prototype pointer is captured instead of the index, so the change doesn't depend on
    // which category is current when it runs; the panel is looked up again for the same reason.
    owner.changeDocument(
        [this, prototype = (*styles)[(size_t)index]]
        {
            LayerController* target = getPanel();
            if (target == nullptr)
                return;
            std::unique_ptr<Layer> layer = createLayer(*prototype);
            // Taken before the move below, which leaves the unique_ptr empty. It is used
            // afterwards only if addLayer returned a layer.
            Layer& added = *layer;
            added.setNeedsRender(true);
            if (target->addLayer(std::move(layer), -1) != nullptr)
                owner.getLayerStack()->invalidateLayersFrom(&added, true);
        });
    // JUCE expects a component to be showing when it grabs the focus.
    if (owner.isShowing())
        owner.grabKeyboardFocus();
}

void MainComponentLayers::saveLayerPreset()
{
    owner.askForPresetName(true);
}

void MainComponentLayers::resetLayers()
{
    owner.changeDocument(
        [this]
        {
            // Without settings only the flags are skipped; imageLoaded runs either way.
            if (AppSettings* settings = owner.getAppSettings())
            {
                settings->setBool(AppSettings::freshProject, true);
                settings->setBool(AppSettings::feshProject, true);
            }
            owner.getDocument().imageLoaded();
        });
}

void MainComponentLayers::focusCanvas()
{
    owner.focusCanvas();
}

void MainComponentLayers::skipBusyOnce()
{
    owner.skipBusyOnce();
}
