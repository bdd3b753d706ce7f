// The main component's side of the style browser's reports and of the
// preset thumbnails rendered over the photo.

#include "GenericAppComponent.h"

#include "MainScreen.h"
#include "PresetLibrary.h"

namespace
{
    constexpr int afterPhotoMs = 100;
    constexpr int afterListChangeMs = 500;
    constexpr int afterPresetsChangeMs = 1000;
    constexpr int afterEffectChangeMs = 2000;
    constexpr int retryMs = 100;
} // namespace

void GenericAppComponent::presetsChanged()
{
    stopPresetPreviewThread();
    timers.start(presetPreviewTimer, afterPresetsChangeMs);
}

void GenericAppComponent::previewsChanged()
{
    stopPresetPreviewThread();
    timers.start(presetPreviewTimer, afterListChangeMs);
}

void GenericAppComponent::appChosen(int effectIndex)
{
    stopPresetPreviewThread();
    selectEffect(effectIndex, true);
    saveUndoState();
    timers.start(presetPreviewTimer, afterEffectChangeMs);
}

juce::StringArray GenericAppComponent::getCategoryNames()
{
    juce::StringArray names;
    for (const EffectCategories::Category& category : effects.getCategories())
        names.add(category.name);
    return names;
}

void GenericAppComponent::presetPhotoLoaded()
{
    stopPresetPreviewThread();
    timers.start(presetPreviewTimer, afterPhotoMs);
}

void GenericAppComponent::presetSaveStarting()
{
    stopPresetPreviewThread();
}

void GenericAppComponent::presetSaved(const juce::File& preset)
{
    if (screen != nullptr)
        if (auto* browser = dynamic_cast<PresetManager*>(screen->styleBrowser.get()))
            browser->forgetRenderedPreview(preset.getFullPathName());
    timers.start(presetListTimer, 400);
    timers.start(presetPreviewTimer, afterEffectChangeMs);
}

juce::File GenericAppComponent::getPresetFolder()
{
    const juce::File chosen = screen != nullptr ? screen->styleBrowser->getPresetFolder() : juce::File();
    return chosen != juce::File() ? chosen : PresetLibrary::effectFolder(getProductName());
}

void GenericAppComponent::stopPresetPreviewThread()
{
    if (presetPreviewThread == nullptr)
        return;
    presetPreviewThread->stopThread(-1);
    presetPreviewThread.reset();
    ++presetPreviewRun;
}

void GenericAppComponent::stopPresetPreviews()
{
    stopPresetPreviewThread();
    auto* browser = screen != nullptr ? dynamic_cast<PresetManager*>(screen->styleBrowser.get()) : nullptr;
    const SxImageRgbaBytes* preview = document.getPreviewImage();
    if (browser == nullptr || browser->getImageList() == nullptr || preview == nullptr)
        return;
    RenderPresetImagePreviewsThread::Pass pass;
    pass.presets = browser->getImageList()->getPresetFiles();
    pass.cached = browser->getImageList()->getRenderedPreviewPaths();
    PresetPreviewTarget& target = *this;
    presetPreviewThread =
        std::make_unique<RenderPresetImagePreviewsThread>(std::move(pass), *preview, *this, target, presetPreviewRun);
    presetPreviewThread->startThread();
}

void GenericAppComponent::refreshPresetPreviews()
{
    if (!refreshesPresetPreviews())
        return;
    if (getPreviewImage() == nullptr || !toolbarEnabled || isRenderInProgress())
    {
        timers.start(presetPreviewTimer, retryMs);
        return;
    }
    stopPresetPreviews();
}

void GenericAppComponent::presetPreviewRendered(const juce::String& path, const SxImageRgbaBytes& picture)
{
    if (screen == nullptr)
        return;
    if (auto* browser = dynamic_cast<PresetManager*>(screen->styleBrowser.get()))
        browser->setRenderedPreview(path, picture);
}
