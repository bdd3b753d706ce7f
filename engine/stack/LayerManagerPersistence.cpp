// The stored form of a layer stack: saving the whole stack or its selected
// layers, restoring a stack and appending stored layers.

#include "LayerApplication.h"
#include "LayerManager.h"
#include "LayerRegistry.h"
#include "LayerStackState.h"

#include <cstdint>

using namespace LayerStackState;

namespace
{
    // The most layers above the photo layer that a stored stack may bring in.
    int maximumLayerCount()
    {
        // Applies when there is no application or it answers a negative maximum. An answer of 0 is
        // kept and lets a restore bring in no layer at all.
        constexpr int productMaximum = 6;
        const LayerApplication* application = LayerApplication::getInstance();
        const int maximum = application != nullptr ? application->getMaxLayerCount() : -1;
        return maximum >= 0 ? maximum : productMaximum;
    }

    // Writes one layer under number i: class name, settings, then its sub-layers one level deep.
    // The caller picks the numbering, and the reader has to count the same way: a whole stack
    // starts at 1, selected layers start at 0.
    void saveLayerEntry(Layer& layer, SxPropertySet& set, int i, const LayerSaveOptions& options)
    {
        set.setString(classNameKey(i), layerClassName(layer));
        SxPropertySet settings;
        layer.saveToPropertySet(settings, options);
        // Undo settings go in as a child set, which tryUndoFastPath can compare directly with a
        // layer's current settings. Sub-layer settings below are written as XML text in either
        // case, and readSubLayers expects just that.
        if (options.forUndo)
            set.addChildSet(settings, effectDictionaryKey(i));
        else
            storeAsXmlText(set, effectDictionaryKey(i), settings);

        const std::vector<Layer*> subLayers = layer.getSubLayers();
        set.setInt(subLayerCountKey(i), (int)subLayers.size());
        for (size_t j = 0; j < subLayers.size(); ++j)
        {
            set.setString(subLayerClassNameKey(i, (int)j), layerClassName(*subLayers[j]));
            SxPropertySet subSettings;
            subLayers[j]->saveToPropertySet(subSettings, options);
            storeAsXmlText(set, subLayerEffectDictionaryKey(i, (int)j), subSettings);
        }
    }
} // namespace

void LayerManager::saveLayersToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) const
{
    const SxPropertySet::ExactFloats exact(options.forUndo || options.forCopy);
    // The photo layer at index 0 is neither counted nor stored: a stack of 4 layers stores a count
    // of 3 and the entries 1 to 3.
    set.setInt(layerCountKey, (int)layers.size() - 1);
    set.setInt(selectedLayerKey, getSelectedLayerIndex());
    for (size_t i = 1; i < layers.size(); ++i)
        saveLayerEntry(*layers[i], set, (int)i, options);
}

void LayerManager::saveSelectedLayersToPropertySet(SxPropertySet& set) const
{
    int selectedCount = 0;
    for (size_t i = 1; i < layers.size(); ++i)
        if (layers[i]->isSelected())
            ++selectedCount;
    set.setInt(layerCountKey, selectedCount);

    const LayerSaveOptions options;
    // Advances only when an entry is written, so a selected layer that stays out of presets leaves
    // no gap in the numbers appendLayersFromPropertySet reads from 0 up.
    int k = 0;
    for (size_t i = 1; i < layers.size(); ++i)
    {
        Layer& layer = *layers[i];
        if (layer.isSelected() && layer.getIncludeInLayerPresets())
            saveLayerEntry(layer, set, k++, options);
    }
}

std::unique_ptr<Layer> LayerManager::createStoredLayer(const juce::String& className, LayerCallback* layerCallback)
{
    std::unique_ptr<Layer> layer = createLayerByClassName(className);
    if (layer != nullptr)
    {
        // Set before the caller loads any settings, so the layer's own loading code already finds
        // its manager and callback.
        layer->manager = this;
        layer->callback = layerCallback;
    }
    return layer;
}

void LayerManager::readSubLayers(Layer& layer, const SxPropertySet& set, int storedIndex, LayerCallback* layerCallback,
                                 const LayerSaveOptions& options)
{
    const int count = boundedCount(set, set.getIntValue(subLayerCountKey(storedIndex), 0));
    for (int j = 0; j < count; ++j)
    {
        std::unique_ptr<Layer> subLayer =
            createStoredLayer(set.getValue(subLayerClassNameKey(storedIndex, j), {}), layerCallback);
        if (subLayer == nullptr)
            continue;
        subLayer->parentLayer = &layer;
        SxPropertySet settings;
        // A sub-layer without readable settings is dropped here, while readStoredLayer keeps a
        // stack layer in that state with its defaults.
        if (!restoreFromXmlText(set, subLayerEffectDictionaryKey(storedIndex, j), settings))
            continue;
        subLayer->loadFromPropertySet(settings, options);
        layer.addSubLayer(std::move(subLayer));
    }
}

std::unique_ptr<Layer> LayerManager::readStoredLayer(const SxPropertySet& set, int storedIndex,
                                                     LayerCallback* layerCallback, const LayerSaveOptions& options,
                                                     SubLayersWithoutSettings subLayers)
{
    std::unique_ptr<Layer> layer = createStoredLayer(set.getValue(classNameKey(storedIndex), {}), layerCallback);
    if (layer == nullptr)
        return nullptr;
    bool settingsRead = true;
    if (options.forUndo)
    {
        layer->loadFromPropertySet(set.getChildSet(effectDictionaryKey(storedIndex)), options);
    }
    else
    {
        SxPropertySet settings;
        settingsRead = restoreFromXmlText(set, effectDictionaryKey(storedIndex), settings);
        if (settingsRead)
            layer->loadFromPropertySet(settings, options);
    }
    if (settingsRead || subLayers == SubLayersWithoutSettings::read)
        readSubLayers(*layer, set, storedIndex, layerCallback, options);
    return layer;
}

// Handles an undo that touched one layer by reloading just that layer, which keeps the Layer
// objects alive. The caller has already matched layer count and selection. The checks come before
// the reload, so on false no layer has been reloaded and the caller can rebuild the stack.
bool LayerManager::tryUndoFastPath(const SxPropertySet& set, const LayerSaveOptions& options)
{
    const int activeLayer = set.getIntValue(activeUndoLayerKey, -1);
    if (!juce::isPositiveAndBelow(activeLayer, (int)layers.size()))
        return false;
    for (size_t i = 1; i < layers.size(); ++i)
        if (set.getValue(classNameKey((int)i), {}) != layerClassName(*layers[i]))
            return false;
    // Reloading the active layer alone gives back the stored stack only when every other layer
    // still holds what is stored for it; a change to the whole stack (a preset chosen) rebuilds it.
    {
        // The snapshot was saved with exact floats, so the fresh copies must be too; rounded ones
        // could differ from it and force a rebuild.
        const SxPropertySet::ExactFloats exact;
        for (size_t i = 1; i < layers.size(); ++i)
        {
            if ((int)i == activeLayer)
                continue;
            SxPropertySet current;
            layers[i]->saveToPropertySet(current, options);
            if (!current.holdsTheSameAs(set.getChildSet(effectDictionaryKey((int)i))))
                return false;
        }
    }

    layers[(size_t)activeLayer]->loadFromPropertySet(set.getChildSet(effectDictionaryKey(activeLayer)), options);
    // The caller returns at once after a true answer and skips its own sendChangeNotification, so
    // the callback is told here.
    if (callback != nullptr)
    {
        const LayerApplication* application = LayerApplication::getInstance();
        callback->layerStackChanged(application != nullptr && application->showsBusyWhileRendering(), nullptr);
    }
    return true;
}

void LayerManager::restoreLayersFromPropertySet(const SxPropertySet& set, LayerCallback* layerCallback,
                                                const LayerSaveOptions& options)
{
    const int storedSelection = set.getIntValue(selectedLayerKey, -1);
    const int storedCount = set.getIntValue(layerCountKey, 0);

    if (options.forUndo && storedCount == (int)layers.size() - 1 && storedSelection == getSelectedLayerIndex() &&
        tryUndoFastPath(set, options))
        return;

    while (layers.size() > 1)
        layers.pop_back();

    const int count = boundedCount(set, storedCount);
    const int maximum = maximumLayerCount();
    // The limit counts layers actually added, so an unknown class costs no place. With a maximum
    // of 6, 8 entries and entry 2 unknown, entries 1 and 3 to 7 come in and entry 8 is not read.
    for (int i = 1; i <= count && (int)layers.size() - 1 < maximum; ++i)
        if (std::unique_ptr<Layer> layer =
                readStoredLayer(set, i, layerCallback, options, SubLayersWithoutSettings::read))
            appendLayer(std::move(layer));

    if (getSelectedLayer() == nullptr && layers.size() >= 2)
    {
        const int top = (int)layers.size() - 1;
        // With 3 layers above the photo layer, a stored 2 selects layer 2, while -1, 0 or 5
        // selects the top one, 3.
        const int selection = storedSelection < 1 || storedSelection > top ? top : storedSelection;
        selectLayer(layers[(size_t)selection].get(), true);
    }
    sendChangeNotification(nullptr);
}

bool LayerManager::appendLayersFromPropertySet(const SxPropertySet& set, LayerCallback* layerCallback)
{
    const int storedCount = set.getIntValue(layerCountKey, 0);
    const LayerApplication* application = LayerApplication::getInstance();
    const int maximum = application != nullptr ? application->getMaxLayerCount() : -1;
    // A maximum of -1 turns into the largest uint64_t, so without an application the append has no
    // limit. With 2 layers above the photo layer and a maximum of 6, a stored 4 passes and a 5
    // returns false before the stack is touched.
    const uint64_t wanted = (uint64_t)((int64_t)layers.size() - 1) + (uint64_t)(int64_t)storedCount;
    if (wanted > (uint64_t)(int64_t)maximum)
        return false;

    const LayerSaveOptions options;
    const int count = boundedCount(set, storedCount);
    for (int i = 0; i < count; ++i)
        if (std::unique_ptr<Layer> layer =
                readStoredLayer(set, i, layerCallback, options, SubLayersWithoutSettings::skip))
            appendLayer(std::move(layer));

    if (layers.size() >= 2)
        selectLayer(layers.back().get(), true);
    sendChangeNotification(nullptr);
    return true;
}
