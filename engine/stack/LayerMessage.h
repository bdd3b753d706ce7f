#pragma once

#include "Layer.h"

#include <juce_events/juce_events.h>

#include <functional>

// A message a render posts to the message thread about a layer. It holds the
// layer by weak reference, so a layer deleted before the message arrives is
// simply not called.
class LayerMessage : public juce::CallbackMessage
{
public:
    using Action = std::function<void(Layer&)>;

    // Posts the action; it runs on the message thread if the layer still exists then.
    static void post(Layer& layer, Action action);

    void messageCallback() override;

private:
    LayerMessage(Layer& layer, Action action);

    juce::WeakReference<Layer> layer;
    Action action;
};
