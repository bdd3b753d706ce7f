/*
 * Holds the process-wide application pointer in an atomic, without owning what it points to.
 */
#include "LayerApplication.h"

#include <atomic>

namespace
{
    std::atomic<LayerApplication*> instance { nullptr };
}

LayerApplication* LayerApplication::getInstance()
{
    return instance.load();
}

void LayerApplication::setInstance(LayerApplication* application)
{
    instance.store(application);
}
