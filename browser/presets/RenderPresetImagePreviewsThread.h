#pragma once

#include "LayerCallback.h"
#include "LayerManagerCallback.h"
#include "SxImageRgbaBytes.h"
#include "SxSmartPtr.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class Layer;

// The owner of the preset-thumbnail renderer's private stack: its layers see
// the thumbnail source as their photo, and nothing they report goes further
// (a report reaching the main component would start renders of its own).
class PresetRenderingLayerCallback : public LayerCallback, public LayerManagerCallback
{
public:
    PresetRenderingLayerCallback(float renderScale, SxImageRgbaBytes* source) : scale(renderScale), image(source) {}

    SxImageRgbaBytes* getPreviewImage() override { return image; }
    SxImageRgbaBytes* getOriginalImage() override { return image; }
    float getRenderScale() override { return scale; }
    // The renderer's layers are rendered and deleted on its own thread.
    bool takesLayerMessages() override { return false; }

    const float scale;
    // Not owned.
    SxImageRgbaBytes* const image;
};

// What receives the renderer's thumbnails on the message thread.
class PresetPreviewTarget
{
public:
    virtual ~PresetPreviewTarget() = default;
    // The number of the renderer whose thumbnails are still wanted.
    virtual int getPresetPreviewRun() const = 0;
    virtual void presetPreviewRendered(const juce::String& path, const SxImageRgbaBytes& picture) = 0;
};

// Renders the style browser's effect presets over the user's photo, each on
// a private stack over a 300-pixel copy of the preview, with the preset
// rendering of the preset files (renderPresetOver). Layer presets, presets
// whose thumbnail was rendered already and presets that hold no readable
// effect are skipped. Everything it reads is copied on the message thread
// before it starts; the layers come from the layer registry's prototypes or,
// without layers, are made like the pass's effect.
// Each picture travels to the target in a message of its own; a message of a
// renderer that is no longer wanted (another run number), or whose target
// component has gone, does nothing. A stop is answered between two presets.
class RenderPresetImagePreviewsThread : public juce::Thread
{
public:
    struct Pass
    {
        // The presets in the browser's order.
        juce::Array<juce::File> presets;
        // The presets whose rendered thumbnail the browser holds already.
        juce::StringArray cached;
        // Without layers: a layer of the class of the effect above the photo,
        // whose settings each preset holds; null with layers.
        std::shared_ptr<const Layer> effect;
    };

    // The longer side of the thumbnails' source.
    static constexpr int sourceSide = 300;

    // Copies the preview, fitted into a square of sourceSide, as the source.
    // `component` is the target as a component, watched for deletion.
    RenderPresetImagePreviewsThread(Pass pass, const SxImageRgbaBytes& preview, juce::Component& component,
                                    PresetPreviewTarget& target, int run);
    ~RenderPresetImagePreviewsThread() override;

    void run() override;

    // The owner's run number this renderer was started for.
    int getRunNumber() const { return runNumber; }

private:
    void post(const juce::String& path, SxRef<SxImageRgbaBytes> picture);

    const Pass pass;
    SxRef<SxImageRgbaBytes> source;
    const juce::Component::SafePointer<juce::Component> component;
    PresetPreviewTarget& target;
    const int runNumber;
};
