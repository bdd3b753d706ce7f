#pragma once

#include "EaseComponentAnimator.h"
#include "PresetImageList.h"
#include "PresetSegmentController.h"
#include "StyleBrowserPanel.h"
#include "SxCallbacks.h"
#include "SxModalMouseUp.h"

#include <memory>
#include <utility>
#include <vector>

class Layer;
class LayerManager;
class SxAppHost;
class SxColorComponent;
class SxComponent;
class SxScroller;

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
    // An effect segment was clicked: its index in the current category.
    virtual void appChosen(int effectIndex) { juce::ignoreUnused(effectIndex); }
    // The categories' images, in the order of the category table.
    virtual juce::Array<juce::Image> getCategoryImages() { return {}; }
    // The categories' names, in the order of the category table.
    virtual juce::StringArray getCategoryNames() { return {}; }
    // A category was chosen (from its row or the "changeAppButton" menu).
    virtual void categoryChosen(int index, int effectIndex, bool notify)
    {
        juce::ignoreUnused(index, effectIndex, notify);
    }
    // The category of that name (letter case ignored) was chosen.
    virtual void categoryChosenByName(const juce::String& name, int effectIndex, bool notify)
    {
        juce::ignoreUnused(name, effectIndex, notify);
    }
    // The list shows other presets now: their thumbnails are to be rendered.
    virtual void previewsChanged() {}

    // The "addPresetButton" was clicked.
    virtual void showSavePresetDialog() {}
    // The effect prototypes of the current category, in table order.
    virtual std::vector<Layer*> getCurrentCategoryEffects() { return {}; }
    // Whether the program works on stacks of layers (the browser then shows
    // "PRESETS" in place of the row of effects).
    virtual bool usesLayers() const { return false; }
    // The document's layers; none by default.
    virtual LayerManager* getLayerStack() { return nullptr; }
    // Whether the program works for a host of that kind (1: any host).
    virtual bool isHost(int kind) const
    {
        juce::ignoreUnused(kind);
        return false;
    }
};

// The style browser: the strip along the bottom of the main component with
// the preset thumbnails (PresetImageList) under a 28-pixel bar, the save,
// delete and randomise buttons and the arrow that hides it; the
// "upArrowButton" that shows it again lives in the browser's parent.
// - The bar holds the row of the current category's effects
//   ("presetSegmentController", one segment each, in a horizontal scroller
//   between two arrows); a row narrower than its place is centred without
//   arrows. A click on a segment scrolls it to the middle and tells the owner
//   appChosen: at once when nothing scrolls, else 400 ms later (timer 350;
//   a later click within that time replaces the index).
// - In layer mode (the owner's usesLayers) the row is hidden and the title
//   "PRESETS" shows centred on the bar; the randomise button shows only
//   outside layer mode with more than one effect in the category.
// - With two categories or more (showsCategoryRow) a 30-pixel title bar
//   above holds the row of categories ("appSelectionSegmentController"); a
//   click on one scrolls it to the middle and tells the owner categoryChosen
//   as the effect row tells appChosen (timer 351). showCategory selects a
//   category's segment, lists its effects again and scrolls it to the middle.
// - setEnabled switches both rows and the save, delete, randomise and
//   "changeAppButton" buttons, never the browser itself: its hide arrow
//   works always, and the thumbnails follow setThumbnailsEnabled.
// Sliding takes 150 ms; the setting "PresetManagerOpened" is stored when a
// slide has ended (timers 200 and 201), and a click on either arrow while the
// browser slides does nothing. For the host group 7 the shown browser is a
// modal panel that a click outside slides away. It reaches the main component through the host
// installed as SxAppHost, which implements PresetManagerCallback (or through
// `callback` when set). This program has one category, so its browser has no
// row of categories. Message thread only.
class PresetManager : public StyleBrowserPanel,
                      public PresetImageListCallback,
                      public PresetSegmentControllerCallback,
                      public juce::Button::Listener,
                      public juce::MultiTimer,
                      public SxScrollerCallback,
                      public sx::SxModalMouseUpTarget
{
public:
    static constexpr int hiddenTimer = 200;
    static constexpr int shownTimer = 201;
    static constexpr int effectSegmentTimer = 350;
    static constexpr int categorySegmentTimer = 351;
    static constexpr int segmentReportDelay = 400;
    static constexpr int rowHeight = 28;
    static constexpr int titleBarHeight = 30;

    PresetManager();
    ~PresetManager() override;

    void buildUI() override;
    // Builds the effect row anew for the current category (its first segment
    // selected), then lists the selected effect's presets again.
    void rebuild() override;
    void slideIn() override;
    void slideOut() override;
    // Hands the Adjust column's randomise click to the main component.
    void randomizeEffect() override;
    void setThumbnailsEnabled(bool enabled) override;
    void clearRenderedPreviews() override;
    // Shows the thumbnails' badges when hidden, hides them when shown
    // (PresetImageList::refreshThumbnails); nothing before the browser is built.
    void refreshThumbnails();
    // The product's effect-preset folder; outside layer mode its sub-folder
    // named after the effect layer above the photo layer (the folder itself
    // while there is no such layer).
    juce::File getPresetFolder() override;
    // The product's layer-preset folder, in any mode.
    juce::File getLayerPresetFolder() const;
    // Switches the rows and the save, delete, randomise and "changeAppButton"
    // buttons; the browser itself stays enabled.
    void setEnabled(bool shouldBeEnabled) override;
    bool isBrowserEnabled() const { return enabled; }
    // Sets the title of a panel background; the plain colour background has none.
    void setPanelTitle(const juce::String& text) override;
    // Selects the category's segment, takes its name as the panel title,
    // rebuilds and scrolls the segment to the row's middle; nothing without a
    // row of categories or for an index beyond it.
    void showCategory(int index) override;
    // chooseEffect for every segment named so (letter case ignored).
    void chooseEffectByName(const juce::String& name) override;
    // Selects effect `index` of the row and lists that effect's presets.
    virtual void chooseEffect(int index);
    // The display names of the current category's effects.
    virtual juce::StringArray getEffectNames() const;
    void segmentClicked(int index, PresetSegmentController* row, juce::Button* button) override;
    // An arrow shows while the row goes on beyond its side.
    void scrolled(SxScroller* scroller, juce::Rectangle<int> visibleArea) override;
    void resized() override;

    void setRenderedPreview(const juce::String& path, const SxImageRgbaBytes& image);
    void forgetRenderedPreview(const juce::String& path);
    PresetImageList* getImageList() const { return imageList.get(); }
    juce::Button* getUpArrow() const { return upArrow.get(); }
    juce::Button* getHideArrow() const { return hideArrow.get(); }
    juce::Button* getSaveButton() const { return saveButton.get(); }
    juce::Button* getRandomizeButton() const { return randomButton.get(); }
    juce::Label* getTitle() const { return title.get(); }
    PresetSegmentController* getSegmentRow() const { return segmentRow; }
    SxScroller* getSegmentScroller() const { return scroller.get(); }
    juce::Component* getSegmentHolder() const;
    juce::Component* getRowBackground() const { return rowBackground.get(); }
    // Null unless showsCategoryRow held when the browser was built.
    PresetSegmentController* getCategoryRow() const { return categoryRow; }
    SxScroller* getCategoryScroller() const { return categoryScroller.get(); }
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
    // A click outside the browser while it is the modal panel (host group 7).
    void inputAttemptWhenModal() override;
    void inputAttemptOnMouseUpWhenModal() override;

    // Overrides the host as the browser's callback; not owned.
    PresetManagerCallback* callback = nullptr;

protected:
    PresetManagerCallback* owner() const;
    // The background and the inner component ("mainInsideComponent").
    void buildFrame();
    juce::Component& getInner() const { return *inner; }
    // The names of the effect row's segments.
    virtual juce::StringArray getSegmentNames() const { return getEffectNames(); }
    // Scrolls the segment's centre to the centre of the scroller showing it;
    // false when the view is there already.
    static bool scrollToSegment(SxScroller& rowScroller, juce::Component& segment);
    // Puts the thumbnail list below the group row; its rebuild is the caller's.
    void addImageList(std::unique_ptr<PresetImageList> list);
    // The bar's picture, the row's holder (at `holderBounds`, a text ending
    // just before the row height), its scroller and the two arrows (with
    // their hover pictures when `hoverArrows`).
    void buildRowParts(const juce::String& holderBounds, bool hoverArrows);
    // The segment row of `names` in the scroller, the first one selected.
    void buildSegmentRow(const juce::StringArray& names);
    // Centres a row narrower than its holder and hides the arrows then.
    void placeScroller();
    // The hide and up arrows and the save and delete buttons (their pictures
    // swapped over a row of categories).
    void buildButtons();
    void setChangeAppButton(std::unique_ptr<juce::Button> button);
    std::unique_ptr<juce::ImageButton> makeButton(const juce::String& name, const char* image, const char* downImage,
                                                  const juce::String& tooltip, bool keepProportions);
    static juce::Image uiImage(const char* name);
    // The product's effect-preset folder; none without a host.
    static juce::File effectPresetFolder();

private:
    // Shown outside layer mode when the category holds more than one effect.
    void buildRandomizeButton();
    // The row of categories in its holder on the title bar.
    void buildCategoryRow();
    // A tool button's normal and down pictures, the other way round over a row of categories.
    std::pair<const char*, const char*> toolPictures(const char* image, const char* downImage) const;
    // The host while the shown browser is its modal panel (host group 7), else null.
    SxAppHost* modalPanelHost() const;
    // Tells the owner of the effect (timer 350) or category (timer 351) segment chosen.
    void reportSegment(int timerId, int index);
    void placeUpArrow();
    void storeOpened(bool opened);
    void showCategoryMenu();
    std::vector<Layer*> currentEffects() const;

    // The indexes the deferred effect- and category-segment clicks report.
    static int pendingEffectIndex;
    static int pendingCategoryIndex;

    std::unique_ptr<juce::Component> background;
    // Children of the background, over a row of categories.
    std::unique_ptr<SxColorComponent> titleBar;
    std::unique_ptr<SxColorComponent> categoryHolder;
    std::unique_ptr<SxScroller> categoryScroller;
    // Owned by its scroller.
    PresetSegmentController* categoryRow = nullptr;
    std::unique_ptr<juce::Component> inner;
    std::unique_ptr<juce::ImageComponent> rowBackground;
    std::unique_ptr<SxComponent> holder;
    std::unique_ptr<SxScroller> scroller;
    // Owned by the scroller's viewed component.
    PresetSegmentController* segmentRow = nullptr;
    std::unique_ptr<juce::ImageButton> leftArrow;
    std::unique_ptr<juce::ImageButton> rightArrow;
    std::unique_ptr<juce::Label> title;
    std::unique_ptr<PresetImageList> imageList;
    std::unique_ptr<juce::ImageButton> hideArrow;
    std::unique_ptr<juce::ImageButton> upArrow;
    std::unique_ptr<juce::ImageButton> saveButton;
    std::unique_ptr<juce::ImageButton> deleteButton;
    std::unique_ptr<juce::ImageButton> randomButton;
    std::unique_ptr<juce::Button> changeAppButton;
    EaseComponentAnimator animator;
    // The browser's height when its last slide began.
    int restingHeight = 0;
    bool enabled = true;
};
