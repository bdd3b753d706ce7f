/*
 * Finds the layer callback through the application instance afresh on each call, so without an
 * application or callback hasPhoto answers false and saveUndoState does nothing.
 */
#include "LayerOwner.h"

#include "LayerApplication.h"
#include "LayerCallback.h"

namespace
{
    LayerCallback* owner()
    {
        LayerApplication* application = LayerApplication::getInstance();
        return application != nullptr ? application->getLayerCallback() : nullptr;
    }
} // namespace

bool layerOwner::hasPhoto()
{
    LayerCallback* callback = owner();
    return callback != nullptr && callback->getPreviewImage() != nullptr;
}

void layerOwner::saveUndoState()
{
    if (LayerCallback* callback = owner())
        callback->saveUndoState();
}
