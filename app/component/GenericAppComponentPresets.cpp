// The main component's side of the style browser's reports and of the
// preset thumbnails rendered over the photo.

#include "GenericAppComponent.h"

#include "MainScreen.h"
#include "PresetLibrary.h"

namespace
{
    // Milliseconds from an event to the firing of presetPreviewTimer, whose handler is
    // refreshPresetPreviews. They delay the first attempt; if the program is busy by then, retryMs
    // spaces the further ones.
    constexpr int afterPhotoMs = 100;
    constexpr int afterListChangeMs = 500;
    constexpr int afterPresetsChangeMs = 1000;
    constexpr int afterEffectChangeMs = 2000;
    constexpr int retryMs = 100;
} // namespace

// A running pass works from a file list taken when it started, so it is ended here and a new one
// is put off to the timer.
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
    // The undo step is taken before the render starts: none is taken while one runs.
    changeDocument(
        [this, effectIndex]
        {
            // Without layers the running pass holds an instance made from the former effect, so it
            // ends before the selection changes. The timer later starts a pass that takes its
            // instance from the new one.
            stopPresetPreviewThread();
            selectEffect(effectIndex, true);
            saveUndoState();
            timers.start(presetPreviewTimer, afterEffectChangeMs);
        });
}

void GenericAppComponent::randomizeEffect()
{
    changeDocument(
        [this]
        {
            LayerManager& layers = *getLayerStack();
            // With layers only the one selected layer changes; without, the effect above the photo.
            Layer* randomized = layers.getFirstEffectLayer();
            if (usesLayers())
            {
                const std::vector<Layer*> selected = layers.getSelectedLayers();
                // With none or several selected the pointer becomes null and no layer is changed.
                randomized = selected.size() == 1 ? selected.front() : nullptr;
            }
            if (randomized != nullptr)
            {
                randomized->randomizeSettings();
                // Invalidation starts at the changed layer, after its settings are new; the layers
                // below it are not named as changed.
                layers.invalidateLayersFrom(randomized, true);
            }
            saveUndoState();
        });
}

// Gives an index from 0 to count - 1 within the current category, or 0 when there is nothing to
// pick from. A negative category index turns into a huge size_t, fails the size test and also ends
// as 0.
int GenericAppComponent::pickRandomEffectIndex() const
{
    const auto& categories = effects.getCategories();
    const size_t current = size_t(effects.getCurrentCategoryIndex());
    const int count = current < categories.size() ? int(categories[current].effects.size()) : 0;
    juce::Random random;
    random.setSeedRandomly();
    return count > 0 ? random.nextInt(count) : 0;
}

void GenericAppComponent::applyRandomEffect()
{
    if (document.getPreviewImage() == nullptr)
        return;
    changeDocument(
        [this]
        {
            stopPresetPreviewThread();
            LayerManager& layers = *getLayerStack();
            // The rows' maximum holds here as for the layers panel's own add button.
            const int maximum = getMaxLayerCount();
            // The photo is a layer too, hence the - 1. With a maximum of 5, a stack of 5 layers
            // gives 4 < 5 and gains an effect, while one of 6 gives 5 < 5 and is only randomized.
            // A negative maximum means no limit.
            if (maximum < 0 || layers.getNumLayers() - 1 < maximum)
                selectEffect(pickRandomEffectIndex(), false);
            layers.randomizeAll();
            layers.setAllNeedRender();
            layers.sendChangeNotification(nullptr);
            saveUndoState();
            timers.start(presetPreviewTimer, afterEffectChangeMs);
        });
}

juce::StringArray GenericAppComponent::getCategoryNames()
{
    juce::StringArray names;
    for (const EffectCategories::Category& category : effects.getCategories())
        names.add(category.name);
    return names;
}

juce::Array<juce::Image> GenericAppComponent::getCategoryImages()
{
    juce::Array<juce::Image> images;
    for (const EffectCategories::Category& category : effects.getCategories())
        images.add(category.image);
    return images;
}

// Returns a copy of the category's pointer list; the layers themselves are not copied. The empty
// check comes first because the index would otherwise reach into an empty vector.
std::vector<Layer*> GenericAppComponent::getCurrentCategoryEffects()
{
    const auto& categories = effects.getCategories();
    if (categories.empty())
        return {};
    return categories[(size_t)effects.getCurrentCategoryIndex()].effects;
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
    // The saved file may have replaced one of the same path, whose old thumbnail must not be
    // reused as already rendered.
    if (screen != nullptr)
        if (auto* browser = dynamic_cast<PresetManager*>(screen->styleBrowser.get()))
            browser->forgetRenderedPreview(preset.getFullPathName());
    // The list is rebuilt after 400 ms and the pass is due after 2000 ms, so the pass reads its
    // file names from the rebuilt list.
    timers.start(presetListTimer, 400);
    timers.start(presetPreviewTimer, afterEffectChangeMs);
}

// Prefers the folder chosen in the style browser. An empty File, which also stands for a screen
// not built yet, falls back to the product's own folder.
juce::File GenericAppComponent::getPresetFolder()
{
    const juce::File chosen = screen != nullptr ? screen->styleBrowser->getPresetFolder() : juce::File();
    return chosen != juce::File() ? chosen : PresetLibrary::effectFolder(getProductName());
}

// Blocks until the thread has ended, as -1 sets no time limit; only then is the object destroyed.
// The run number moves on so that the next pass carries a different one. Without a thread nothing
// changes, the number included.
void GenericAppComponent::stopPresetPreviewThread()
{
    if (presetPreviewThread == nullptr)
        return;
    presetPreviewThread->stopThread(-1);
    presetPreviewThread.reset();
    ++presetPreviewRun;
}

// Ends the running pass and then starts a new one over the current preview image. It starts none
// when the browser is not a PresetManager, has no image list, or no photo is open.
void GenericAppComponent::stopPresetPreviews()
{
    stopPresetPreviewThread();
    auto* browser = screen != nullptr ? dynamic_cast<PresetManager*>(screen->styleBrowser.get()) : nullptr;
    const SxImageRgbaBytes* preview = document.getPreviewImage();
    if (browser == nullptr || browser->getImageList() == nullptr || preview == nullptr)
        return;
    RenderPresetImagePreviewsThread::Pass pass;
    pass.presets = browser->getImageList()->getPresetFiles();
    // Lets the pass know which presets already have a rendered thumbnail.
    pass.cached = browser->getImageList()->getRenderedPreviewPaths();
    // Without layers a preset holds only settings, so the pass needs an effect instance of its own
    // to load them into, apart from the one in the document.
    if (const Layer* effect = document.getLayers().getFirstEffectLayer(); effect != nullptr && !usesLayers())
        pass.effect = effect->createInstance();
    PresetPreviewTarget& target = *this;
    presetPreviewThread =
        std::make_unique<RenderPresetImagePreviewsThread>(std::move(pass), *preview, *this, target, presetPreviewRun);
    presetPreviewThread->startThread();
}

// The handler of presetPreviewTimer. While there is no photo, the toolbar is off or a render runs,
// it arms the same timer again, so it polls every 100 ms until a pass can start. Tool mode keeps
// the toolbar off and so holds the pass back as well.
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

// Takes one finished thumbnail from the pass; it is dropped when there is no screen or no
// PresetManager to show it.
void GenericAppComponent::presetPreviewRendered(const juce::String& path, const SxImageRgbaBytes& picture)
{
    if (screen == nullptr)
        return;
    if (auto* browser = dynamic_cast<PresetManager*>(screen->styleBrowser.get()))
        browser->setRenderedPreview(path, picture);
}
