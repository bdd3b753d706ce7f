/*
 * Renders the thumbnails of one pass of presets on a background thread. The constructor takes its
 * own resized copy of the preview; run puts it as the photo into a private layer stack, renders
 * each preset that needs a thumbnail over it and posts the pictures one by one to the message
 * thread. Each message carries the run number it was made for, so that pictures of an outdated run
 * are dropped on arrival.
 */
#include "RenderPresetImagePreviewsThread.h"

#include "LastRenderTime.h"
#include "Layer.h"
#include "LayerManager.h"
#include "PresetFiles.h"
#include "PresetRendering.h"
#include "StaticImageLayer.h"

namespace
{
    // One rendered thumbnail on its way to the message thread.
    class RenderPresetImagePreviewsCallbackMessage : public juce::CallbackMessage
    {
    public:
        RenderPresetImagePreviewsCallbackMessage(juce::Component::SafePointer<juce::Component> component,
                                                 PresetPreviewTarget& target, int run, juce::String path,
                                                 SxRef<SxImageRgbaBytes> picture)
            : component(std::move(component)),
              target(target),
              run(run),
              path(std::move(path)),
              picture(std::move(picture))
        {
        }

        void messageCallback() override
        {
            // The component is checked first because target is a plain reference that must not be
            // used once the component is gone. A picture from run 4 is dropped if the target has
            // moved on to run 5.
            if (component != nullptr && target.getPresetPreviewRun() == run)
                target.presetPreviewRendered(path, *picture);
        }

    private:
        const juce::Component::SafePointer<juce::Component> component;
        PresetPreviewTarget& target;
        const int run;
        const juce::String path;
        const SxRef<SxImageRgbaBytes> picture;
    };

    // Layer presets and presets whose thumbnail is cached are left out.
    bool rendersPreset(const juce::File& preset, const juce::StringArray& cached)
    {
        // Paths are compared without regard to letter case.
        return PresetFiles::kindOf(preset) == PresetFiles::Kind::effect &&
               !cached.contains(preset.getFullPathName(), true);
    }

    SxRef<SxImageRgbaBytes> thumbnailSource(const SxImageRgbaBytes& preview)
    {
        auto source = SxRef<SxImageRgbaBytes>::adopt(preview.clone());
        // The bounds end at the last pixel's index, 99 for a side of 100. If cloning or resizing
        // fails the result is null, and run then renders nothing.
        const float last = (float)RenderPresetImagePreviewsThread::sourceSide - 1.0f;
        if (!source || !source->resizeCanvasTo(SxBounds(0.0f, 0.0f, last, last)))
            return {};
        return source;
    }
} // namespace

RenderPresetImagePreviewsThread::RenderPresetImagePreviewsThread(Pass passToRender, const SxImageRgbaBytes& preview,
                                                                 juce::Component& targetComponent,
                                                                 PresetPreviewTarget& previewTarget, int run)
    : juce::Thread({}),
      pass(std::move(passToRender)),
      source(thumbnailSource(preview)),
      component(&targetComponent),
      target(previewTarget),
      runNumber(run)
{
}

RenderPresetImagePreviewsThread::~RenderPresetImagePreviewsThread()
{
    // A negative timeout waits without limit, since run uses this object's members until it
    // returns. It looks for the exit request between presets, so the wait can last as long as the
    // render in progress.
    stopThread(-1);
}

void RenderPresetImagePreviewsThread::run()
{
    LastRenderTime::note();
    if (!source)
        return;
    // The longer side sets the scale: 512 pixels give 0.5. Declared before the stack, the
    // callbacks are destroyed after it.
    PresetRenderingLayerCallback callbacks((float)std::max(source->width, source->height) / 1024.0f, source.get());
    LayerManager stack;
    stack.setCallback(&callbacks);
    auto photo = std::make_unique<StaticImageLayer>();
    photo->setPhotoImage(source.get());
    stack.appendLayer(std::move(photo));

    for (const juce::File& preset : pass.presets)
    {
        if (threadShouldExit())
            break;
        if (!rendersPreset(preset, pass.cached))
            continue;
        SxRef<SxImageRgbaBytes> picture =
            pass.effect != nullptr ? renderEffectPresetOver(stack, &callbacks, *pass.effect,
                                                            PresetFiles::readFile(preset, PresetFiles::Kind::effect))
                                   : renderPresetOver(stack, &callbacks, PresetFiles::readFile(preset));
        // One stack serves the whole pass, so it is cleared before the next preset is rendered.
        stack.removeAllLayers(false, true);
        LastRenderTime::note();
        // Asked again because the exit request may have come during the render; the finished
        // picture is then not posted.
        if (threadShouldExit())
            break;
        if (picture)
            post(preset.getFullPathName(), std::move(picture));
    }
}

// The message queue takes ownership of the posted message, hence the bare new. The message holds
// its own path and picture reference, so it does not need this thread object when it arrives.
void RenderPresetImagePreviewsThread::post(const juce::String& path, SxRef<SxImageRgbaBytes> picture)
{
    (new RenderPresetImagePreviewsCallbackMessage(component, target, runNumber, path, std::move(picture)))->post();
}
