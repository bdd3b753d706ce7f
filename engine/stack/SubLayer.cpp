/*
 * Passes a sub-layer's change to its parent, or itself when parentless.
 */
#include "SubLayer.h"

void SubLayer::refreshSubLayer()
{
    Layer* const parent = getParentLayer();
    (parent != nullptr ? *parent : static_cast<Layer&>(*this)).layerChanged(nullptr);
}
