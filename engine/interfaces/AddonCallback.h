#pragma once

#include "LayerRenderContext.h"
#include "LayerSaveOptions.h"

class Layer;
class SxImageRgbaBytes;
class SxPropertySet;
namespace juce
{
    class Component;
}

// An add-on of a layer: takes part in the layer's UI, persistence and render.
// The add-on keeps its layer and leaves it when destroyed.
class AddonCallback
{
public:
    explicit AddonCallback(Layer& owner) : layer(owner) {}
    virtual ~AddonCallback();

    AddonCallback(const AddonCallback&) = delete;
    AddonCallback& operator=(const AddonCallback&) = delete;

    virtual void updateUI() {}
    virtual void controlChanged(juce::Component* sender) = 0;
    virtual void attachToLayer(Layer& target) = 0;
    virtual void loadFromPropertySet(const SxPropertySet& set, const LayerSaveOptions& options) = 0;
    virtual void saveToPropertySet(SxPropertySet& set, const LayerSaveOptions& options) = 0;
    virtual void imageChanged(SxImageRgbaBytes* image, bool flag) = 0;
    virtual void destroyUI() = 0;
    virtual void rescaleToImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage) = 0;
    virtual void rescaleFromImage(SxImageRgbaBytes* previewImage, SxImageRgbaBytes* fullImage) = 0;
    virtual void render(LayerRenderContext&) {}

protected:
    Layer& layer;
};
