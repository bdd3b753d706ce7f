/*
 * Switches the column to another layer: old panels go, the new layer's pages become tabs, and
 * tabMemory passes tab events on to that layer so that its last tab can be selected again.
 */
#include "AdjustColumn.h"

#include "Layer.h"
#include "LayerManager.h"
#include "MainScreen.h"

AdjustColumn::AdjustColumn(MainScreen& mainScreen, LayerManager& layerStack) : screen(mainScreen), layers(layerStack)
{
}

void AdjustColumn::TabMemory::rememberTabIndex(int index)
{
    if (layer != nullptr)
        layer->rememberIndex(index);
}

void AdjustColumn::TabMemory::tabSelected(SxMainTabComponent* page)
{
    if (layer != nullptr)
        layer->tabSelected(dynamic_cast<LayerPanel*>(page));
}

void AdjustColumn::showLayerPanels(Layer* layer)
{
    for (int i = 1; i < layers.getNumLayers(); ++i)
        layers.getLayer(i)->destroyUI();
    SxMainTabController& tabs = *screen.mainTabController;
    tabs.clearTabs();
    // Detached while the tabs are replaced, so that no tab event reaches the previous layer.
    tabMemory.layer = nullptr;
    tabs.owner = nullptr;
    if (layer == nullptr)
    {
        rebuildToolRow();
        return;
    }

    screen.adjustTitleLabel->setText((screen.facts.usesLayers ? "ADJUST : " : "") + layer->getDisplayName(),
                                     juce::dontSendNotification);
    layer->createAdjustPanels();
    tabMemory.layer = layer;
    // Panels that are not tab pages are created but get no tab.
    for (LayerPanel* panel : layer->getUIComponents())
        if (auto* page = dynamic_cast<SxMainTabComponent*>(panel))
        {
            page->callback = &tabMemory;
            tabs.addTab(page);
        }
    tabs.layoutTabSegments();
    // The controller gets its owner after this, so restoring the stored tab is not reported to
    // tabMemory through it.
    tabs.selectTab(layer->getIndex(), false);
    tabs.owner = &tabMemory;

    if (screen.facts.usesToolRow)
    {
        // The tools must exist before the row is rebuilt to show them.
        layer->createTools();
        rebuildToolRow();
    }
}

void AdjustColumn::rebuildToolRow()
{
    if (screen.toolTabController != nullptr)
        screen.toolTabController->rebuildToolRow(true, true);
}
