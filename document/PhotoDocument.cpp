/*
 * Keeps one open photo and the layer stack drawn over it, with a photo layer at the bottom showing
 * the preview. Each way of bringing in a picture ends in imageLoaded(), which either rebuilds the
 * stack or, without layers, keeps the effect and gives it the new preview. Effect layers are new
 * instances made from the prototypes. A full-size render borrows the same stack, maps it to the
 * large source and maps it back afterwards. The layers point into the photo, so they must be
 * removed or given the new preview when it changes; the owner is optional and is told of changes.
 */
#include "PhotoDocument.h"

#include "AvailableMemory.h"
#include "EffectCategories.h"
#include "PresetRendering.h"
#include "ProductDefinition.h"
#include "StaticImageLayer.h"

#include <typeinfo>

namespace
{
    // While it lives the stack renders at full size, from the source it was
    // mapped to; at its end, also when the render throws (memory ran out), the
    // layers map back to the preview, which the photo layer shows again.
    class FullSizeScope
    {
    public:
        FullSizeScope(LayerManager& stack, StaticImageLayer& photo, SxImageRgbaBytes& previewImage)
            : layers(stack), photoLayer(photo), preview(previewImage)
        {
            layers.setFullSizeMode(true);
        }
        FullSizeScope(const FullSizeScope&) = delete;
        FullSizeScope& operator=(const FullSizeScope&) = delete;
        ~FullSizeScope()
        {
            // The source is null until mapTo() has run, so a throw while the source is being
            // prepared undoes only the mode and the photo image.
            if (source != nullptr)
                layers.rescaleAllFromImage(&preview, source);
            layers.setFullSizeMode(false);
            photoLayer.setPhotoImage(&preview);
        }

        void mapTo(SxImageRgbaBytes& fullSizeSource)
        {
            source = &fullSizeSource;
            photoLayer.setPhotoImage(source);
            layers.rescaleAllToImage(&preview, source);
        }

    private:
        LayerManager& layers;
        StaticImageLayer& photoLayer;
        SxImageRgbaBytes& preview;
        SxImageRgbaBytes* source = nullptr;
    };

    // What a full-size render of the product's new document holds at its peak beyond the open photo, per
    // pixel of the photo: the picture, the jigsaw's pieces and heights, one map of grain, shadow or
    // outlines at a time, and the pieces' masks (measured with bench/BatchJob, rounded up).
    constexpr uint64_t fullSizeRenderBytesPerPixel = 16;
} // namespace

PhotoDocument::PhotoDocument(EffectCategories& effectCategories)
    : effects(effectCategories), makeNewDocument(newDocument)
{
}

PhotoDocument::~PhotoDocument()
{
    // The layers go before the photo they show.
    layers.removeAllLayers(true, true);
}

bool PhotoDocument::openImage(const juce::File& file, ImageFileStatus* status)
{
    if (!openPhoto(file, photo, status, intake))
        return false;
    imageLoaded();
    return true;
}

// The preview is made in a local photo first, so a picture that gives none leaves the open photo
// and its layers untouched.
bool PhotoDocument::openPicture(SxRef<SxImageRgbaBytes> original)
{
    OpenedPhoto opened;
    opened.originalImage = std::move(original);
    if (!makePreview(opened, intake))
        return false;
    // Finished here because the move below replaces the photo that holds the raw copy.
    if (photo.rawCopy)
        photo.rawCopy->finish();
    // The layers go before the photo they show.
    layers.removeAllLayers(true, true);
    photo = std::move(opened);
    imageLoaded();
    return true;
}

bool PhotoDocument::replacePicture(SxRef<SxImageRgbaBytes> picture)
{
    // The leading :: is needed: inside this class the plain name finds the member, not the free
    // function.
    if (!photo.originalImage || !::replacePicture(photo, std::move(picture), intake))
        return false;
    imageLoaded();
    return true;
}

// The photo layer must be in place first, as the stored layers go above it. The owner is told even
// when the restore fails, because the old stack is gone by then.
bool PhotoDocument::restoreStack(const SxPropertySet& stored)
{
    placePhotoLayer();
    const bool restored = restoreLayersAbovePhoto(layers, this, stored);
    if (owner != nullptr)
        owner->stackRestored();
    return restored;
}

// Leaves the stack with the photo layer alone at index 0, where getPhotoLayer() and
// renderFullSize() look for it.
void PhotoDocument::placePhotoLayer()
{
    layers.removeAllLayers(true, true);
    auto photoLayer = std::make_unique<StaticImageLayer>();
    photoLayer->setPhotoImage(photo.previewImage.get());
    layers.appendLayer(std::move(photoLayer));
    for (const EffectCategories::Category& category : effects.getCategories())
        for (Layer* effect : category.effects)
            effect->setCallback(this);
    if (owner != nullptr)
        owner->photoLoaded();
}

void PhotoDocument::imageLoaded()
{
    if (!withLayers)
    {
        keepEffectOverNewPhoto();
        return;
    }
    placePhotoLayer();
    if (makeNewDocument)
        makeNewDocument(*this);
}

// The effect layer stays the same object across photos and is only given the new preview, unlike
// with layers, where the stack is built afresh.
void PhotoDocument::keepEffectOverNewPhoto()
{
    SxImageRgbaBytes* preview = photo.previewImage.get();
    StaticImageLayer* photoLayer = getPhotoLayer();
    // Taken for the first photo, or when the bottom layer is of another class; whatever the stack
    // held is removed.
    if (photoLayer == nullptr)
    {
        layers.removeAllLayers(true, true);
        photoLayer = dynamic_cast<StaticImageLayer*>(layers.appendLayer(std::make_unique<StaticImageLayer>()));
    }
    photoLayer->setPhotoImage(preview);
    photoLayer->setNeedsRender(true);
    for (const EffectCategories::Category& category : effects.getCategories())
        for (Layer* effect : category.effects)
        {
            effect->setCallback(this);
            effect->imageChanged(preview, true);
        }
    if (owner != nullptr)
        owner->photoLoaded();
    if (Layer* effect = layers.getFirstEffectLayer())
    {
        effect->imageChanged(preview, true);
        layers.invalidateLayersFrom(effect, true);
    }
    else
    {
        // No effect layer yet: the first effect of the current category is chosen, which does
        // nothing when that category is empty.
        selectEffect(0, true);
    }
}

void PhotoDocument::refreshCanvas()
{
    if (owner != nullptr)
        owner->refreshCanvas();
}

void PhotoDocument::saveUndoState()
{
    if (owner != nullptr)
        owner->saveUndoState();
}

void PhotoDocument::currentObjectChanged(LayerTool* tool)
{
    if (owner != nullptr)
        owner->currentObjectChanged(tool);
}

// Null for an empty stack or a bottom layer of another class, which callers treat as having no
// photo to work on.
StaticImageLayer* PhotoDocument::getPhotoLayer() const
{
    return layers.getNumLayers() > 0 ? dynamic_cast<StaticImageLayer*>(layers.getLayer(0)) : nullptr;
}

// Used only with layers: the new layer starts with random settings, while replaceEffectLayer()
// leaves those createInstance() gave it. The caller must still append the layer to the stack.
std::unique_ptr<Layer> PhotoDocument::createEffectLayer(const Layer& prototype)
{
    std::unique_ptr<Layer> layer = prototype.createInstance();
    layer->randomizeSettings();
    layer->setManager(&layers);
    layer->setCallback(this);
    layer->imageChanged(photo.previewImage.get(), false);
    return layer;
}

// Null means that nothing was changed: there is no photo layer, no such effect, or, without
// layers, the effect shown is already of that class.
Layer* PhotoDocument::selectEffect(int index, bool notify)
{
    const Layer* prototype = effects.getEffect(index);
    if (getPhotoLayer() == nullptr || prototype == nullptr)
        return nullptr;
    Layer* effectLayer = layers.getFirstEffectLayer();
    if (!withLayers && effectLayer != nullptr && typeid(*effectLayer) == typeid(*prototype))
        return nullptr;

    // Done before the new layer comes in, since without layers the shown layer is the one replaced
    // below.
    if (Layer* shown = withLayers ? layers.getSelectedLayer() : effectLayer)
        shown->destroyUI();
    effects.releaseAllBuffers();
    currentObjectChanged(nullptr);

    Layer* layer = withLayers ? layers.appendLayer(createEffectLayer(*prototype)) : replaceEffectLayer(*prototype);
    layers.selectLayer(layer, true);
    layer->setNeedsRender(true);
    layers.invalidateLayersFrom(layer, notify);
    if (owner != nullptr)
        owner->effectSelected(*layer);
    return layer;
}

// Unlike selectEffect(), this neither tells the owner nor compares classes, so without layers it
// replaces even an effect of the same class. With layers the new layer is appended but not
// selected here.
Layer* PhotoDocument::addEffectLayer(const Layer& prototype, bool notify)
{
    Layer* layer = withLayers ? layers.appendLayer(createEffectLayer(prototype)) : replaceEffectLayer(prototype);
    layer->setNeedsRender(true);
    layers.invalidateLayersFrom(layer, notify);
    return layer;
}

Layer* PhotoDocument::replaceEffectLayer(const Layer& prototype)
{
    // The stack owns its layers and the prototypes live for the whole run, with the settings
    // they were made with: the effect layer is a new layer of the prototype's class.
    std::unique_ptr<Layer> copy = prototype.createInstance();
    copy->setManager(&layers);
    copy->setCallback(this);
    copy->imageChanged(photo.previewImage.get(), false);
    // Taken before the move empties the pointer; the layer object itself stays at its address.
    Layer& layer = *copy;
    layers.replaceFirstEffectLayer(std::move(copy));
    layers.selectLayer(&layer, true);
    return &layer;
}

// Returns null when there is no photo layer, original or preview, and when the render gives
// nothing or an empty picture, so callers need a single test.
SxRef<SxImageRgbaBytes> PhotoDocument::renderFullSize()
{
    StaticImageLayer* photoLayer = getPhotoLayer();
    SxImageRgbaBytes* original = photo.originalImage.get();
    SxImageRgbaBytes* preview = photo.previewImage.get();
    if (photoLayer == nullptr || original == nullptr || preview == nullptr)
        return {};

    // Declared outside the inner block so that it outlives the scope object, whose destructor
    // still maps the layers back from this source.
    SxRef<SxImageRgbaBytes> preparedSource;
    SxRef<SxImageRgbaBytes> result;
    {
        FullSizeScope fullSize(layers, *photoLayer, *preview);
        Layer* firstEffect = layers.getNumLayers() > 1 ? layers.getLayer(1) : nullptr;
        // Only the layer directly above the photo can supply another source; null from it means
        // the original is used.
        SxImageRgbaBytes* source = firstEffect != nullptr ? firstEffect->prepareFullSizeImage(original) : original;
        if (source == nullptr)
            source = original;
        // A layer that prepared a source of its own hands it over to this render.
        if (source != original)
            preparedSource = SxRef<SxImageRgbaBytes>::adopt(source);
        fullSize.mapTo(*source);
        // Takes over the reference render() returns without adding another, so the picture is
        // freed with its last holder.
        result = SxRef<SxImageRgbaBytes>::adopt(layers.render(nullptr, false, true));
    }
    if (result && result->isEmpty())
        return {};
    return result;
}

std::optional<PhotoDocument::MemoryShortage> PhotoDocument::fullSizeRenderShortage() const
{
    const uint64_t needed = estimatedFullSizeRenderBytes();
    // When the system cannot tell how much memory is available, no shortage is reported and the
    // render may go ahead.
    if (const std::optional<uint64_t> available = platform::availableMemory(); available && needed > *available)
        return MemoryShortage { needed, *available };
    return std::nullopt;
}

juce::String PhotoDocument::MemoryShortage::describe() const
{
    // Rounds up to whole decimal megabytes: 1000001 bytes read as 2 MB.
    const auto megabytes = [](uint64_t bytes)
    { return juce::String(static_cast<juce::int64>((bytes + 999999) / 1000000)) + " MB"; };
    return "about " + megabytes(needed) + " needed, " + megabytes(available) + " available";
}

uint64_t PhotoDocument::estimatedFullSizeRenderBytes() const
{
    const SxImageRgbaBytes* original = photo.originalImage.get();
    // Without a photo the need is 0, which is never a shortage.
    if (original == nullptr)
        return 0;
    // The sides are widened before multiplying, so the product is formed in 64 bits: 6000 x 4000
    // pixels need 384000000 bytes, shown as 384 MB.
    return static_cast<uint64_t>(original->width) * static_cast<uint64_t>(original->height) *
           fullSizeRenderBytesPerPixel;
}
