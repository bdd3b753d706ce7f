#pragma once

#include "Layer.h"

#include <memory>
#include <vector>

// An ordered list of prototype layers from which layers are made by class
// name. Two lists exist for the whole process: the layer registry, which the
// application fills once at start-up, and the sub-layer registry.
class LayerRegistry
{
public:
    static LayerRegistry& layers();
    static LayerRegistry& subLayers();

    void addPrototype(std::unique_ptr<Layer> prototype);
    void clear();
    int size() const { return (int)prototypes.size(); }
    // The prototype at that place of the list; null outside it.
    Layer* getPrototype(int index) const;
    // The first prototype whose class name equals the name; null when none.
    Layer* findPrototype(const juce::String& className) const;
    // A new layer made by that prototype; null when none.
    std::unique_ptr<Layer> create(const juce::String& className) const;

private:
    std::vector<std::unique_ptr<Layer>> prototypes;
};

// A new layer of the named class from the layer registry, else from the
// sub-layer registry; null when neither has such a prototype.
std::unique_ptr<Layer> createLayerByClassName(const juce::String& className);

// The text with every "Class " removed, letter case ignored.
juce::String stripClassPrefix(const juce::String& text);

// The plain name of the layer's class, as stored in a saved stack.
juce::String layerClassName(const Layer& layer);
