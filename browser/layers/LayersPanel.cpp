/*
 * Constructs the null layers panel, which needs nothing but its component ID.
 */
#include "LayersPanel.h"

LayersPanel::LayersPanel()
{
    setComponentID("layerContainer");
}
