#pragma once

#include "SxCallbacks.h"
#include "SxToolItem.h"

#include <juce_core/juce_core.h>

class Layer;
class LayerManager;
class MainScreen;

// Fills the Adjust column with a layer's pages: the title "ADJUST : " and the
// layer's display name, one tab page per page the layer builds, the page the
// layer remembers selected (a page the user picks is remembered in the
// layer, and every page selected is told to it), and the tool row rebuilt with the layer's tools. Message thread
// only.
class AdjustColumn
{
public:
    AdjustColumn(MainScreen& screen, LayerManager& layers);

    // Tears down the panels of every layer above the photo layer and shows the
    // layer's (with null, an empty column and a rebuilt tool row). Selects,
    // renders and stores nothing.
    void showLayerPanels(Layer* layer);

private:
    // Passes the tab the user picks to the layer whose pages are shown, and
    // tells it each page selected.
    class TabMemory : public SxTabOwner, public SxMainTabComponentCallback
    {
    public:
        void rememberTabIndex(int index) override;
        void tabSelected(SxMainTabComponent* page) override;
        Layer* layer = nullptr;
    };

    void rebuildToolRow();

    MainScreen& screen;
    LayerManager& layers;
    TabMemory tabMemory;
};
