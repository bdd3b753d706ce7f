#include "LayerRegistry.h"

#include <cxxabi.h>

#include <cstdlib>
#include <typeinfo>

LayerRegistry& LayerRegistry::layers()
{
    static LayerRegistry registry;
    return registry;
}

LayerRegistry& LayerRegistry::subLayers()
{
    static LayerRegistry registry;
    return registry;
}

void LayerRegistry::addPrototype(std::unique_ptr<Layer> prototype)
{
    if (prototype != nullptr)
        prototypes.push_back(std::move(prototype));
}

void LayerRegistry::clear()
{
    prototypes.clear();
}

Layer* LayerRegistry::getPrototype(int index) const
{
    return index >= 0 && index < size() ? prototypes[(size_t)index].get() : nullptr;
}

Layer* LayerRegistry::findPrototype(const juce::String& className) const
{
    for (const auto& prototype : prototypes)
        if (layerClassName(*prototype) == className)
            return prototype.get();
    return nullptr;
}

std::unique_ptr<Layer> LayerRegistry::create(const juce::String& className) const
{
    const Layer* prototype = findPrototype(className);
    return prototype != nullptr ? prototype->createInstance() : nullptr;
}

std::unique_ptr<Layer> createLayerByClassName(const juce::String& className)
{
    if (std::unique_ptr<Layer> layer = LayerRegistry::layers().create(className))
        return layer;
    return LayerRegistry::subLayers().create(className);
}

juce::String stripClassPrefix(const juce::String& text)
{
    const juce::String prefix("class ");
    juce::String result;
    int start = 0;
    for (int found = text.indexOfIgnoreCase(prefix); found >= 0; found = text.indexOfIgnoreCase(start, prefix))
    {
        result += text.substring(start, found);
        start = found + prefix.length();
    }
    return result + text.substring(start);
}

juce::String layerClassName(const Layer& layer)
{
    const char* mangled = typeid(layer).name();
    int status = 0;
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    const juce::String name(status == 0 && demangled != nullptr ? demangled : mangled);
    std::free(demangled);
    return stripClassPrefix(name);
}
