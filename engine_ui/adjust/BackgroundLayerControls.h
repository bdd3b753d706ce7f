#pragma once

#include "LayerControls.h"
#include "SxCallbacks.h"

class BackgroundLayer;
class BackgroundLayerMainUI;

// The background layer's Adjust tab: one BackgroundLayerMainUI row, its
// controls bound to the layer's settings, its reports and paper choices sent
// to the layer, and the paper list showing the chosen paper on every refresh.
class BackgroundLayerControls : public LayerControls
{
public:
    explicit BackgroundLayerControls(BackgroundLayer& layer);
    ~BackgroundLayerControls() override;

    void build() override;
    void update() override;

    BackgroundLayerMainUI* getMainUI() const { return mainUI; }

private:
    class PanelReports : public SxUIComponentCallback
    {
    public:
        explicit PanelReports(BackgroundLayer& layer) : layer(layer) {}
        void controlChanged(juce::Component* control) override;
        void imageListItemChosen(GenericImageList* list, int index) override;

    private:
        BackgroundLayer& layer;
    };

    BackgroundLayer& layer;
    PanelReports reports;
    // Owned by the page once laid out.
    BackgroundLayerMainUI* mainUI = nullptr;
};
