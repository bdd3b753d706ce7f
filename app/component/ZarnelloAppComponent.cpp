/*
 * Fills in the product's hooks of the generic main component, mostly by passing on to free
 * functions and shared helpers.
 */
#include "ZarnelloAppComponent.h"

#include "DefaultPresets.h"
#include "ProductDefinition.h"
#include "ResourcePack.h"
#include "SxAlertComponent.h"

void ZarnelloAppComponent::registerLayerTypes(EffectCategories& effectCategories)
{
    ::registerLayerTypes(effectCategories);
}

void ZarnelloAppComponent::newDocument()
{
    ::newDocument(getDocument());
}

void ZarnelloAppComponent::installDefaultPresets(bool force)
{
    DefaultPresets::install(ResourcePack::getInstance(), DefaultPresets::effectPresetFolder(getProductName()), force);
}

void ZarnelloAppComponent::saveImage()
{
    // Checked before the base class starts its save, so a refused save does no work there.
    if (hasVisibleEffectLayer(getDocument().getLayers()))
    {
        GenericAppComponent::saveImage();
        return;
    }
    new SxAlertComponent("NoLayerAlert", "No Effect Layer", "You must have an effect layer in order to save.", this);
}

void ZarnelloAppComponent::showProductInfo()
{
    openURL(getOnlineConfig().urlFor("/zarnello-pro/info-desktop.php?MAS=1"));
}
