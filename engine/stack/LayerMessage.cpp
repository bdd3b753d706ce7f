/*
 * Queues an action for the message thread, dropping it at posting when the layer's callback
 * refuses messages and at delivery when the layer is gone.
 */
#include "LayerMessage.h"
#include "LayerCallback.h"

LayerMessage::LayerMessage(Layer& target, Action actionToRun) : layer(&target), action(std::move(actionToRun))
{
}

void LayerMessage::post(Layer& layer, Action action)
{
    if (LayerCallback* owner = layer.getCallback(); owner != nullptr && !owner->takesLayerMessages())
        return;
    (new LayerMessage(layer, std::move(action)))->juce::MessageManager::MessageBase::post();
}

void LayerMessage::messageCallback()
{
    if (Layer* target = layer.get())
        action(*target);
}
