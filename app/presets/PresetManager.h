#pragma once

#include "EaseComponentAnimator.h"
#include "MainScreenServices.h"
#include "PresetImageList.h"

#include <memory>

class SxColorComponent;

// What the style browser asks of the main component.
class PresetManagerCallback
{
public:
    virtual ~PresetManagerCallback() = default;
    // A thumbnail was clicked: the preset file's full path.
    virtual void presetChosen(const juce::File& preset) { juce::ignoreUnused(preset); }
    // A preset file was deleted.
    virtual void presetsChanged() {}
    // The "addPresetButton" was clicked.
    virtual void showSavePresetDialog() {}
};

// The style browser: the strip along the bottom of the main component with
// the preset thumbnails (PresetImageList), the "PRESETS" title, the save and
// delete buttons and the arrow that hides it; the "upArrowButton" that shows
// it again lives in the browser's parent. Sliding takes 150 ms; the setting
// "PresetManagerOpened" is stored when a slide has ended (timers 200 and
// 201), and a click on either arrow while the browser slides does nothing.
// It reaches the main component through the host installed as SxAppHost,
// which implements PresetManagerCallback (or through `callback` when set).
// Message thread only.
class PresetManager : public StyleBrowserPanel,
                      public PresetImageListCallback,
                      public juce::Button::Listener,
                      public juce::MultiTimer
{
public:
    static constexpr int hiddenTimer = 200;
    static constexpr int shownTimer = 201;
    static constexpr int rowHeight = 28;

    PresetManager();
    ~PresetManager() override;

    void buildUI() override;
    void rebuild() override;
    void slideIn() override;
    void slideOut() override;
    void setThumbnailsEnabled(bool enabled) override;
    void clearRenderedPreviews() override;

    void setRenderedPreview(const juce::String& path, const SxImageRgbaBytes& image);
    PresetImageList* getImageList() const { return imageList.get(); }
    juce::Button* getUpArrow() const { return upArrow.get(); }
    bool isSliding() const;

    void presetChosen(const juce::String& path) override;
    void presetsChanged() override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;

    // Overrides the host as the browser's callback; not owned.
    PresetManagerCallback* callback = nullptr;

private:
    PresetManagerCallback* owner() const;
    std::unique_ptr<juce::ImageButton> makeButton(const juce::String& name, const char* image, const char* downImage,
                                                  const juce::String& tooltip, bool keepProportions);
    void placeUpArrow();
    void storeOpened(bool opened);

    std::unique_ptr<SxColorComponent> background;
    std::unique_ptr<juce::Component> inner;
    std::unique_ptr<juce::Label> title;
    std::unique_ptr<PresetImageList> imageList;
    std::unique_ptr<juce::ImageButton> hideArrow;
    std::unique_ptr<juce::ImageButton> upArrow;
    std::unique_ptr<juce::ImageButton> saveButton;
    std::unique_ptr<juce::ImageButton> deleteButton;
    EaseComponentAnimator animator;
};
