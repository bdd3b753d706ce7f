/*
 * Runs the style browser panel: a frame with a thumbnail list, buttons to hide, save and delete,
 * and an arrow in the parent that brings the panel back. Button clicks are told apart by component
 * name, and choices go to owner(), which may be null. Sliding out or in animates the panel, and a
 * timer of the same length then fixes its final bounds and stores whether it is open. buildUI
 * creates the parts; until then the methods that reach the list do nothing.
 */
#include "PresetManager.h"

#include "PresetLibrary.h"
#include "SxAppHost.h"
#include "SxColorComponent.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"

namespace
{
    constexpr int slideMilliseconds = 150;
    const char* const openedKey = "PresetManagerOpened";
    // The arrow ends 3 pixels above the parent's bottom edge: in a parent 700 high it spans 667 to
    // 697.
    const char* const upArrowBounds = "0, parent.height - 33, left + 41, top + 30";
} // namespace

juce::Image PresetManager::uiImage(const char* name)
{
    return SxKitImages::get().getUIImage(name);
}

PresetManager::PresetManager() = default;

PresetManager::~PresetManager()
{
    // Running animations refer to this panel and its arrow, so they are stopped before the members
    // are destroyed.
    animator.cancelAllAnimations();
}

// An explicitly set callback wins; otherwise the application host serves if it implements the
// interface. Null is possible, so callers test the result.
PresetManagerCallback* PresetManager::owner() const
{
    return callback != nullptr ? callback : dynamic_cast<PresetManagerCallback*>(SxAppHost::getInstance());
}

// The name is what buttonClicked compares, so it must match a branch there. The normal image also
// serves for hovering, and the images scale with the button instead of sizing it.
std::unique_ptr<juce::ImageButton> PresetManager::makeButton(const juce::String& name, const char* image,
                                                             const char* downImage, const juce::String& tooltip,
                                                             bool keepProportions)
{
    auto button = std::make_unique<juce::ImageButton>(name);
    const juce::Image normal = uiImage(image);
    const juce::Image down = uiImage(downImage);
    button->setImages(false, true, keepProportions, normal, 1.0f, {}, normal, 1.0f, {}, down, 1.0f, {});
    button->setTooltip(tooltip);
    button->addListener(this);
    return button;
}

void PresetManager::buildUI()
{
    // A repeated call only refreshes the list; the frame, title and buttons are made once.
    if (imageList != nullptr)
    {
        imageList->rebuild();
        return;
    }
    // The frame comes first because the list and the title are added to its inner component.
    buildFrame();
    addImageList(std::make_unique<PresetImageList>());
    imageList->rebuild();

    title = std::make_unique<juce::Label>("presetsTitle", "PRESETS");
    title->setFont(juce::Font(15.0f));
    title->setColour(juce::Label::textColourId, juce::Colour(67, 67, 67));
    title->setJustificationType(juce::Justification::centred);
    inner->addAndMakeVisible(*title);
    sx::setBounds(*title, "parent.width / 2 - 40, 0, left + 80, 30");
    buildButtons();
}

void PresetManager::buildFrame()
{
    // Added before the inner component, so it is painted behind it.
    background = std::make_unique<SxColorComponent>();
    background->setColor(packColor(255, 77, 77, 77));
    addAndMakeVisible(*background);
    sx::setBounds(*background, "0, 0, left + parent.width, top + parent.height");

    inner = std::make_unique<juce::Component>();
    inner->setComponentID("mainInsideComponent");
    addAndMakeVisible(*inner);
    sx::setBounds(*inner, "0, 0, left + parent.width, top + parent.height");
}

// Takes ownership of the list and places it below the title row, rowHeight pixels down.
void PresetManager::addImageList(std::unique_ptr<PresetImageList> list)
{
    imageList = std::move(list);
    imageList->callback = this;
    imageList->setOpaque(true);
    inner->addAndMakeVisible(*imageList);
    sx::setBounds(*imageList, "0, " + juce::String(rowHeight) + ", left + parent.width, top + 113");
}

void PresetManager::buildButtons()
{
    hideArrow = makeButton("presetArrowDownButton", "ui_arrow_down_grey", "ui_arrow_down_grey",
                           "Click to hide the Style Browser.", true);
    addAndMakeVisible(*hideArrow);
    sx::setBounds(*hideArrow, "0, -1, left + 41, top + 30");

    // This button is not added to the panel itself, since it would slide out of view with it;
    // placeUpArrow puts it in the parent.
    upArrow = makeButton("upArrowButton", "ui_arrow-up", "ui_arrow-up", "Click to show the Style Browser.", true);
    upArrow->setAlpha(1.0f);
    placeUpArrow();

    saveButton = makeButton("addPresetButton", "tool_save-preset", "tool_save-preset-down",
                            "Save Preset. This saves the current settings to a file located in the 'Style Browser' "
                            "and allows you to apply the settings to future projects.",
                            false);
    addAndMakeVisible(*saveButton);
    // With a width of 300 this button spans 197 to 241 and the delete button 245 to 289, so a gap
    // of 4 pixels stays between them. Changing one offset means checking the other.
    sx::setBounds(*saveButton, "parent.width - 103, -8, left + 44, top + 44");

    deleteButton = makeButton("removePresetButton", "tool_delete-preset", "tool_delete-preset-down",
                              "Blue delete icons will appear on the preset thumbnails in the 'Style Browser'- use "
                              "them to delete. If you delete a default preset (one that came with the app), go to "
                              "the File menu in Preferences and choose 'Rebuild Default Presets'.",
                              true);
    addAndMakeVisible(*deleteButton);
    sx::setBounds(*deleteButton, "parent.width - 55, -8, left + 44, top + 44");
}

void PresetManager::rebuild()
{
    buildUI();
}

// Without an application host the result is an empty File.
juce::File PresetManager::effectPresetFolder()
{
    auto* host = SxAppHost::getInstance();
    return host != nullptr ? PresetLibrary::effectFolder(host->getProductName()) : juce::File();
}

juce::File PresetManager::getPresetFolder()
{
    return effectPresetFolder();
}

// The change button is optional and exists only after setChangeAppButton.
void PresetManager::setEnabled(bool shouldBeEnabled)
{
    StyleBrowserPanel::setEnabled(shouldBeEnabled);
    if (changeAppButton != nullptr)
        changeAppButton->setEnabled(shouldBeEnabled);
}

// Takes ownership of a button that must not be null. It starts disabled until setEnabled turns it
// on, and must be named "changeAppButton" for buttonClicked to open the menu.
void PresetManager::setChangeAppButton(std::unique_ptr<juce::Button> button)
{
    changeAppButton = std::move(button);
    changeAppButton->addListener(this);
    changeAppButton->setEnabled(false);
    addAndMakeVisible(*changeAppButton);
}

// The row is left out in four host kinds, and also with fewer than two categories, where there is
// nothing to choose between.
bool PresetManager::showsCategoryRow() const
{
    auto* target = owner();
    if (target == nullptr)
        return false;
    for (const int host : { 7, 2, 9, 10 })
        if (target->isHost(host))
            return false;
    return target->getCategoryNames().size() >= 2;
}

void PresetManager::showCategoryMenu()
{
    auto* target = owner();
    if (target == nullptr)
        return;
    juce::PopupMenu menu;
    const juce::StringArray names = target->getCategoryNames();
    // Item ids start at 1 because a dismissed menu answers 0. Category 0 thus has id 1, and
    // menuItemChosen subtracts the 1 again.
    for (int i = 0; i < names.size(); ++i)
        menu.addItem(i + 1, names[i]);
    const juce::Point<int> at = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
    // The menu returns at once and answers later; forComponent passes null if the panel has been
    // deleted by then.
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetScreenArea({ at.x, at.y, 1, 1 }),
                       juce::ModalCallbackFunction::forComponent(
                           +[](int result, PresetManager* browser)
                           {
                               if (browser != nullptr)
                                   browser->menuItemChosen(result);
                           },
                           this));
}

void PresetManager::menuItemChosen(int result)
{
    if (result <= 0)
        return;
    if (auto* target = owner())
        target->categoryChosen(result - 1, 0, true);
}

// Does nothing until the panel has a parent, so the call while building may have no effect; the
// slides call it again.
void PresetManager::placeUpArrow()
{
    if (upArrow == nullptr || getParentComponent() == nullptr)
        return;
    getParentComponent()->addAndMakeVisible(*upArrow);
    sx::setBounds(*upArrow, upArrowBounds);
}

bool PresetManager::isSliding() const
{
    return animator.isAnimating(this);
}

// Moves the panel down by its height plus one pixel. A click during a running slide is ignored, so
// offsets cannot add up.
void PresetManager::slideOut()
{
    if (isSliding())
        return;
    // The positioner is removed so it cannot pull the panel back during the animation;
    // timerCallback sets bounds by expression again.
    setPositioner(nullptr);
    animator.animateComponent(this, getBounds().translated(0, getHeight() + 1), 1.0f, slideMilliseconds, false, 0.5,
                              0.5, 0);
    startTimer(hiddenTimer, slideMilliseconds);
}

// The way back overshoots by one pixel: a panel 143 high, hidden at 700, is animated to 556, and
// the timer then sets it to 557.
void PresetManager::slideIn()
{
    if (isSliding())
        return;
    setPositioner(nullptr);
    animator.animateComponent(this, getBounds().translated(0, -getHeight() - 1), 1.0f, slideMilliseconds, false, 0.5,
                              0.5, 1);
    startTimer(shownTimer, slideMilliseconds);
    if (upArrow != nullptr)
    {
        // The arrow is placed but fully transparent while the panel is open; the hidden timer
        // fades it in again.
        upArrow->setAlpha(0.0f);
        placeUpArrow();
    }
}

void PresetManager::timerCallback(int timerId)
{
    // These timers repeat by nature, so stopping at the first call makes each of them fire once
    // per slide.
    stopTimer(timerId);
    const juce::String height(getHeight());
    if (timerId == hiddenTimer)
    {
        // The final place is given relative to the parent: hidden, the panel starts exactly at its
        // bottom edge; shown, it ends there.
        sx::setBounds(*this, "0, parent.height, left + parent.width, top + " + height);
        if (upArrow != nullptr)
            animator.fadeIn(upArrow.get(), 300);
        storeOpened(false);
        placeUpArrow();
    }
    else if (timerId == shownTimer)
    {
        sx::setBounds(*this, "0, parent.height - " + height + ", left + parent.width, top + " + height);
        storeOpened(true);
    }
}

void PresetManager::storeOpened(bool opened)
{
    auto* host = SxAppHost::getInstance();
    if (host == nullptr)
        return;
    // An empty value reads back as false.
    host->getSettings().setValue(openedKey, opened ? juce::var(true) : juce::var(juce::String()));
    // Saved at once, so the state does not depend on a later save.
    host->getSettings().save();
}

void PresetManager::buttonClicked(juce::Button* button)
{
    const juce::String name = button->getName();
    if (name == "presetArrowDownButton")
        slideOut();
    else if (name == "upArrowButton")
        slideIn();
    else if (name == "addPresetButton")
    {
        if (auto* target = owner())
            target->showSavePresetDialog();
    }
    else if (name == "removePresetButton" && imageList != nullptr)
    {
        imageList->setDeleteMode(true);
        imageList->refreshThumbnails();
    }
    else if (name == "changeAppButton")
        showCategoryMenu();
}

void PresetManager::setThumbnailsEnabled(bool enabled)
{
    // Before buildUI there is no list, and the call is dropped rather than remembered; the preview
    // methods below do the same.
    if (imageList != nullptr)
        imageList->setEnabled(enabled);
}

void PresetManager::clearRenderedPreviews()
{
    if (imageList != nullptr)
        imageList->clearRenderedPreviews();
}

void PresetManager::setRenderedPreview(const juce::String& path, const SxImageRgbaBytes& image)
{
    if (imageList != nullptr)
        imageList->setRenderedPreview(path, image);
    repaint();
}

void PresetManager::forgetRenderedPreview(const juce::String& path)
{
    if (imageList != nullptr)
        imageList->forgetRenderedPreview(path);
}

// The list reports a path, which is passed on as a File; without an owner the choice has no
// effect.
void PresetManager::presetChosen(const juce::String& path)
{
    if (auto* target = owner())
        target->presetChosen(juce::File(path));
}

void PresetManager::randomizeEffect()
{
    if (auto* target = owner())
        target->randomizeEffect();
}

void PresetManager::presetsChanged()
{
    if (auto* target = owner())
        target->presetsChanged();
}
