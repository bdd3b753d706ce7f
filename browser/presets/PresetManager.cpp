#include "PresetManager.h"

#include "Layer.h"
#include "PresetLibrary.h"
#include "SxAppHost.h"
#include "SxColorComponent.h"
#include "SxComponent.h"
#include "SxComponentTree.h"
#include "SxKitImages.h"
#include "SxLabel.h"
#include "SxPanelComponent.h"
#include "SxScroller.h"

namespace
{
    constexpr int slideMilliseconds = 150;
    const char* const openedKey = "PresetManagerOpened";
    const char* const upArrowBounds = "0, parent.height - 33, left + 41, top + 30";
    const juce::String rowHeightText(PresetManager::rowHeight);
} // namespace

int PresetManager::pendingEffectIndex = 0;

juce::Image PresetManager::uiImage(const char* name)
{
    return SxKitImages::get().getUIImage(name);
}

PresetManager::PresetManager() = default;

PresetManager::~PresetManager()
{
    animator.cancelAllAnimations();
}

PresetManagerCallback* PresetManager::owner() const
{
    return callback != nullptr ? callback : dynamic_cast<PresetManagerCallback*>(SxAppHost::getInstance());
}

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

std::vector<Layer*> PresetManager::currentEffects() const
{
    auto* target = owner();
    return target != nullptr ? target->getCurrentCategoryEffects() : std::vector<Layer*>();
}

juce::StringArray PresetManager::getEffectNames() const
{
    juce::StringArray names;
    for (const Layer* effect : currentEffects())
        names.add(effect->getDisplayName());
    return names;
}

void PresetManager::buildUI()
{
    if (imageList != nullptr && segmentRow != nullptr)
    {
        const int index = juce::jmax(0, segmentRow->getSelectedIndex());
        const std::vector<Layer*> effects = currentEffects();
        if (index < (int)effects.size())
            imageList->setFolderName(effects[(size_t)index]->getDisplayNameDefault());
        imageList->rebuild();
        return;
    }
    buildFrame();
    buildRowParts(showsCategoryRow() ? "0, 0, left + parent.width, top + "
                                     : "60, 0, left + parent.width-60-210, top + ",
                  false);
    addImageList(std::make_unique<PresetImageList>());
    imageList->rebuild();
    buildSegmentRow(getEffectNames());

    auto* target = owner();
    if (target != nullptr && target->usesLayers())
    {
        holder->setVisible(false);
        title = std::make_unique<SxLabel>("presetsTitle", "PRESETS");
        title->setFont(juce::Font(15.0f));
        title->setColour(juce::Label::textColourId, juce::Colour(67, 67, 67));
        title->setJustificationType(juce::Justification::centred);
        inner->addAndMakeVisible(*title);
        sx::setBounds(*title, "parent.width / 2 - 40, 0, left + 80, 30");
    }
    buildButtons();
    buildRandomizeButton();
}

void PresetManager::buildFrame()
{
    auto* target = owner();
    const bool host7 = target != nullptr && target->isHost(7);
    auto fill = std::make_unique<SxColorComponent>();
    fill->setColor(host7 ? packColor(255, 52, 52, 52) : packColor(255, 77, 77, 77));
    background = std::move(fill);
    addAndMakeVisible(*background);
    sx::setBounds(*background, "0, 0, left + parent.width, top + parent.height");

    inner = std::make_unique<juce::Component>();
    inner->setComponentID("mainInsideComponent");
    addAndMakeVisible(*inner);
    sx::setBounds(*inner, "0, 0, left + parent.width, top + parent.height");
}

void PresetManager::buildRowParts(const juce::String& holderBounds, bool hoverArrows)
{
    auto* target = owner();
    const bool host7 = target != nullptr && target->isHost(7);
    rowBackground = std::make_unique<juce::ImageComponent>();
    rowBackground->setImage(uiImage(host7                 ? "butn-style-bar-stretch"
                                    : showsCategoryRow() ? "butn-style-bar-stretch_mac_multiApps"
                                                         : "butn-style-bar-stretch_mac"),
                            juce::RectanglePlacement::stretchToFit);
    rowBackground->setInterceptsMouseClicks(false, false);
    inner->addAndMakeVisible(*rowBackground);
    sx::setBounds(*rowBackground, "0, 0, left + parent.width, top + " + rowHeightText);

    holder = std::make_unique<SxComponent>("scrollerParent");
    holder->setComponentID("scrollerParent");
    inner->addAndMakeVisible(*holder);
    sx::setBounds(*holder, holderBounds + rowHeightText);

    scroller = std::make_unique<SxScroller>("PresetScroller");
    scroller->setComponentID("PresetScrollerComponent");
    scroller->setScrollBarsShown(false, true);
    scroller->setScrollBarThickness(0);
    scroller->dragsHorizontally = true;
    scroller->scrollerCallback = this;
    holder->addAndMakeVisible(*scroller);
    sx::setBounds(*scroller, "0, 0, left + parent.width, top + " + rowHeightText);

    const auto makeArrow = [this, hoverArrows](const char* name, const juce::String& image)
    {
        auto arrow = std::make_unique<juce::ImageButton>(name);
        const juce::Image normal = uiImage(image.toRawUTF8());
        const juce::Image over = hoverArrows ? uiImage((image + "-hover").toRawUTF8()) : normal;
        arrow->setImages(false, true, true, normal, 1.0f, {}, over, 1.0f, {}, uiImage((image + "-down").toRawUTF8()),
                         1.0f, {});
        arrow->addListener(this);
        inner->addAndMakeVisible(*arrow);
        return arrow;
    };
    leftArrow = makeArrow("leftArrowButton", "tool_arrowL");
    sx::setBounds(*leftArrow, "scrollerParent.left - 30, 0, left + 30, top + " + rowHeightText);
    leftArrow->setVisible(false);
    rightArrow = makeArrow("rightArrowButton", "tool_arrowR");
    sx::setBounds(*rightArrow, "scrollerParent.right, 0, left + 30, top + " + rowHeightText);
}

void PresetManager::buildSegmentRow(const juce::StringArray& names)
{
    auto* target = owner();
    auto* container = new juce::Component();
    container->setSize(32, rowHeight);
    auto* row = new PresetSegmentController();
    row->setName("presetSegmentController");
    container->addAndMakeVisible(row);
    row->setBounds(0, 0, 32, rowHeight);
    row->callback = this;
    const juce::String suffix = target != nullptr && target->isHost(7) ? ""
                                : showsCategoryRow()                   ? "_mac_multi"
                                                                       : "_mac";
    for (int i = 0; i < names.size(); ++i)
    {
        const juce::String stem = i + 1 < names.size() ? "butn-style-bar-l" : "butn-style-bar";
        const juce::Image normal = uiImage((stem + suffix).toRawUTF8());
        row->addSegment(normal, normal, uiImage((stem + "-active" + suffix).toRawUTF8()), names[i]);
    }
    row->layoutSegments();
    row->setAlwaysOnTop(true);
    row->setEnabled(enabled);
    container->setSize(row->getSegmentWidth() * names.size(), rowHeight);
    row->setBounds(container->getLocalBounds());
    segmentRow = row;
    scroller->setViewedComponent(container, true);
    container->addMouseListener(scroller.get(), true);
    placeScroller();
}

void PresetManager::placeScroller()
{
    if (holder == nullptr || scroller == nullptr || scroller->getViewedComponent() == nullptr)
        return;
    const int rowWidth = scroller->getViewedComponent()->getWidth();
    const juce::String height(scroller->getHeight());
    if (rowWidth < holder->getWidth())
    {
        sx::setBounds(*scroller,
                      "(parent.width / 2) - (width / 2), 0, left + " + juce::String(rowWidth) + ", top + " + height);
        leftArrow->setVisible(false);
        rightArrow->setVisible(false);
    }
    else
        sx::setBounds(*scroller, "0, 0, left + parent.width, top + " + height);
}

void PresetManager::resized()
{
    placeScroller();
}

juce::Component* PresetManager::getSegmentHolder() const
{
    return holder.get();
}

void PresetManager::scrolled(SxScroller* source, juce::Rectangle<int> visibleArea)
{
    if (source != scroller.get() || scroller->getViewedComponent() == nullptr)
        return;
    rightArrow->setVisible(visibleArea.getRight() < scroller->getViewedComponent()->getWidth());
    leftArrow->setVisible(visibleArea.getX() != 0);
}

void PresetManager::chooseEffect(int index)
{
    if (imageList == nullptr || segmentRow == nullptr)
        buildUI();
    const std::vector<Layer*> effects = currentEffects();
    if (index < 0 || index >= (int)effects.size())
        return;
    segmentRow->selectSegment(index);
    imageList->setFolderName(effects[(size_t)index]->getDisplayNameDefault());
    imageList->rebuild();
}

void PresetManager::chooseEffectByName(const juce::String& name)
{
    if (imageList == nullptr || segmentRow == nullptr)
        buildUI();
    const juce::StringArray names = getEffectNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].equalsIgnoreCase(name))
            chooseEffect(i);
}

void PresetManager::showCategory(int)
{
    // No row of categories is built in this program (it has one category).
}

void PresetManager::setPanelTitle(const juce::String& text)
{
    if (auto* panel = dynamic_cast<SxPanelComponent*>(background.get()))
        panel->setTitle(text);
}

void PresetManager::segmentClicked(int index, PresetSegmentController* row, juce::Button* button)
{
    auto* target = owner();
    if (target == nullptr || row == nullptr || row != segmentRow || button == nullptr)
        return;
    if (!scroller->animateScrollTo({ button->getWidth() / 2 + button->getX() - scroller->getWidth() / 2, 0 }))
    {
        target->appChosen(index);
        return;
    }
    pendingEffectIndex = index;
    startTimer(effectSegmentTimer, segmentReportDelay);
}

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

    upArrow = makeButton("upArrowButton", "ui_arrow-up", "ui_arrow-up", "Click to show the Style Browser.", true);
    upArrow->setAlpha(1.0f);
    placeUpArrow();

    saveButton = makeButton("addPresetButton", "tool_save-preset", "tool_save-preset-down",
                            "Save Preset. This saves the current settings to a file located in the 'Style Browser' "
                            "and allows you to apply the settings to future projects.",
                            false);
    addAndMakeVisible(*saveButton);
    sx::setBounds(*saveButton, "parent.width - 103, -8, left + 44, top + 44");

    deleteButton = makeButton("removePresetButton", "tool_delete-preset", "tool_delete-preset-down",
                              "Blue delete icons will appear on the preset thumbnails in the 'Style Browser'- use "
                              "them to delete. If you delete a default preset (one that came with the app), go to "
                              "the File menu in Preferences and choose 'Rebuild Default Presets'.",
                              true);
    addAndMakeVisible(*deleteButton);
    sx::setBounds(*deleteButton, "parent.width - 55, -8, left + 44, top + 44");

    for (juce::Button* button : { saveButton.get(), deleteButton.get() })
        button->setEnabled(enabled);
}

void PresetManager::buildRandomizeButton()
{
    randomButton = makeButton("randomizeEffectButton", "tool_random-style", "tool_random-style-down",
                              "Randomizes the settings. This feature keeps the chosen 'Style' and varies the adjust "
                              "settings.",
                              true);
    addAndMakeVisible(*randomButton);
    sx::setBounds(*randomButton, "parent.width - 150, -8, left + 44, top + 44");
    randomButton->setAlwaysOnTop(true);
    auto* target = owner();
    randomButton->setVisible(target != nullptr && !target->usesLayers() && currentEffects().size() != 1);
    randomButton->setEnabled(enabled);
}

void PresetManager::rebuild()
{
    buildUI();
}

juce::File PresetManager::effectPresetFolder()
{
    auto* host = SxAppHost::getInstance();
    return host != nullptr ? PresetLibrary::effectFolder(host->getProductName()) : juce::File();
}

juce::File PresetManager::getPresetFolder()
{
    return effectPresetFolder();
}

juce::File PresetManager::getLayerPresetFolder() const
{
    auto* host = SxAppHost::getInstance();
    return host != nullptr ? PresetLibrary::layerFolder(host->getProductName()) : juce::File();
}

void PresetManager::setEnabled(bool shouldBeEnabled)
{
    enabled = shouldBeEnabled;
    if (segmentRow != nullptr)
        segmentRow->setEnabled(shouldBeEnabled);
    const std::initializer_list<juce::Button*> buttons { saveButton.get(), deleteButton.get(), randomButton.get(),
                                                         changeAppButton.get() };
    for (juce::Button* button : buttons)
        if (button != nullptr)
            button->setEnabled(shouldBeEnabled);
}

void PresetManager::setChangeAppButton(std::unique_ptr<juce::Button> button)
{
    changeAppButton = std::move(button);
    changeAppButton->addListener(this);
    changeAppButton->setEnabled(false);
    addAndMakeVisible(*changeAppButton);
}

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
    for (int i = 0; i < names.size(); ++i)
        menu.addItem(i + 1, names[i]);
    const juce::Point<int> at = juce::Desktop::getInstance().getMainMouseSource().getScreenPosition().roundToInt();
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

void PresetManager::slideOut()
{
    if (isSliding())
        return;
    setPositioner(nullptr);
    animator.animateComponent(this, getBounds().translated(0, getHeight() + 1), 1.0f, slideMilliseconds, false, 0.5,
                              0.5, 0);
    startTimer(hiddenTimer, slideMilliseconds);
}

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
        upArrow->setAlpha(0.0f);
        placeUpArrow();
    }
}

void PresetManager::timerCallback(int timerId)
{
    stopTimer(timerId);
    const juce::String height(getHeight());
    if (timerId == hiddenTimer)
    {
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
    else if (timerId == effectSegmentTimer)
    {
        if (auto* target = owner())
            target->appChosen(pendingEffectIndex);
    }
}

void PresetManager::storeOpened(bool opened)
{
    auto* host = SxAppHost::getInstance();
    if (host == nullptr)
        return;
    // An empty value reads back as false.
    host->getSettings().setValue(openedKey, opened ? juce::var(true) : juce::var(juce::String()));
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
    else if (name == "randomizeEffectButton")
        randomizeEffect();
    else if (name == "leftArrowButton" && scroller != nullptr)
        scroller->animateScrollTo({ 0, 0 });
    else if (name == "rightArrowButton" && scroller != nullptr && scroller->getViewedComponent() != nullptr)
        scroller->animateScrollTo({ scroller->getViewedComponent()->getWidth(), 0 });
    else if (name == "changeAppButton")
        showCategoryMenu();
}

void PresetManager::setThumbnailsEnabled(bool enabled)
{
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
