/*
 * Holds the layers of a document from bottom to top, with the photo layer at index 0, and renders
 * them as a chain. Insertion goes through insertAt, which ties a layer to this manager; lookups go
 * through indexOf, which finds stack entries but not sub-layers. Stack edits and rendering meet in
 * the layers' render flags: the invalidate methods set them, and render then asks the layers in
 * turn for their images, the output of one becoming the input of the next. Selection and stack
 * changes are reported through the callback, which may be null.
 */
#include "LayerManager.h"

#include "SxImageRgbaBytes.h"

#include <algorithm>

LayerManager::LayerManager() = default;

LayerManager::~LayerManager()
{
    // Destroys the layers while the manager's other members still exist, since layers hold a
    // pointer back to it.
    layers.clear();
}

void LayerManager::resetAllToDefaults()
{
    for (const auto& layer : layers)
        layer->resetToDefaults();
}

void LayerManager::randomizeAll()
{
    for (const auto& layer : layers)
        layer->randomizeSettings();
}

// Visits stack entries alone; sub-layers are left to their parent layer.
void LayerManager::rescaleAllToImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage)
{
    for (const auto& layer : layers)
        layer->rescaleToImage(previewImage, fullImage);
}

void LayerManager::rescaleAllFromImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage)
{
    for (const auto& layer : layers)
        layer->rescaleFromImage(previewImage, fullImage);
}

Layer* LayerManager::insertAt(std::unique_ptr<Layer> layer, int position)
{
    if (layer == nullptr)
        return nullptr;
    layer->manager = this;
    // Taken before the move below, which leaves the smart pointer empty.
    Layer* inserted = layer.get();
    // Out-of-range positions are clamped: in a stack of three, 9 becomes 3 (the top) and -4
    // becomes 0.
    position = juce::jlimit(0, (int)layers.size(), position);
    layers.insert(layers.begin() + position, std::move(layer));
    return inserted;
}

// Places the layer directly above the selected one, or on top when nothing is selected. With entry
// 1 selected, the new layer gets index 2.
Layer* LayerManager::addLayer(std::unique_ptr<Layer> layer)
{
    Layer* selectedLayer = getSelectedLayer();
    // A sub-layer has no stack index of its own, so its parent marks the place.
    if (selectedLayer != nullptr && selectedLayer->parentLayer != nullptr)
        selectedLayer = selectedLayer->parentLayer;
    const int selectedIndex = indexOf(selectedLayer);
    if (selectedIndex < 0)
        return appendLayer(std::move(layer));
    return insertAt(std::move(layer), selectedIndex + 1);
}

// The pointers are a snapshot; ownership stays with the stack, so they must not outlive their
// layers.
std::vector<Layer*> LayerManager::getLayers() const
{
    std::vector<Layer*> result;
    result.reserve(layers.size());
    for (const auto& layer : layers)
        result.push_back(layer.get());
    return result;
}

Layer* LayerManager::getLayer(int layerIndex) const
{
    return juce::isPositiveAndBelow(layerIndex, (int)layers.size()) ? layers[(size_t)layerIndex].get() : nullptr;
}

int LayerManager::indexOf(const Layer* layer) const
{
    if (layer == nullptr)
        return -1;
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i].get() == layer)
            return (int)i;
    return -1;
}

Layer* LayerManager::appendLayer(std::unique_ptr<Layer> layer)
{
    return insertAt(std::move(layer), (int)layers.size());
}

// Inserts directly above entry layerIndex: 2 gives position 3, and -1 gives the bottom.
Layer* LayerManager::insertLayerAt(std::unique_ptr<Layer> layer, int layerIndex)
{
    return insertAt(std::move(layer), layerIndex + 1);
}

// Takes the index of the existing layer, which moves up by one with everything above it. If that
// layer is not a stack entry, null is returned and the passed layer is destroyed with the
// parameter.
Layer* LayerManager::insertLayerBelow(std::unique_ptr<Layer> layer, Layer* existing)
{
    if (layer != nullptr)
        layer->manager = this;
    const int existingIndex = indexOf(existing);
    if (existingIndex < 0)
        return nullptr;
    return insertAt(std::move(layer), existingIndex);
}

// Hands entry 1 to the caller, or null when the stack has fewer than two layers, and appends the
// new layer on top: [photo, A, B] with C becomes [photo, B, C].
std::unique_ptr<Layer> LayerManager::replaceFirstEffectLayer(std::unique_ptr<Layer> layer)
{
    std::unique_ptr<Layer> removed;
    if (layers.size() >= 2)
    {
        removed = std::move(layers[1]);
        layers.erase(layers.begin() + 1);
    }
    if (Layer* added = appendLayer(std::move(layer)))
        added->setNeedsRender(true);
    return removed;
}

Layer* LayerManager::getFirstEffectLayer() const
{
    return getLayer(1);
}

std::unique_ptr<Layer> LayerManager::removeLayer(Layer* layer)
{
    const int layerIndex = indexOf(layer);
    if (layerIndex < 0)
        return nullptr;
    std::unique_ptr<Layer> removed = std::move(layers[(size_t)layerIndex]);
    layers.erase(layers.begin() + layerIndex);
    return removed;
}

void LayerManager::deleteLayer(Layer* layer)
{
    const int position = indexOf(layer);
    if (position < 0)
        return;
    // Must come before the erase, which destroys the layer and leaves the pointer dangling.
    invalidateLayersFrom(layer, false);
    layers.erase(layers.begin() + position);
    // After the erase, position holds the layer that was directly above the deleted one; from
    // there up, layers that build on their input have to render again.
    for (int i = (int)layers.size() - 1; i >= position; --i)
        if (layers[(size_t)i]->dependsOnLayerBelow)
            layers[(size_t)i]->setNeedsRender(true);
}

// Returns the removed layers when deleteLayers is false, otherwise an empty list. With includeBase
// they come bottom to top; without it the photo layer stays and they come top to bottom.
std::vector<std::unique_ptr<Layer>> LayerManager::removeAllLayers(bool includeBase, bool deleteLayers)
{
    std::vector<std::unique_ptr<Layer>> keptByCaller;
    if (includeBase && deleteLayers)
    {
        while (!layers.empty())
            deleteLayer(layers.front().get());
    }
    else if (includeBase)
    {
        while (!layers.empty())
        {
            keptByCaller.push_back(std::move(layers.front()));
            layers.erase(layers.begin());
        }
    }
    else
    {
        while (layers.size() > 1)
        {
            if (!deleteLayers)
                keptByCaller.push_back(std::move(layers.back()));
            layers.pop_back();
        }
    }
    return keptByCaller;
}

Layer* LayerManager::findBackgroundLayer() const
{
    // Starts at 1, so the photo layer is never taken for the background layer.
    for (size_t i = 1; i < layers.size(); ++i)
        if (layers[i]->isBackgroundLayer())
            return layers[i].get();
    return nullptr;
}

void LayerManager::moveBackgroundLayerDown()
{
    if (layers.size() >= 2 && layers[1]->isBackgroundLayer())
        return;
    Layer* background = findBackgroundLayer();
    if (background == nullptr)
        return;
    // Removal closes the gap before the insertion: [photo, A, background, B] becomes [photo,
    // background, A, B].
    insertAt(removeLayer(background), 1);
}

bool LayerManager::hasVisibleLayerAbove(Layer* layer)
{
    if (layer == nullptr)
        return false;
    // For a sub-layer, the question is answered from its parent's place in the stack.
    const Layer* member = layer->parentLayer != nullptr ? layer->parentLayer : layer;
    const int position = indexOf(member);
    if (position < 0)
        return false;
    layer->manager = this;
    for (size_t i = (size_t)position + 1; i < layers.size(); ++i)
        if (layers[i]->isVisible())
            return true;
    return false;
}

// A null layer together with deselectOthers clears the whole selection, direct sub-layers
// included. The callback is told even when no state changed.
void LayerManager::selectLayer(Layer* layer, bool deselectOthers)
{
    auto visit = [layer, deselectOthers](Layer& candidate)
    {
        if (&candidate == layer)
            candidate.setSelected(true);
        else if (deselectOthers)
            candidate.setSelected(false);
    };
    for (const auto& entry : layers)
    {
        visit(*entry);
        for (const auto& subLayer : entry->subLayers)
            visit(*subLayer);
    }
    if (callback != nullptr)
        callback->layerSelectionChanged();
}

void LayerManager::setLayerSelected(Layer* layer, bool select)
{
    if (layer == nullptr)
        return;
    if (!select)
    {
        layer->setSelected(false);
        return;
    }
    for (const auto& entry : layers)
        if (entry.get() != layer)
            entry->setSelected(false);
}

// Searches bottom up and tests an entry before its sub-layers, so the lowest match wins when
// several are selected.
Layer* LayerManager::getSelectedLayer() const
{
    for (const auto& entry : layers)
    {
        if (entry->isSelected())
            return entry.get();
        for (const auto& subLayer : entry->subLayers)
            if (subLayer->isSelected())
                return subLayer.get();
    }
    return nullptr;
}

// Ignores sub-layers and falls back to 0, so a result of 0 does not prove that the photo layer is
// selected.
int LayerManager::getSelectedLayerIndex() const
{
    for (size_t i = 0; i < layers.size(); ++i)
        if (layers[i]->isSelected())
            return (int)i;
    return 0;
}

std::vector<Layer*> LayerManager::getSelectedLayers() const
{
    std::vector<Layer*> result;
    for (const auto& entry : layers)
        if (entry->isSelected())
            result.push_back(entry.get());
    return result;
}

void LayerManager::setAllNeedRender()
{
    for (const auto& layer : layers)
        layer->setNeedsRender(true);
}

void LayerManager::invalidateLayersFrom(Layer* layer, bool notify)
{
    int position = indexOf(layer);
    // An unknown layer skips the loop; a sub-layer, for example, is then marked by itself below
    // and no stack entry is touched.
    if (position < 0)
        position = (int)layers.size();
    for (int i = (int)layers.size() - 1; i >= position; --i)
    {
        Layer& candidate = *layers[(size_t)i];
        // The layer itself is marked even if it ignores its input; independent layers above keep
        // their cached output.
        if (candidate.dependsOnLayerBelow || &candidate == layer)
            candidate.setNeedsRender(true);
    }
    if (layer != nullptr)
        layer->setNeedsRender(true);
    if (notify)
        sendChangeNotification(nullptr);
}

// Leaves the layer itself unmarked and tells whether a layer above it is due to render. A layer
// outside the stack gives false and sends no notification.
bool LayerManager::invalidateLayersAbove(Layer* layer, bool notify)
{
    const int position = indexOf(layer);
    if (position < 0)
        return false;
    bool anyWillRender = false;
    for (int i = (int)layers.size() - 1; i > position; --i)
    {
        Layer& candidate = *layers[(size_t)i];
        if (candidate.dependsOnLayerBelow)
        {
            candidate.setNeedsRender(true);
            anyWillRender = true;
        }
        else if (candidate.needsRender())
        {
            anyWillRender = true;
        }
    }
    if (notify)
        sendChangeNotification(nullptr);
    return anyWillRender;
}

void LayerManager::sendChangeNotification(const SxBounds* region)
{
    if (callback != nullptr)
        callback->layerStackChanged(true, region);
}

void LayerManager::setRenderContext(const LayerRenderContext& context)
{
    // Kept for one render call, which consumes it.
    pendingRenderContext = std::make_unique<LayerRenderContext>(context);
}

bool LayerManager::rendersInChain(int layerIndex) const
{
    const Layer& layer = *layers[(size_t)layerIndex];
    return layerIndex == 0 || layer.isVisible() || layer.isAlwaysVisible();
}

SxImageRgbaBytes* LayerManager::render(const SxBounds* region, bool interactive, bool takeResult)
{
    LayerRenderContext context;
    context.renderScale = callback != nullptr ? callback->getRenderScale() : 1.0f;
    context.fullSizeRender = fullSizeMode;
    context.interactive = interactive;
    if (pendingRenderContext != nullptr)
    {
        // Replaces the scale, full-size and interactive values set above; the bounds are still
        // overwritten further down.
        context = *pendingRenderContext;
        pendingRenderContext.reset();
    }

    const size_t layerCountAtStart = layers.size();
    if (layers.empty())
        return nullptr;

    if (region != nullptr)
    {
        context.bounds = *region;
    }
    else
    {
        const SxImageRgbaBytes* photo = layers[0]->renderCached(context);
        if (photo == nullptr)
            return nullptr;
        // The bounds name the last pixel, not the size: a 4000 x 3000 photo gives 0, 0, 3999,
        // 2999.
        context.bounds = SxBounds(0.0f, 0.0f, (float)(photo->width - 1), (float)(photo->height - 1));
    }

    bool anySecondPass = false;
    for (size_t i = 1; i < layers.size(); ++i)
        anySecondPass = anySecondPass || layers[i]->wantsSecondPass();

    // The lowest layer ever released is entry 1, below entry 2, so a stack of two has nothing to
    // release.
    const bool releaseIntermediates = fullSizeMode && layerCountAtStart > 2;
    int lastRendered = -1;
    for (size_t i = 0; i < layers.size(); ++i)
    {
        Layer& layer = *layers[i];
        const bool renders = rendersInChain((int)i);
        if (releaseIntermediates && i >= 2 && renders)
        {
            Layer& below = *layers[i - 1];
            // Offers the layer the reference that owns its input. This holds just when the layer
            // below produced that input and does not need its output again for a second pass.
            if (below.outputImage && below.outputImage.get() == context.inputImage && !below.wantsSecondPass())
                context.handedOverInput = &below.outputImage;
        }
        // Hidden layers get the copy too, although they leave the chain's input unchanged.
        layer.renderContext = context;
        if (renders)
        {
            SxImageRgbaBytes* out = layer.renderCached(context);
            // Cleared in both contexts, so the offer ends with this layer's turn.
            context.handedOverInput = layer.renderContext.handedOverInput = nullptr;
            if (i == 0)
            {
                // Nothing above the photo layer can render without its photo.
                if (out == nullptr)
                    return nullptr;
                context.baseOutputImage = out;
            }
            context.inputImage = out;
            lastRendered = (int)i;
        }
        if (releaseIntermediates && i >= 2 && renders && layer.outputImage)
        {
            Layer& below = *layers[i - 1];
            // The layer below may still be the input of the chain when this layer passed it on unchanged.
            if (below.outputImage && !below.wantsSecondPass() && below.outputImage.get() != context.inputImage)
                below.freeSourceCache();
        }
    }

    // Runs after the whole first pass, so the lowest second pass starts from the finished
    // first-pass image and later ones build on it. A null result keeps the previous image.
    if (anySecondPass)
    {
        for (size_t i = 1; i < layers.size(); ++i)
        {
            Layer& layer = *layers[i];
            const bool renders = rendersInChain((int)i);
            if (renders && layer.wantsSecondPass())
                if (SxImageRgbaBytes* second = layer.renderSecondPass(context))
                    context.inputImage = second;
            if (releaseIntermediates && i >= 2 && renders && layer.secondPassImage)
            {
                Layer& below = *layers[i - 1];
                // An image that is still the chain's input must survive until a later layer
                // replaces it.
                if (below.secondPassImage && below.secondPassImage.get() != context.inputImage)
                    below.freeSecondPassCache();
            }
        }
    }

    SxImageRgbaBytes* result = context.inputImage;
    // Without takeResult the image still belongs to a layer, and the caller must not release it.
    if (!takeResult || result == nullptr)
        return result;
    // Giving the image away saves a full copy. It is limited to an effect layer's own output: the
    // photo layer keeps its image, and a layer that passed its input on does not own the result.
    // Other cases are cloned.
    if (!anySecondPass && lastRendered > 0 && layers[(size_t)lastRendered]->outputImage.get() == result)
        return layers[(size_t)lastRendered]->takeOutputImage();
    return result->clone();
}
