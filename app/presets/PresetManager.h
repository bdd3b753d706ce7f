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
    // The randomise button of the Adjust column was clicked.
    virtual void randomizeEffect() {}
    // The "addPresetButton" was clicked.
    virtual void showSavePresetDialog() {}
    // An effect segment was clicked: its index in the current category.
    virtual void appChosen(int effectIndex) { juce::ignoreUnused(effectIndex); }
    // The categories' names, in the order of the category table.
    virtual juce::StringArray getCategoryNames() { return {}; }
    // A category was chosen (from its row or the "changeAppButton" menu).
    virtual void categoryChosen(int index, int effectIndex, bool notify)
    {
        juce::ignoreUnused(index, effectIndex, notify);
    }
    // The list shows other presets now: their thumbnails are to be rendered.
    virtual void previewsChanged() {}
    // Whether the program works for a host of that kind (1: any host).
    virtual bool isHost(int kind) const
    {
        juce::ignoreUnused(kind);
        return false;
    }
};

// The style browser: the strip along the bottom of the main component with
// the preset thumbnails (PresetImageList), the "PRESETS" title, the save and
// delete buttons and the arrow that hides it; the "upArrowButton" that shows
// it again lives in the browser's parent. Sliding takes 150 ms; the setting
// "PresetManagerOpened" is stored when a slide has ended (timers 200 and
// 201), and a click on either arrow while the browser slides does nothing.
// It reaches the main component through the host installed as SxAppHost,
// which implements PresetManagerCallback (or through `callback` when set).
// A variant may add a "changeAppButton", which follows the browser's
// setEnabled and opens the menu of categories.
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
    // Hands the Adjust column's randomise click to the main component.
    void randomizeEffect() override;
    void setThumbnailsEnabled(bool enabled) override;
    void clearRenderedPreviews() override;
    // The product's effect-preset folder.
    juce::File getPresetFolder() override;
    // Enables the browser (as a component) and the "changeAppButton".
    void setEnabled(bool shouldBeEnabled) override;

    void setRenderedPreview(const juce::String& path, const SxImageRgbaBytes& image);
    void forgetRenderedPreview(const juce::String& path);
    PresetImageList* getImageList() const { return imageList.get(); }
    juce::Button* getUpArrow() const { return upArrow.get(); }
    // Null unless a variant built one.
    juce::Button* getChangeAppButton() const { return changeAppButton.get(); }
    bool isSliding() const;
    // Whether the browser shows a row of categories: with two categories or
    // more, outside the hosts 2, 9, 10 and the host group 7.
    bool showsCategoryRow() const;
    // The category menu's result: 0 (dismissed) does nothing, r chooses
    // category r - 1 with its first effect.
    void menuItemChosen(int result);

    void presetChosen(const juce::String& path) override;
    void presetsChanged() override;
    void buttonClicked(juce::Button* button) override;
    void timerCallback(int timerId) override;

    // Overrides the host as the browser's callback; not owned.
    PresetManagerCallback* callback = nullptr;

protected:
    PresetManagerCallback* owner() const;
    // The background and the inner component ("mainInsideComponent").
    void buildFrame();
    juce::Component& getInner() const { return *inner; }
    // Puts the thumbnail list below the group row; its rebuild is the caller's.
    void addImageList(std::unique_ptr<PresetImageList> list);
    // The hide and up arrows and the save and delete buttons.
    void buildButtons();
    void setChangeAppButton(std::unique_ptr<juce::Button> button);
    std::unique_ptr<juce::ImageButton> makeButton(const juce::String& name, const char* image, const char* downImage,
                                                  const juce::String& tooltip, bool keepProportions);
    static juce::Image uiImage(const char* name);
    // The product's effect-preset folder; none without a host.
    static juce::File effectPresetFolder();

private:
    void placeUpArrow();
    void storeOpened(bool opened);
    void showCategoryMenu();

    std::unique_ptr<SxColorComponent> background;
    std::unique_ptr<juce::Component> inner;
    std::unique_ptr<juce::Label> title;
    std::unique_ptr<PresetImageList> imageList;
    std::unique_ptr<juce::ImageButton> hideArrow;
    std::unique_ptr<juce::ImageButton> upArrow;
    std::unique_ptr<juce::ImageButton> saveButton;
    std::unique_ptr<juce::ImageButton> deleteButton;
    std::unique_ptr<juce::Button> changeAppButton;
    EaseComponentAnimator animator;
};
