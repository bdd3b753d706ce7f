/*
 * Takes the layer's first UI component and, if it is a main tab component, dresses it as the page
 * that panel rows are then added to.
 */
#include "AdjustPage.h"

#include "Layer.h"
#include "SxKitImages.h"

SxMainTabComponent* dressAdjustPage(Layer& layer)
{
    const std::vector<LayerPanel*> pages = layer.getUIComponents();
    // Calling front on an empty vector is undefined, so emptiness is tested first; a first panel
    // of another type makes the cast give null.
    auto* page = pages.empty() ? nullptr : dynamic_cast<SxMainTabComponent*>(pages.front());
    if (page == nullptr)
        return nullptr;
    page->setName("Adjust");
    SxKitImages& images = SxKitImages::get();
    const juce::Image active = images.getUIImage("icon_Mtab_adjust_active");
    page->setHomeButtonImages(images.getUIImage("icon_Mtab_adjust"), active, active);
    page->rebuild(-3, 3);
    return page;
}
