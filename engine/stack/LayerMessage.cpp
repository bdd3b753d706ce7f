#include "LayerMessage.h"

LayerMessage::LayerMessage(Layer& target, Action actionToRun) : layer(&target), action(std::move(actionToRun))
{
}

void LayerMessage::post(Layer& layer, Action action)
{
    (new LayerMessage(layer, std::move(action)))->juce::MessageManager::MessageBase::post();
}

void LayerMessage::messageCallback()
{
    if (Layer* target = layer.get())
        action(*target);
}
