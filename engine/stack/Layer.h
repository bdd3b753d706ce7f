#pragma once

#include "AddonCallback.h"
#include "LayerControls.h"
#include "LayerItemView.h"
#include "LayerPanel.h"
#include "LayerRenderContext.h"
#include "LayerSaveOptions.h"
#include "LayerTool.h"
#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <memory>
#include <vector>

class LayerCallback;
class LayerManager;
struct LayerKey;
class SxPropertySet;
namespace juce
{
    class Component;
    class Graphics;
} // namespace juce

// Base class of every layer of a document. A layer renders as one stage of the
// stack's filter chain: it receives the output of the layers below in its
// render context and returns its own output, which it caches until it is
// marked for rendering or its input changes size. It reaches its owner only
// through its LayerCallback, its LayerManager and the LayerApplication. Its
// timers are one-shot: each stops when it first fires.
class Layer : public juce::MultiTimer
{
public:
    Layer();
    virtual ~Layer();

    Layer(const Layer&) = delete;
    Layer& operator=(const Layer&) = delete;

    // Stops the timer that fired.
    void timerCallback(int timerId) override;

    // A new layer of this layer's own class with its default state.
    virtual std::unique_ptr<Layer> createInstance() const;
    // Makes this layer a copy of the source through a temporary property set, which keeps every
    // float exactly.
    virtual void copyFrom(Layer& source);

    // ---- Names and flags
    virtual juce::String getDisplayName() const;
    virtual juce::String getDisplayNameDefault() const;
    // The user's name for the layer, else its display name.
    juce::String getName() const;
    const juce::String& getLayerName() const { return layerName; }
    void setLayerName(const juce::String& name) { layerName = name; }
    float getLayerOpacity() const { return layerOpacity; }
    void setLayerOpacity(float opacity) { layerOpacity = opacity; }
    virtual bool isOpacityAdjustable() const;
    virtual bool isBackgroundLayer() const;
    virtual bool isAlwaysVisible() const;
    virtual bool isSelected() const;
    virtual void setSelected(bool shouldBeSelected);
    virtual bool isVisible() const;
    // Marks nothing for rendering.
    virtual void setVisible(bool shouldBeVisible);
    bool getIncludeInLayerPresets() const { return includeInLayerPresets; }
    void setIncludeInLayerPresets(bool include) { includeInLayerPresets = include; }
    bool getDependsOnLayerBelow() const { return dependsOnLayerBelow; }
    bool areSubLayersExpanded() const { return subLayersExpanded; }
    // The tab page to show first: the one remembered, else the default.
    virtual int getIndex() const;
    void rememberIndex(int tabIndex) { index = tabIndex; }
    virtual int getDefaultIndex() const;

    // ---- Owner and stack
    LayerCallback* getCallback() const { return callback; }
    void setCallback(LayerCallback* newCallback) { callback = newCallback; }
    LayerManager* getManager() const { return manager; }
    void setManager(LayerManager* newManager) { manager = newManager; }
    // The property set of the stack holding this layer; null outside a stack.
    virtual SxPropertySet* getManagerProperties() const;

    // ---- Settings
    virtual void resetToDefaults();
    virtual void randomizeSettings();
    // Whether the layer's effect presets have their folder:
    // <application data>/<product>/EffectPresets/<getDisplayNameDefault>/. A
    // product without layers writes a layer's shipped presets at start when the
    // folder is missing, and with the folder only when the settings come from
    // a version that asks for new presets.
    virtual bool hasEffectPresetFolder() const;
    // Writes the layer's shipped effect presets; the base ships none.
    virtual void installDefaultEffectPresets() {}
    // Takes settings from a preset kept as plain text, one line each; true
    // when the layer took them. The base takes none.
    virtual bool handlesText(const juce::StringArray& lines);
    virtual void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options);
    virtual void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options);
    virtual void saveUndoState();
    // Reports a change of the layer's settings: the whole layer when region is null.
    virtual void layerChanged(const SxBounds* region);

    // ---- Rendering
    virtual bool needsRender() const;
    // Writes the flag of this layer and of every sub-layer.
    virtual void setNeedsRender(bool shouldRender);
    virtual void markNeedsRender();
    // Returns the cached output unless the layer is marked or its input changed size.
    virtual SxImageRgbaBytes* renderCached(LayerRenderContext& context);
    virtual void renderLayer(LayerRenderContext& context);
    virtual bool wantsSecondPass() const;
    virtual SxImageRgbaBytes* renderSecondPass(LayerRenderContext& context);
    virtual void allocateSourceCache(const LayerRenderContext& context);
    virtual void allocateRenderCache(const LayerRenderContext& context);
    virtual void freeSourceCache();
    virtual void freeSecondPassCache();
    virtual void releaseBuffers();
    virtual void imageChanged(SxImageRgbaBytes* image, bool flag);
    // The full-size photo a full-size render starts from.
    virtual SxImageRgbaBytes* prepareFullSizeImage(SxImageRgbaBytes* image);
    virtual void rescaleToImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage);
    virtual void rescaleFromImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage);
    // The image renderCached returns; owned by the layer.
    SxImageRgbaBytes* getOutputImage() const { return outputImage.get(); }
    SxImageRgbaBytes* getSecondPassImage() const { return secondPassImage.get(); }
    // The copy of the render context the stack made before this layer's turn.
    const LayerRenderContext& getRenderContext() const { return renderContext; }
    // Asks the application to render and show a region of the preview.
    virtual void repaintRegion(const SxBounds& region, bool interactive);
    // The same for the whole output; nothing before the layer has rendered.
    virtual void repaintAll(bool interactive);

    // ---- Tools
    // The layer owns its tools; the first one added becomes current.
    LayerTool* addTool(std::unique_ptr<LayerTool> tool);
    // Takes the tool out of the list and hands it back; null when absent.
    std::unique_ptr<LayerTool> removeTool(LayerTool* tool);
    LayerTool* getCurrentTool() const { return currentTool; }
    bool hasTools() const { return !tools.empty(); }
    // The tools in the order they were added.
    std::vector<LayerTool*> getTools() const;
    virtual void deleteTools();
    virtual void createTools();
    virtual bool acceptsToolChange(LayerTool* tool);
    virtual void setCurrentTool(LayerTool* tool);
    virtual LayerTool* getPanTool() const;

    // ---- Panels
    virtual std::unique_ptr<LayerItemView> createLayerItem();
    virtual void layerActivated();
    virtual void createAdjustPanels();
    virtual void controlsShown();
    virtual bool usesTabButtons() const;
    virtual void buildTabs();
    virtual int getNumTabs() const;
    virtual void updateUI();
    virtual void destroyUI();
    std::vector<LayerPanel*> getUIComponents() const;
    // One of the layer's pages was selected in the Adjust column; no layer of
    // this product acts on it.
    virtual void tabSelected(LayerPanel* page) { juce::ignoreUnused(page); }
    // The controls of the Adjust tab while it is shown; null otherwise.
    LayerControls* getLayerControls() const { return layerControls.get(); }
    // Passes the change to the add-ons and to the Adjust tab's controls.
    virtual void controlChanged(juce::Component* sender);
    virtual void paintCanvasOverlay(juce::Graphics& g, juce::Component& canvasView, juce::Rectangle<float> imageBox,
                                    juce::Rectangle<float> viewBox);
    virtual bool handleKeyPress(const LayerKey& key);
    virtual bool handleKeyStateChanged();

    // ---- Add-ons: the layer owns them; an add-on leaves its layer when destroyed.
    void addAddon(std::unique_ptr<AddonCallback> addon);
    // Takes the first entry equal to the add-on out of the list without deleting it.
    void removeAddon(AddonCallback* addon);

    // ---- Sub-layers: owned by their parent layer.
    void addSubLayer(std::unique_ptr<Layer> layer);
    // Inserts directly after entry index.
    void insertSubLayer(std::unique_ptr<Layer> layer, int index);
    // Takes the first entry equal to the layer out and hands it back; null when absent.
    std::unique_ptr<Layer> removeSubLayer(Layer* layer);
    std::vector<Layer*> getSubLayers() const;
    Layer* getParentLayer() const { return parentLayer; }
    void setParentLayer(Layer* parent) { parentLayer = parent; }
    void subLayersRescaleToImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage);
    void subLayersRescaleFromImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage);

protected:
    // Hands the output image to the caller: the layer forgets it without releasing it.
    SxImageRgbaBytes* takeOutputImage();

    float layerOpacity = 1.0f;
    bool opacityAdjustable = false;
    juce::String layerName;
    LayerTool* currentTool = nullptr;
    std::vector<std::unique_ptr<LayerTool>> tools;
    std::vector<AddonCallback*> addons; // owned
    std::vector<std::unique_ptr<LayerPanel>> panels;
    // Declared after the pages, so it goes before them.
    std::unique_ptr<LayerControls> layerControls;
    int index = -1;
    SxRef<SxImageRgbaBytes> outputImage;
    SxRef<SxImageRgbaBytes> secondPassImage;
    SxRef<SxImageRgbaBytes> workImage;
    LayerCallback* callback = nullptr;
    LayerManager* manager = nullptr;
    LayerRenderContext renderContext;
    bool selected = false;
    bool visible = true;
    bool renderNeeded = true;
    bool dependsOnLayerBelow = true;
    bool includeInLayerPresets = true;
    bool subLayersExpanded = true;
    std::vector<std::unique_ptr<Layer>> subLayers;
    Layer* parentLayer = nullptr;

private:
    friend class LayerManager;

    static void allocateCache(SxRef<SxImageRgbaBytes>& cache, const LayerRenderContext& context);
    template <typename Function> void forEachAddon(Function&& function);

    JUCE_DECLARE_WEAK_REFERENCEABLE(Layer)
};
