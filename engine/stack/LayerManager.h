#pragma once

#include "Layer.h"
#include "LayerManagerCallback.h"
#include "LayerRenderContext.h"
#include "LayerSaveOptions.h"
#include "SxPropertySet.h"

#include <memory>
#include <vector>

class LayerCallback;
class SxImageRgbaBytes;

// The ordered stack of layers of one document: index 0 is the photo layer,
// index 1 is kept for the background layer, effect layers lie above. It owns
// its layers, keeps the selection, marks the layers that must render again
// after a change and runs the stack bottom to top as a filter chain.
class LayerManager
{
public:
    LayerManager();
    virtual ~LayerManager();

    LayerManager(const LayerManager&) = delete;
    LayerManager& operator=(const LayerManager&) = delete;

    SxPropertySet& getProperties() { return properties; }
    LayerManagerCallback* getCallback() const { return callback; }
    void setCallback(LayerManagerCallback* newCallback) { callback = newCallback; }
    bool isFullSizeMode() const { return fullSizeMode; }
    void setFullSizeMode(bool shouldBeFullSize) { fullSizeMode = shouldBeFullSize; }

    virtual void resetAllToDefaults();
    virtual void randomizeAll();
    virtual void rescaleAllToImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage);
    virtual void rescaleAllFromImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage);

    // ---- The list
    // Inserts directly above the selected layer (above its parent for a
    // sub-layer), or on top when nothing is selected.
    virtual Layer* addLayer(std::unique_ptr<Layer> layer);
    virtual std::vector<Layer*> getLayers() const;
    int getNumLayers() const { return (int)layers.size(); }
    Layer* getLayer(int layerIndex) const;
    // Index of a layer of the stack; -1 when absent.
    int indexOf(const Layer* layer) const;
    Layer* appendLayer(std::unique_ptr<Layer> layer);
    // Inserts directly above entry layerIndex.
    Layer* insertLayerAt(std::unique_ptr<Layer> layer, int layerIndex);
    // Inserts directly below existing; nothing (and null) when existing is not in the stack.
    Layer* insertLayerBelow(std::unique_ptr<Layer> layer, Layer* existing);
    // Takes the layer at index 1 out and hands it back, then appends the new layer on top.
    std::unique_ptr<Layer> replaceFirstEffectLayer(std::unique_ptr<Layer> layer);
    Layer* getFirstEffectLayer() const;
    // Takes the layer out and hands it back; nothing is marked.
    std::unique_ptr<Layer> removeLayer(Layer* layer);
    void deleteLayer(Layer* layer);
    // Empties the stack (keeping the photo layer unless includeBase); the
    // layers taken out without being deleted are handed back.
    std::vector<std::unique_ptr<Layer>> removeAllLayers(bool includeBase, bool deleteLayers);
    virtual Layer* findBackgroundLayer() const;
    virtual void moveBackgroundLayerDown();
    virtual bool hasVisibleLayerAbove(Layer* layer);

    // ---- Selection
    virtual void selectLayer(Layer* layer, bool deselectOthers);
    void setLayerSelected(Layer* layer, bool select);
    virtual Layer* getSelectedLayer() const;
    virtual int getSelectedLayerIndex() const;
    virtual std::vector<Layer*> getSelectedLayers() const;

    // ---- Invalidation
    virtual void setAllNeedRender();
    // Marks the layer and every dependent layer from it upward.
    virtual void invalidateLayersFrom(Layer* layer, bool notify);
    // Marks the dependent layers above the layer; answers whether any layer
    // above it will render at the next render.
    virtual bool invalidateLayersAbove(Layer* layer, bool notify);
    virtual void sendChangeNotification(const SxBounds* region);

    // ---- Rendering
    // Stores a context that replaces the next render's own.
    virtual void setRenderContext(const LayerRenderContext& context);
    // Runs the filter chain, restricted to region when one is given. Without
    // takeResult the result stays with the layer that made it; with it the
    // caller holds the one reference to the result.
    virtual SxImageRgbaBytes* render(const SxBounds* region, bool interactive, bool takeResult);

    // ---- Stored form
    // An undo state or a copy (options.forUndo or forCopy) keeps every float exactly, so restoring it
    // gives back the very picture; a stored file keeps 6 significant digits.
    void saveLayersToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) const;
    void saveSelectedLayersToPropertySet(SxPropertySet& set) const;
    void restoreLayersFromPropertySet(const SxPropertySet& set, LayerCallback* layerCallback,
                                      const LayerSaveOptions& options);
    bool appendLayersFromPropertySet(const SxPropertySet& set, LayerCallback* layerCallback);

private:
    Layer* insertAt(std::unique_ptr<Layer> layer, int position);
    bool rendersInChain(int layerIndex) const;
    bool tryUndoFastPath(const SxPropertySet& set, const LayerSaveOptions& options);
    std::unique_ptr<Layer> createStoredLayer(const juce::String& className, LayerCallback* layerCallback);
    // Whether a stored layer whose settings text is missing or unreadable still reads its sub-layers: a
    // restore does, layers appended from a preset do not.
    enum class SubLayersWithoutSettings
    {
        read,
        skip
    };
    // The layer stored under storedIndex with its settings (an undo snapshot's child set, else the stored
    // text; a layer without readable settings keeps its defaults) and its sub-layers; null for an unknown class.
    std::unique_ptr<Layer> readStoredLayer(const SxPropertySet& set, int storedIndex, LayerCallback* layerCallback,
                                           const LayerSaveOptions& options, SubLayersWithoutSettings subLayers);
    void readSubLayers(Layer& layer, const SxPropertySet& set, int storedIndex, LayerCallback* layerCallback,
                       const LayerSaveOptions& options);

    SxPropertySet properties;
    std::unique_ptr<LayerRenderContext> pendingRenderContext;
    bool fullSizeMode = false;
    std::vector<std::unique_ptr<Layer>> layers;
    LayerManagerCallback* callback = nullptr;
};
