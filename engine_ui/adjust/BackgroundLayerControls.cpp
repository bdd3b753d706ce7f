/*
 * Builds the background layer's panel, binds it to the layer's settings and relays its reports to
 * the layer. From build on, the layer also holds a pointer to the panel's paper list, which the
 * destructor takes back.
 */
#include "BackgroundLayerControls.h"

#include "AdjustPage.h"
#include "BackgroundLayer.h"
#include "BackgroundLayerMainUI.h"
#include "GenericImageList.h"
#include "SxColorPicker.h"
#include "SxLabelSegmentController.h"
#include "SxSliderComposites.h"

BackgroundLayerControls::BackgroundLayerControls(BackgroundLayer& owner) : layer(owner), reports(owner)
{
}

BackgroundLayerControls::~BackgroundLayerControls()
{
    layer.setPaperList(nullptr);
}

void BackgroundLayerControls::PanelReports::controlChanged(juce::Component* control)
{
    layer.controlChanged(control);
}

void BackgroundLayerControls::PanelReports::imageListItemChosen(GenericImageList* list, int index)
{
    layer.imageListItemChosen(list, index);
}

void BackgroundLayerControls::build()
{
    SxMainTabComponent* page = dressAdjustPage(layer);
    if (page == nullptr)
        return;
    auto panel = std::make_unique<BackgroundLayerMainUI>();
    // Reports and bindings are set while the panel is still held here, so it joins the page ready
    // to use.
    panel->uiCallback = &reports;
    panel->bindTo(layer.getSettings());
    layer.setPaperList(&panel->paperList);
    mainUI = addPanelRow(*page, std::move(panel));
    page->setItemSpaceAbove(mainUI, -10);
    page->layoutItems();
    layer.updateUI();
}

void BackgroundLayerControls::update()
{
    // mainUI stays null when build found no page to fill, so a refresh then does nothing.
    if (mainUI != nullptr)
        mainUI->paperList.selectByName(layer.getSettings().paper);
}
