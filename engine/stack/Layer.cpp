/*
 * Supplies the common behaviour of a layer in the stack: cached rendering, saving and loading,
 * tools, panels, addons and sub-layers, with neutral answers where a kind of layer has nothing to
 * add. A change goes through layerChanged to the manager, or just sets renderNeeded; renderCached
 * then decides whether outputImage still serves or renderLayer must run. Addons join in saving,
 * loading, rendering and the interface through forEachAddon. The interface is built pages first
 * and controls second, and destroyUI takes it down the other way round.
 */
#include "Layer.h"

#include "Folders.h"
#include "LayerApplication.h"
#include "LayerCallback.h"
#include "LayerManager.h"
#include "LayerRegistry.h"
#include "LayerStackState.h"
#include "LightingPersistence.h"
#include "ProductInfo.h"
#include "SxImageRgbaBytes.h"
#include "SxPropertySet.h"

#include <algorithm>

namespace
{
    // Sub-layer keys of the temporary set of a layer copy (no layer index).
    const char* const copySubLayerCountKey = "SubLayerCount";
    juce::String copySubLayerClassNameKey(int j)
    {
        return "SubLayerClassNameSub" + juce::String(j);
    }
    juce::String copySubLayerDictionaryKey(int j)
    {
        return "SubLayerEffectDictionarySub" + juce::String(j);
    }
} // namespace

Layer::Layer()
{
    // Render threads take weak references to post messages; the shared master
    // is made here, on the creating thread, so that they never race to make it.
    const juce::WeakReference<Layer> master(this);
}

Layer::~Layer()
{
    // Weak references turn null first, so a message that arrives later finds no half-destroyed
    // layer.
    masterReference.clear();
    while (!addons.empty())
    {
        // The addon leaves the list before it is deleted, because its destructor calls
        // removeAddon, which then finds nothing to erase. Reading the front anew each time keeps
        // the loop valid even if one addon deletes another.
        AddonCallback* addon = addons.front();
        addons.erase(addons.begin());
        delete addon;
    }
    deleteTools();
}

// A timer fires once by default: its first call stops it.
void Layer::timerCallback(int timerId)
{
    stopTimer(timerId);
}

template <typename Function> void Layer::forEachAddon(Function&& function)
{
    // Walks a copy of the list, since a call may add or remove addons and so invalidate iterators
    // into the original. An addon added during the walk is first visited by the next one.
    const std::vector<AddonCallback*> current = addons;
    for (AddonCallback* addon : current)
        function(*addon);
}

std::unique_ptr<Layer> Layer::createInstance() const
{
    return std::make_unique<Layer>();
}

// Copies by saving the source to a temporary set and loading that set here, so whatever a layer
// saves is also what a copy carries over. Sub-layers travel in the same set.
void Layer::copyFrom(Layer& source)
{
    LayerSaveOptions options;
    options.forCopy = true;

    // Stays alive to the end of the function, so it covers the writing and the reading back.
    const SxPropertySet::ExactFloats exact;
    SxPropertySet temporary;
    source.saveToPropertySet(temporary, options);
    temporary.setInt(copySubLayerCountKey, (int)source.subLayers.size());
    for (size_t j = 0; j < source.subLayers.size(); ++j)
    {
        Layer& subLayer = *source.subLayers[j];
        // Each sub-layer gets a set of its own, stored as text under one key, because all layers
        // save under the same names, such as "layerName", and would overwrite each other in a
        // shared set.
        SxPropertySet subSet;
        subLayer.saveToPropertySet(subSet, options);
        temporary.setString(copySubLayerClassNameKey((int)j), layerClassName(subLayer));
        LayerStackState::storeAsXmlText(temporary, copySubLayerDictionaryKey((int)j), subSet);
    }

    setSelected(false);
    setNeedsRender(true);
    includeInLayerPresets = source.includeInLayerPresets;
    // Set before the load, so that loading code finds the manager and the callback in place.
    manager = source.manager;
    callback = source.callback;
    loadFromPropertySet(temporary, options);

    const int count = LayerStackState::boundedCount(temporary, temporary.getIntValue(copySubLayerCountKey, 0));
    for (int j = 0; j < count; ++j)
    {
        std::unique_ptr<Layer> subLayer = createLayerByClassName(temporary.getValue(copySubLayerClassNameKey(j)));
        // A sub-layer whose class cannot be made, or whose set cannot be restored, is left out;
        // the others are still copied in order.
        if (subLayer == nullptr)
            continue;
        SxPropertySet subSet;
        if (!LayerStackState::restoreFromXmlText(temporary, copySubLayerDictionaryKey(j), subSet))
            continue;
        subLayer->parentLayer = this;
        subLayer->loadFromPropertySet(subSet, options);
        subLayer->manager = manager;
        subLayer->setSelected(false);
        subLayer->setNeedsRender(true);
        subLayers.push_back(std::move(subLayer));
    }
}

juce::String Layer::getDisplayName() const
{
    return "Layer";
}

juce::String Layer::getDisplayNameDefault() const
{
    return getDisplayName();
}

// A name given to the layer wins; an empty one falls back to the display name.
juce::String Layer::getName() const
{
    return layerName.isNotEmpty() ? layerName : getDisplayName();
}

bool Layer::isOpacityAdjustable() const
{
    return opacityAdjustable;
}

bool Layer::isBackgroundLayer() const
{
    return false;
}

bool Layer::isAlwaysVisible() const
{
    return false;
}

bool Layer::isSelected() const
{
    return selected;
}

void Layer::setSelected(bool shouldBeSelected)
{
    selected = shouldBeSelected;
}

bool Layer::isVisible() const
{
    return visible;
}

void Layer::setVisible(bool shouldBeVisible)
{
    visible = shouldBeVisible;
}

int Layer::getIndex() const
{
    // An index of -1 stands for none assigned.
    return index == -1 ? getDefaultIndex() : index;
}

int Layer::getDefaultIndex() const
{
    return 0;
}

SxPropertySet* Layer::getManagerProperties() const
{
    return manager != nullptr ? &manager->getProperties() : nullptr;
}

void Layer::resetToDefaults()
{
}

void Layer::randomizeSettings()
{
}

bool Layer::handlesText(const juce::StringArray& lines)
{
    juce::ignoreUnused(lines);
    return false;
}

bool Layer::hasEffectPresetFolder() const
{
    const std::filesystem::path folder = platform::applicationDataFolder() /
                                         ProductInfo::get().getProductName().toStdString() / "EffectPresets" /
                                         getDisplayNameDefault().toStdString();
    // The overload with an error code reports a failed lookup as false instead of throwing.
    std::error_code error;
    return std::filesystem::exists(folder, error);
}

void Layer::saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options)
{
    forEachAddon([&](AddonCallback& addon) { addon.saveToPropertySet(set, options); });
    set.setString("layerName", layerName);
    set.setFloat("layerOpacity", layerOpacity);
    set.setBool("visible", visible);
}

void Layer::loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options)
{
    // The work image was made under the old settings, so it is dropped before the new ones are
    // read.
    workImage = {};
    forEachAddon([&](AddonCallback& addon) { addon.loadFromPropertySet(set, options); });
    layerName = set.getValue("layerName", {});
    layerOpacity = LightingPersistence::readFloatWithin(set, "layerOpacity", 1.0f, 0.0f, 1.0f);
    // Any value but 0 counts as visible, and so does a missing entry.
    visible = set.getIntValue("visible", 1) != 0;
    setNeedsRender(true);
}

void Layer::saveUndoState()
{
    if (callback != nullptr)
        callback->saveUndoState();
}

// Without a manager the layer can only mark itself. Without a region the manager is left to do the
// rest; with one, the layers are invalidated and the notification is sent separately, limited to
// that region.
void Layer::layerChanged(const SxBounds* region)
{
    if (manager == nullptr)
    {
        setNeedsRender(true);
        return;
    }
    if (region == nullptr)
    {
        manager->invalidateLayersFrom(this, true);
        return;
    }
    // Invalidation comes first, so that whoever answers the notification no longer takes the stale
    // images for current.
    manager->invalidateLayersFrom(this, false);
    manager->sendChangeNotification(region);
}

bool Layer::needsRender() const
{
    return renderNeeded;
}

// Marks or clears the whole tree below this layer, not just the layer itself.
void Layer::setNeedsRender(bool shouldRender)
{
    renderNeeded = shouldRender;
    for (const auto& subLayer : subLayers)
        subLayer->setNeedsRender(shouldRender);
}

void Layer::markNeedsRender()
{
    setNeedsRender(true);
}

SxImageRgbaBytes* Layer::renderCached(LayerRenderContext& context)
{
    const SxImageRgbaBytes* input = context.inputImage;
    // The kept output serves only if nothing changed and its size equals the input's. After a
    // render at 800 x 600, an input of 400 x 300 renders again even with renderNeeded false, and
    // without an input every call renders.
    if (!renderNeeded && outputImage && input != nullptr && outputImage->width == input->width &&
        outputImage->height == input->height)
        return outputImage.get();

    renderLayer(context);
    // Sets the field directly, as setNeedsRender(false) would also clear the flags of sub-layers
    // that may not have rendered.
    renderNeeded = false;
    return outputImage.get();
}

// The base makes an output image of the input's size but writes no pixels to it; filling it is up
// to the kind of layer.
void Layer::renderLayer(LayerRenderContext& context)
{
    forEachAddon([&](AddonCallback& addon) { addon.render(context); });
    allocateSourceCache(context);
}

bool Layer::wantsSecondPass() const
{
    return false;
}

SxImageRgbaBytes* Layer::renderSecondPass(LayerRenderContext&)
{
    return nullptr;
}

// A cache that already fits is kept along with its old pixels, so callers can't count on a clear
// image. After a call without an input the cache is null.
void Layer::allocateCache(SxRef<SxImageRgbaBytes>& cache, const LayerRenderContext& context)
{
    const SxImageRgbaBytes* input = context.inputImage;
    if (cache && input != nullptr && cache->width == input->width && cache->height == input->height)
        return;
    // The old image is let go before the new one is made, so the layer never holds both at once.
    cache = {};
    if (input != nullptr)
        cache = SxRef<SxImageRgbaBytes>::adopt(SxImageRgbaBytes::create(input->width, input->height));
}

void Layer::allocateSourceCache(const LayerRenderContext& context)
{
    allocateCache(outputImage, context);
}

void Layer::allocateRenderCache(const LayerRenderContext& context)
{
    allocateCache(workImage, context);
}

void Layer::freeSourceCache()
{
    outputImage = {};
}

void Layer::freeSecondPassCache()
{
    secondPassImage = {};
}

// The layer's reference passes to the caller, who must release it. With outputImage now null, the
// next renderCached renders again.
SxImageRgbaBytes* Layer::takeOutputImage()
{
    return outputImage.detach();
}

// The second-pass image is not touched; freeSecondPassCache drops that one.
void Layer::releaseBuffers()
{
    workImage = {};
    freeSourceCache();
}

void Layer::imageChanged(SxImageRgbaBytes* image, bool flag)
{
    workImage = {};
    forEachAddon([&](AddonCallback& addon) { addon.imageChanged(image, flag); });
    // Dropping the output forces a render. The size check in renderCached could not tell a new
    // picture of equal size from the old one.
    freeSourceCache();
}

SxImageRgbaBytes* Layer::prepareFullSizeImage(SxImageRgbaBytes* image)
{
    return image;
}

void Layer::rescaleToImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage)
{
    forEachAddon([&](AddonCallback& addon) { addon.rescaleToImage(previewImage, fullImage); });
}

void Layer::rescaleFromImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage)
{
    forEachAddon([&](AddonCallback& addon) { addon.rescaleFromImage(previewImage, fullImage); });
}

void Layer::repaintRegion(const SxBounds& region, bool interactive)
{
    if (LayerApplication* application = LayerApplication::getInstance())
        application->renderPreviewRegion(SxBounds(region), interactive);
}

void Layer::repaintAll(bool interactive)
{
    if (!outputImage)
        return;
    // The bounds name the last pixel: an 800 x 600 output gives 0, 0, 799, 599.
    repaintRegion(SxBounds(0.0f, 0.0f, (float)(outputImage->width - 1), (float)(outputImage->height - 1)), interactive);
}

// The layer owns the tool and the returned pointer is only borrowed. Each call makes the first
// tool current again, whichever was current before.
LayerTool* Layer::addTool(std::unique_ptr<LayerTool> tool)
{
    LayerTool* added = tool.get();
    if (added != nullptr)
        tools.push_back(std::move(tool));
    currentTool = tools.empty() ? nullptr : tools.front().get();
    return added;
}

// Ownership goes back to the caller, or null when the tool isn't this layer's. currentTool is
// reset to the first remaining tool, so it can't point at the one removed.
std::unique_ptr<LayerTool> Layer::removeTool(LayerTool* tool)
{
    std::unique_ptr<LayerTool> removed;
    const auto found = std::find_if(tools.begin(), tools.end(), [tool](const auto& t) { return t.get() == tool; });
    if (found != tools.end())
    {
        removed = std::move(*found);
        tools.erase(found);
    }
    currentTool = tools.empty() ? nullptr : tools.front().get();
    return removed;
}

void Layer::deleteTools()
{
    LayerApplication* application = LayerApplication::getInstance();
    for (auto& tool : tools)
    {
        // The application and the layer both keep plain pointers to the current tool, so both are
        // cleared before the tool is destroyed.
        if (application != nullptr && application->getCurrentTool() == tool.get())
            application->clearCurrentTool();
        if (currentTool == tool.get())
            currentTool = nullptr;
        tool.reset();
    }
    tools.clear();
}

// The pointers are borrowed and go stale once the tool is removed or deleteTools runs.
std::vector<LayerTool*> Layer::getTools() const
{
    std::vector<LayerTool*> list;
    for (const auto& tool : tools)
        list.push_back(tool.get());
    return list;
}

void Layer::createTools()
{
    forEachAddon([this](AddonCallback& addon) { addon.attachToLayer(*this); });
}

bool Layer::acceptsToolChange(LayerTool*)
{
    return true;
}

void Layer::setCurrentTool(LayerTool* tool)
{
    // A tool that is already selected is not announced again, while null always is. The
    // announcement comes before currentTool changes, so code it calls still sees the old tool
    // there.
    if (tool == nullptr || !tool->isToolSelected())
    {
        LayerApplication* application = LayerApplication::getInstance();
        if (LayerCallback* owner = application != nullptr ? application->getLayerCallback() : nullptr)
            owner->currentObjectChanged(tool);
    }
    currentTool = tool;
}

LayerTool* Layer::getPanTool() const
{
    LayerApplication* application = LayerApplication::getInstance();
    return application != nullptr ? application->getPanTool() : nullptr;
}

std::unique_ptr<LayerItemView> Layer::createLayerItem()
{
    LayerApplication* application = LayerApplication::getInstance();
    std::unique_ptr<LayerItemView> item = application != nullptr ? application->createLayerItem(*this) : nullptr;
    if (item != nullptr && isAlwaysVisible())
        item->hideVisibilityToggle();
    return item;
}

void Layer::layerActivated()
{
}

// buildTabs only appends pages, so destroyUI must have emptied panels before a rebuild. The
// controls come after the pages and are made only when there is at least one page.
void Layer::createAdjustPanels()
{
    deleteTools();
    buildTabs();
    layerControls.reset();
    LayerApplication* application = LayerApplication::getInstance();
    if (application != nullptr && !panels.empty())
        layerControls = application->createLayerControls(*this);
    if (layerControls != nullptr)
        layerControls->build();
}

void Layer::controlsShown()
{
}

bool Layer::usesTabButtons() const
{
    return false;
}

void Layer::buildTabs()
{
    LayerApplication* application = LayerApplication::getInstance();
    if (application == nullptr)
        return;
    // There is at least one page, even for a layer that reports no tabs.
    const int count = std::max(getNumTabs(), 1);
    for (int i = 0; i < count; ++i)
    {
        std::unique_ptr<LayerPanel> page = application->createTabPage(usesTabButtons());
        // A page that can't be made is skipped, so a position in panels may be lower than the
        // tab's number.
        if (page == nullptr)
            continue;
        page->showAsTabPage(juce::String(i), { 0, 0, 256, 1000 }, i == 0);
        panels.push_back(std::move(page));
    }
}

int Layer::getNumTabs() const
{
    return 0;
}

void Layer::updateUI()
{
    for (const auto& panel : panels)
        panel->update();
    if (layerControls != nullptr)
        layerControls->update();
    forEachAddon([](AddonCallback& addon) { addon.updateUI(); });
}

void Layer::destroyUI()
{
    // Addons go first, while the controls and pages they may refer to still exist.
    forEachAddon([](AddonCallback& addon) { addon.destroyUI(); });

    LayerApplication* application = LayerApplication::getInstance();
    if (application != nullptr && application->usesToolRow() && hasTools())
    {
        // If the application's current tool is one of this layer's, the owner is told that nothing
        // is current any more. The tools themselves stay alive.
        for (const auto& tool : tools)
            if (application->getCurrentTool() == tool.get())
                if (LayerCallback* owner = application->getLayerCallback())
                    owner->currentObjectChanged(nullptr);
    }

    // The controls were made after the pages, so they are destroyed before them.
    layerControls.reset();
    for (auto& panel : panels)
    {
        panel->deleteChildComponents();
        panel.reset();
    }
    panels.clear();
}

std::vector<LayerPanel*> Layer::getUIComponents() const
{
    std::vector<LayerPanel*> pages;
    for (const auto& panel : panels)
        pages.push_back(panel.get());
    return pages;
}

void Layer::controlChanged(juce::Component* sender)
{
    forEachAddon([sender](AddonCallback& addon) { addon.controlChanged(sender); });
    if (layerControls != nullptr)
        layerControls->controlChanged(sender);
}

void Layer::paintCanvasOverlay(juce::Graphics&, juce::Component&, juce::Rectangle<float>, juce::Rectangle<float>)
{
}

bool Layer::handleKeyPress(const LayerKey&)
{
    return false;
}

bool Layer::handleKeyStateChanged()
{
    return false;
}

// The layer takes ownership but stores a plain pointer, because an addon may also be deleted from
// outside and then takes itself off the list.
void Layer::addAddon(std::unique_ptr<AddonCallback> addon)
{
    if (addon != nullptr)
        addons.push_back(addon.release());
}

// Only takes the addon off the list; deleting it is left to the caller. An addon that isn't listed
// is ignored.
void Layer::removeAddon(AddonCallback* addon)
{
    const auto found = std::find(addons.begin(), addons.end(), addon);
    if (found != addons.end())
        addons.erase(found);
}

// Unlisting here keeps the layer from calling an addon that no longer exists, so the layer must
// outlive its addons.
AddonCallback::~AddonCallback()
{
    layer.removeAddon(this);
}

void Layer::addSubLayer(std::unique_ptr<Layer> layer)
{
    if (layer != nullptr)
        subLayers.push_back(std::move(layer));
}

void Layer::insertSubLayer(std::unique_ptr<Layer> layer, int afterIndex)
{
    if (layer == nullptr)
        return;
    // Out-of-range positions are pulled in: with three sub-layers, an afterIndex of -1 inserts at
    // the front and 9 gives 10, limited to 3, the end.
    const int position = juce::jlimit(0, (int)subLayers.size(), afterIndex + 1);
    subLayers.insert(subLayers.begin() + position, std::move(layer));
}

std::unique_ptr<Layer> Layer::removeSubLayer(Layer* layer)
{
    const auto found =
        std::find_if(subLayers.begin(), subLayers.end(), [layer](const auto& entry) { return entry.get() == layer; });
    if (found == subLayers.end())
        return nullptr;
    // Moved out before the erase, which would otherwise destroy the layer; the caller owns it from
    // here on.
    std::unique_ptr<Layer> removed = std::move(*found);
    subLayers.erase(found);
    return removed;
}

// The layers stay owned by this one; the pointers are good only until a sub-layer is removed.
std::vector<Layer*> Layer::getSubLayers() const
{
    std::vector<Layer*> result;
    for (const auto& subLayer : subLayers)
        result.push_back(subLayer.get());
    return result;
}

// The base rescaleToImage reaches only the addons, so sub-layers are rescaled through this
// separate call.
void Layer::subLayersRescaleToImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage)
{
    for (const auto& subLayer : subLayers)
        subLayer->rescaleToImage(previewImage, fullImage);
}

void Layer::subLayersRescaleFromImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage)
{
    for (const auto& subLayer : subLayers)
        subLayer->rescaleFromImage(previewImage, fullImage);
}
