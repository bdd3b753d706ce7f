// The main component's screen: its build and layout, the toolbar group, the
// button dispatch, the column slide, the keys, the crop, the timers and the
// effect selection, each delegated to the class that holds its logic.

#include "GenericAppComponent.h"

#include "AdjustColumn.h"
#include "AdjustTabPage.h"
#include "CanvasTool.h"
#include "ColumnSlide.h"
#include "CropFlow.h"
#include "Folders.h"
#include "LayerControlsFactory.h"
#include "LayerItem.h"
#include "LayerKeys.h"
#include "LayerLightTools.h"
#include "LayerPlacementTools.h"
#include "LayerToolRow.h"
#include "MainScreen.h"
#include "OneShotTimers.h"
#include "PresetFiles.h"
#include "PresetLibrary.h"
#include "PresetSaveFlow.h"
#include "ProgramScreenServices.h"
#include "SxAlertComponent.h"
#include "SxComponentTree.h"
#include "SxMainMenuButton.h"

// Takes ownership. Call it before buildMainScreen, which makes its own services when none are set
// and passes them by reference to the screen and the crop flow.
void GenericAppComponent::setServices(std::unique_ptr<MainScreenServices> newServices)
{
    services = std::move(newServices);
}

// Builds in order of dependence: services and tool row first, since the screen is wired to both,
// then the slide, the adjust column and the timer handlers that reach into the screen. The toolbar
// ends up disabled until a photo is on the canvas.
void GenericAppComponent::buildMainScreen()
{
    setSize(1024, 768);
    settings->setBool(AppSettings::freshProject, true);
    settings->saveIfNeeded();
    if (settings->getShowToolTips())
        updateTooltipWindow();
    else
        removeTooltipWindow();

    if (services == nullptr)
        services = std::make_unique<ProgramScreenServices>(*this);
    toolRow = std::make_unique<LayerToolRow>(*getLayerStack());

    MainScreenLayout::Facts facts;
    facts.hostKind = hostKind;
    facts.usesLayers = usesLayers();
    facts.usesToolRow = usesToolRow();
    facts.offersCrop = offersCrop();
    facts.offersCompareButton = offersCompareButton();
    facts.categoryCount = (int)effects.getCategories().size();
    // With no category there is no current one to index, so the facts keep their initial values
    // for it.
    if (!effects.getCategories().empty())
    {
        const EffectCategories::Category& current = effects.getCategories()[(size_t)effects.getCurrentCategoryIndex()];
        facts.currentCategory = effects.getCurrentCategoryIndex();
        facts.currentCategoryName = current.name;
        facts.effectsInCategory = (int)current.effects.size();
    }
    screen = std::make_unique<MainScreen>(
        facts, MainScreen::Wiring { *this, *this, canvas.get(), *this, *settings, *services, *toolRow, canvas.get() });
    // The slide owns no timer; it starts them through this function, and the handlers set below
    // for hiddenTimer and shownTimer bring control back to it when they fire.
    columnSlide = std::make_unique<ColumnSlide>(*screen, *settings,
                                                [this](int id, int milliseconds) { timers.start(id, milliseconds); });
    adjustColumn = std::make_unique<AdjustColumn>(*screen, *getLayerStack());
    cropFlow = std::make_unique<CropFlow>(
        *services, *this, juce::File(juce::String(platform::productFolder().string())).getChildFile(rawCopyFileName));

    timers.setHandler(ColumnSlide::hiddenTimer, [this] { columnSlide->finishHide(); });
    timers.setHandler(ColumnSlide::shownTimer, [this] { columnSlide->finishShow(); });
    // The folder is passed as a function, so a folder chosen in the browser after this point is
    // still the one used.
    presetSaving = std::make_unique<PresetSaveFlow>(
        *getLayerStack(), *this, [this] { return getPresetFolder(); },
        [this](const juce::File& preset) { presetSaved(preset); });
    presetSaving->withLayers = usesLayers();
    presetSaving->onSaving = [this] { presetSaveStarting(); };
    // The question took the pointer away from the canvas: the current tool makes its brush anew.
    presetSaving->onReplaceAnswered = [this]
    {
        if (CanvasTool* tool = canvas->getCurrentTool())
            tool->buildBrush();
    };
    // The load rebuilds the stack: it waits for a running render and holds renders back meanwhile.
    timers.setHandler(presetTimer, [this] { changeDocument([this] { loadPendingPreset(); }); });
    // This handler and the next are what presetSaved and the other preset events arm. The screen
    // is used without a check, which holds because it was made above.
    timers.setHandler(presetListTimer, [this] { screen->styleBrowser->rebuild(); });
    timers.setHandler(presetPreviewTimer, [this] { refreshPresetPreviews(); });
    timers.setHandler(focusCanvasTimer, [this] { focusCanvas(); });

    advertisement = std::make_unique<SxAdvertisementClass>(getOnlineConfig());
    advertisement->setCallback(this);
    addAndMakeVisible(*advertisement);
    // The callback is set before the check starts, so a count that arrives has a receiver, and the
    // screen with its news button already exists.
    newsController = std::make_unique<SxNewsController>(getOnlineConfig());
    newsController->setCallback(this);
    addAndMakeVisible(*newsController);
    newsController->startNewsCheck();
    screen->panTool->setHost(&toolAnswers);
    // The pan tool gets its host before it becomes current. The cast picks the SxToolItem overload
    // of currentObjectChanged rather than the LayerTool one.
    currentObjectChanged(static_cast<SxToolItem*>(screen->panTool.get()));
    disableToolbar();
    setWantsKeyboardFocus(true);
    if (isShowing())
        grabKeyboardFocus();
    focusCanvas();
    // focusCanvas does nothing while the canvas is not showing, which may be so during the build,
    // hence a second try after 600 ms.
    timers.start(focusCanvasTimer, 600);
}

void GenericAppComponent::focusCanvas()
{
    // The canvas takes no focus of its own: its parent, this component, takes
    // it and handles the keys typed over the canvas.
    if (canvas != nullptr && canvas->isShowing())
        canvas->grabKeyboardFocus();
}

// Finishes the start once the window exists: focus, the host's image exchange, and the panels that
// were open last time. Everything after the screen check needs buildMainScreen to have run.
void GenericAppComponent::onInitializeComplete()
{
    // The function is evaluated when a report is made, not here. It gives three lines, for
    // instance "timers: 3 7" with two timers waiting and "rendering: 0" with no render running.
    testReport = TestStateReport::fromEnvironment(
        [this]
        {
            const auto* window = getTopLevelComponent();
            juce::StringArray timerIds;
            for (const int id : timers.runningIds())
                timerIds.add(juce::String(id));
            return juce::StringArray { "title: " + (window != nullptr ? window->getName() : juce::String()),
                                       "timers: " + timerIds.joinIntoString(" "),
                                       "rendering: " + juce::String(isRenderInProgress() ? 1 : 0) };
        });
    setWantsKeyboardFocus(true);
    if (isShowing())
        grabKeyboardFocus();
    if (auto* peer = getPeer())
        peer->toFront(true);
    if (isHost(HostKind::anyHost))
        timers.start(exchangeImageTimer, HostedSession::loadDelayMilliseconds);
    lastNotifyValue = settings->getLastNotifyValue();
    if (screen == nullptr)
        return;
    // A top edge at or below the window's height means the browser is out of sight: in a window
    // 768 high, y = 768 slides it in and y = 600 leaves it alone, as it already shows.
    if (settings->getPresetManagerOpened() && screen->styleBrowser->getY() >= getHeight())
        screen->styleBrowser->slideIn();
    // The column is out of sight when its left edge is at or past the window's width. It is opened
    // through the arrow button's own path, so the result is the same as a click.
    if (settings->getEffectControlComponentOpened() && screen->effectColumn->getX() >= getWidth())
        buttonClicked(screen->leftArrowButton.get());
    settings->endOfStartUp();
    if (settings->keepsDamagedFile())
        new SxAlertComponent("damagedSettingsAlert", "Settings Not Read",
                             "The settings file is damaged and could not be set aside. The program uses what "
                             "could be read of it and leaves the file as it is until you change a setting.",
                             nullptr);
}

// Before the screen is built the canvas alone fills the component; afterwards the screen does the
// layout.
void GenericAppComponent::resized()
{
    if (screen != nullptr)
        screen->layoutColumn(true);
    else if (canvas != nullptr)
        canvas->setBounds(getLocalBounds());
}

// Reacts to a change in the effect column's size only. A mere move of the column, or any event
// from another component, needs no new layout.
void GenericAppComponent::componentMovedOrResized(juce::Component& component, bool, bool wasResized)
{
    if (screen != nullptr && wasResized && &component == screen->effectColumn.get())
        screen->layoutColumn(false);
}

void GenericAppComponent::paint(juce::Graphics& g)
{
    g.fillAll(juce::Colour(120, 120, 120));
}

// ---- Toolbar group, modal panels, tool mode, tooltips

void GenericAppComponent::setToolbarEnabled(bool enabled)
{
    if (enabled)
        enableToolbar();
    else
        disableToolbar();
}

void GenericAppComponent::disableToolbar()
{
    // The flag is set before updateHistoryControls, which reads it to switch off the undo and redo
    // buttons too.
    toolbarEnabled = false;
    if (screen != nullptr)
        screen->setGroupEnabled(false);
    updateHistoryControls();
}

// A request, not an order: it is ignored without an image on the canvas and during tool mode, so
// code that ends a load can call it freely without waking the toolbar under an open panel.
void GenericAppComponent::enableToolbar()
{
    if (!hasImageOnCanvas() || inToolMode)
        return;
    toolbarEnabled = true;
    if (screen != nullptr)
        screen->setGroupEnabled(true);
    updateHistoryControls();
}

// The step buttons need both a step in the history and an enabled toolbar: with one undo step but
// the toolbar disabled, both stay off. Commands and menus are then told to ask for their state
// again. Call it after any change to the history or the flag.
void GenericAppComponent::updateHistoryControls()
{
    const SxUndo& history = undoController.getHistory();
    if (screen != nullptr)
        screen->setStepButtonsEnabled(toolbarEnabled && history.canUndo(), toolbarEnabled && history.canRedo());
    commands.getManager().commandStatusChanged();
    menuItemsChanged();
}

// The toolbar goes off and stays off, because enableToolbar refuses while inToolMode is set. The
// owner is remembered so that keys can be offered to it through toolModeOwnerKeyPressed.
void GenericAppComponent::beginToolMode(juce::Component* owner)
{
    disableToolbar();
    setAlertSoundAllowed(false);
    inToolMode = true;
    toolModeOwner = owner;
    if (screen != nullptr)
        screen->styleBrowser->setThumbnailsEnabled(false);
}

void GenericAppComponent::endToolMode()
{
    setAlertSoundAllowed(false);
    // Must be cleared before enableToolbar is called, which would otherwise return at once and
    // leave the toolbar off.
    inToolMode = false;
    toolModeOwner = nullptr;
    enableToolbar();
    if (screen != nullptr)
        screen->styleBrowser->setThumbnailsEnabled(true);
}

// May be called repeatedly: it makes the window only when the setting asks for tooltips and none
// exists. It never removes one; removeTooltipWindow does that.
void GenericAppComponent::updateTooltipWindow()
{
    if (settings != nullptr && settings->getShowToolTips() && tooltipWindow == nullptr)
    {
        tooltipWindow = std::make_unique<SxTooltipWindow>(800);
        tooltipWindow->setLookAndFeel(&juce::LookAndFeel::getDefaultLookAndFeel());
    }
}

void GenericAppComponent::removeTooltipWindow()
{
    tooltipWindow.reset();
}

void GenericAppComponent::showImage(SxImageRgbaBytes* image)
{
    canvas->showImage(image);
}

void GenericAppComponent::refreshAfterLoad()
{
    enableToolbar();
    if (isShowing())
        grabKeyboardFocus();
    if (screen != nullptr)
        screen->styleBrowser->setEnabled(true);
    canvas->repaint();
}

// ---- Tools

void GenericAppComponent::currentObjectChanged(SxToolItem* tool)
{
    // Choosing the current tool again changes nothing, so the deselect and select below do not run
    // for it.
    if (tool == currentTool)
        return;
    // The current layer may refuse the change, and then the old tool stays. The cast yields null
    // for a tool that is not a LayerTool, such as one that belongs to no layer, so the layer must
    // expect null here.
    if (Layer* current = getCurrentLayer();
        current != nullptr && !current->acceptsToolChange(dynamic_cast<LayerTool*>(tool)))
        return;
    if (currentTool != nullptr)
        currentTool->setSelected(false);
    // The canvas lets go of the old tool first. A new tool that is not a CanvasTool, or null, then
    // leaves the canvas with none instead of the old one.
    canvas->setCurrentTool(nullptr);
    currentTool = tool;
    if (auto* canvasTool = dynamic_cast<CanvasTool*>(tool))
    {
        // The tool knows its document before the canvas starts to use it.
        canvasTool->setDocument(canvas.get());
        canvas->setCurrentTool(canvasTool);
    }
    if (tool != nullptr)
        tool->setSelected(true);
    else
        canvas->resetCursor();
    canvas->repaint();
}

// Casts across from the layer's view of a tool to the screen's. Null, or a tool that is no
// SxToolItem, arrives as null and leaves no tool selected.
void GenericAppComponent::currentObjectChanged(LayerTool* tool)
{
    currentObjectChanged(dynamic_cast<SxToolItem*>(tool));
}

SxToolItem* GenericAppComponent::getPanTool()
{
    return screen != nullptr ? screen->panTool.get() : nullptr;
}

// Compares addresses only and never looks into the tool, so it can be asked about a pointer whose
// tool may already be destroyed. endSpacePan depends on this.
bool GenericAppComponent::isLiveTool(SxToolItem* tool)
{
    return getOwnTools().contains(tool) || (toolRow != nullptr && toolRow->getSelectedLayerTools().contains(tool));
}

juce::Array<SxToolItem*> GenericAppComponent::getOwnTools()
{
    juce::Array<SxToolItem*> own;
    if (auto* pan = getPanTool())
        own.add(pan);
    return own;
}

// ---- Buttons

void GenericAppComponent::buttonClicked(juce::Button* button)
{
    controlChanged(button);
}

// Offers the sender to one taker after another: the host session's quit question, the crop button,
// the open crop panel, and last the dispatch by name. The first that takes it ends the search.
void GenericAppComponent::controlChanged(juce::Component* sender)
{
    if (sender == nullptr)
        return;
    if (hostedSession != nullptr && hostedSession->handleQuitAlertAnswer(sender))
        return;
    // Without a main screen only the two buttons that close the preferences have a meaning.
    if (screen == nullptr)
    {
        if (sender->getName() == "cancelPreferenceButton" || sender->getName() == "savePreferenceDoneButton")
            closePreferences();
        return;
    }
    if (sender == screen->getButton("cropButton"))
    {
        // The panel is sized from the screen the window is on, and kept to
        // what the window shows below the top bar.
        const juce::Displays& displays = juce::Desktop::getInstance().getDisplays();
        const juce::Displays::Display* shown = displays.getDisplayForRect(getScreenBounds());
        // A window lying on no display falls back to the primary one, and without that to the
        // component's own area.
        if (shown == nullptr)
            shown = displays.getPrimaryDisplay();
        const juce::Rectangle<int> screenArea = shown != nullptr ? shown->totalArea : getLocalBounds();
        // In a window of 1024 by 768 with a top bar ending at 40, the room is 1024 by 728 starting
        // at y = 40.
        const juce::Rectangle<int> room = getLocalBounds().withTrimmedTop(screen->topBar->getBottom());
        // The three failures each get their own message, since the cure differs: for two of them
        // opening the photo again helps. An opened or already open panel needs no word.
        switch (cropFlow->open(*sender, *this, screenArea, room, document))
        {
        case CropFlow::Opening::notWritten:
            new SxAlertComponent("cropNotWrittenAlert", "Cannot Crop Photo",
                                 "The uncropped copy of this photo could not be written ("
                                     + document.getPhoto().rawCopy->failure()
                                     + "), so it cannot be cropped. Open the photo again to crop it.",
                                 nullptr);
            break;
        case CropFlow::Opening::unreadable:
            new SxAlertComponent("cropUnreadableAlert", "Cannot Crop Photo",
                                 "The uncropped photo could not be read back, so it cannot be cropped.", nullptr);
            break;
        case CropFlow::Opening::anotherPhoto:
            new SxAlertComponent("cropReplacedAlert", "Cannot Crop Photo",
                                 "The uncropped copy of this photo has been replaced by that of a photo opened "
                                 "elsewhere, so it cannot be cropped. Open the photo again to crop it.",
                                 nullptr);
            break;
        case CropFlow::Opening::opened:
        case CropFlow::Opening::alreadyOpen:
            break;
        }
        return;
    }
    // Applying the crop rebuilds the document, so it waits for a running render.
    if (cropFlow->isApply(sender))
    {
        // The change may run later, when the button could be gone. The SafePointer then yields
        // null instead of a dangling address, which is why handle is given getComponent().
        changeDocument(
            [this, apply = juce::Component::SafePointer<juce::Component>(sender)]
            {
                if (cropFlow->handle(apply.getComponent(), document) == CropFlow::Outcome::applied)
                    afterCrop();
            });
        return;
    }
    // Reached by senders other than the apply button. Only notCrop goes on to the dispatch by
    // name; a closed panel needs nothing more.
    switch (cropFlow->handle(sender, document))
    {
    case CropFlow::Outcome::applied:
        afterCrop();
        return;
    case CropFlow::Outcome::closed:
        return;
    case CropFlow::Outcome::notCrop:
        break;
    }
    dispatchByName(*sender, *this);
}

void GenericAppComponent::afterCrop()
{
    // The cropped photo starts a fresh document.
    settings->setBool(AppSettings::feshProject, true);
    refreshAfterLoad();
}

void GenericAppComponent::randomizeCurrentEffect()
{
    screen->styleBrowser->randomizeEffect();
}

void GenericAppComponent::showProductsPage()
{
    openURL(getOnlineConfig().urlFor("/products.html"));
}

void GenericAppComponent::showNews(juce::Component& newsButton)
{
    if (newsController != nullptr)
        newsController->controlChanged(&newsButton);
}

// Visibility follows the total and the badge follows the unviewed: 5 and 2 show the button with a
// 2, 3 and 0 show it with a count of 0, and a total of 0 hides it.
void GenericAppComponent::newsCountChanged(int total, int unviewed)
{
    if (screen == nullptr)
        return;
    auto* newsButton = dynamic_cast<SxNotifyButton*>(screen->getButton("newsButton"));
    if (newsButton == nullptr)
        return;
    newsButton->setVisible(total != 0);
    newsButton->setNotificationCount(unviewed);
}

bool GenericAppComponent::showColumn()
{
    return columnSlide->show();
}

bool GenericAppComponent::hideColumn()
{
    return columnSlide->hide();
}

// The original is simply the preview image put on the canvas. Going back does not restore a kept
// picture but renders the preview again.
void GenericAppComponent::showOriginal(bool show)
{
    showingOriginal = show;
    if (show)
        showImage(document.getPreviewImage());
    else
        renderPreviewRegion(nullptr, false);
}

void GenericAppComponent::toggleHiddenPanels()
{
    keys.togglePanels();
}

// In a host the session decides how to end; on its own the program stops its message loop.
void GenericAppComponent::quitWithoutApplying()
{
    if (hostedSession != nullptr)
        hostedSession->quitWithoutApplying();
    else
        juce::MessageManager::getInstance()->stopDispatchLoop();
}

// ---- Keys

bool GenericAppComponent::keyPressed(const juce::KeyPress& key)
{
    // The keys object decides the order in which takers are asked and puts its questions to
    // KeyAnswers below. A false answer there means the key was not used.
    return keys.keyPressed(key);
}

bool GenericAppComponent::keyStateChanged(bool isKeyDown)
{
    return keys.keyStateChanged(isKeyDown);
}

// With layers this is the selected one, without them the effect above the photo. Either may be
// null, so callers check.
Layer* GenericAppComponent::getCurrentLayer()
{
    return usesLayers() ? getLayerStack()->getSelectedLayer() : getLayerStack()->getFirstEffectLayer();
}

bool GenericAppComponent::KeyAnswers::isStyleBrowserHidden()
{
    return MainScreenLayout::isStyleBrowserHidden(owner.screen->styleBrowser->getY(), owner.getHeight());
}

bool GenericAppComponent::KeyAnswers::isColumnHidden()
{
    return MainScreenLayout::isColumnHidden(owner.screen->effectColumn->getX(), owner.getWidth());
}

void GenericAppComponent::KeyAnswers::showStyleBrowser()
{
    owner.screen->styleBrowser->slideIn();
}

void GenericAppComponent::KeyAnswers::hideStyleBrowser()
{
    owner.screen->styleBrowser->slideOut();
}

bool GenericAppComponent::KeyAnswers::layerKeyPressed(const juce::KeyPress& key)
{
    Layer* layer = owner.getCurrentLayer();
    // Only the key code is handed on, so the layer does not see modifiers held with the key.
    return layer != nullptr && layer->handleKeyPress(LayerKey { key.getKeyCode() });
}

bool GenericAppComponent::KeyAnswers::layerKeyStateChanged(bool)
{
    Layer* layer = owner.getCurrentLayer();
    // The layer learns that some key changed but not whether it went down or up.
    return layer != nullptr && layer->handleKeyStateChanged();
}

bool GenericAppComponent::KeyAnswers::toolKeyPressed(const juce::KeyPress& key)
{
    auto* tool = dynamic_cast<CanvasTool*>(owner.currentTool);
    // Only a selected canvas tool gets the key; for another kind of tool the cast gives null and
    // the key counts as unused.
    return tool != nullptr && tool->isSelected() && tool->documentKeyPressed(key);
}

bool GenericAppComponent::KeyAnswers::toolModeOwnerKeyPressed(const juce::KeyPress& key)
{
    return owner.inToolMode && owner.toolModeOwner != nullptr && owner.toolModeOwner->keyPressed(key);
}

bool GenericAppComponent::KeyAnswers::toolKeyStateChanged(bool isKeyDown)
{
    auto* tool = dynamic_cast<CanvasTool*>(owner.currentTool);
    return tool != nullptr && tool->isSelected() && tool->documentKeyStateChanged(isKeyDown);
}

// Returns false when the pan tool is already selected. A repeated space key therefore cannot
// overwrite toolBeforeSpacePan with the pan tool itself, and a pan tool chosen by hand is not
// taken away on release.
bool GenericAppComponent::KeyAnswers::beginSpacePan()
{
    SxToolItem* pan = owner.getPanTool();
    if (pan == nullptr || pan->isSelected())
        return false;
    toolBeforeSpacePan = owner.currentTool;
    owner.currentObjectChanged(pan);
    return true;
}

bool GenericAppComponent::KeyAnswers::endSpacePan()
{
    // Reading and clearing in one step makes a second release do nothing.
    SxToolItem* previous = std::exchange(toolBeforeSpacePan, nullptr);
    if (previous == nullptr)
        return false;
    // The tool held before the pan may have gone with its layer's tools while the space bar was
    // down (an undo, a preset or a new photo rebuilds them): the selected layer's own tool follows.
    if (!owner.isLiveTool(previous))
        previous = owner.toolRow != nullptr ? owner.toolRow->getPreferredTool() : nullptr;
    // With no live tool to go back to, the pan tool stays current.
    if (previous != nullptr)
        owner.currentObjectChanged(previous);
    return true;
}

// ---- Effects and presets

void GenericAppComponent::newDocument()
{
    selectEffect(0, false);
    renderPreviewAsync();
}

Layer* GenericAppComponent::selectEffect(int index, bool notify)
{
    return document.selectEffect(index, notify);
}

// Brings the three views of the selection in line: the layer's panels, the mark in the style
// browser and the layers panel. Before the screen exists there is nothing to show.
void GenericAppComponent::effectSelected(Layer& layer)
{
    if (screen == nullptr)
        return;
    showLayerPanels(&layer);
    screen->styleBrowser->chooseEffectByName(layer.getDisplayName());
    updateLayersPanel();
}

// The rows are updated first, so the scroll goes to a selection among the current ones. A screen
// without a layers panel is left alone.
void GenericAppComponent::updateLayersPanel()
{
    if (screen == nullptr || screen->layersPanel == nullptr)
        return;
    screen->layersPanel->update();
    screen->layersPanel->scrollToSelection();
}

void GenericAppComponent::stackRestored()
{
    updateLayersPanel();
    const LayerManager& layers = document.getLayers();
    // Layer 0 is the photo, which gets no panels here; a selection of it, or none, leaves the
    // panels as they are.
    if (Layer* selected = layers.getSelectedLayer(); selected != nullptr && selected != layers.getLayer(0))
        showLayerPanels(selected);
}

void GenericAppComponent::showLayerPanels(Layer* layer)
{
    if (adjustColumn != nullptr)
        adjustColumn->showLayerPanels(layer);
}

// Switches the category and then selects an effect in it. The category index is set first because
// the effect index counts within the current category. Choosing the category that is already
// current returns at once, and effectIndex is then ignored.
void GenericAppComponent::categoryChosen(int index, int effectIndex, bool notify)
{
    if (index == effects.getCurrentCategoryIndex())
        return;
    const int count = (int)effects.getCategories().size();
    // Keeps the index in range: with 4 categories, 9 becomes 3 and -1 becomes 0. With none it
    // becomes 0, and the chosen < count test below then prevents a read from the empty list.
    const int chosen = juce::jlimit(0, juce::jmax(count - 1, 0), index);
    effects.setCurrentCategoryIndex(chosen);
    settings->set(AppSettings::lastCategory, chosen);
    if (screen != nullptr && chosen < count)
    {
        screen->styleBrowser->setPanelTitle(effects.getCategories()[(size_t)chosen].name);
        screen->styleBrowser->rebuild();
    }
    selectEffect(effectIndex, notify);
}

// Ignores case and takes the first match. A name that matches nothing leaves index at 0, so the
// first category is chosen.
void GenericAppComponent::categoryChosenByName(const juce::String& name, int effectIndex, bool notify)
{
    int index = 0;
    const auto& list = effects.getCategories();
    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].name.equalsIgnoreCase(name))
        {
            index = (int)i;
            break;
        }
    categoryChosen(index, effectIndex, notify);
}

// Stores the file first, since loadPendingPreset takes it from the member. The size is cut to
// whole kilobytes: 5,119,999 bytes give 4999 and load at once, 5,120,000 give 5000 and go through
// the busy box.
void GenericAppComponent::presetChosen(const juce::File& file)
{
    pendingPresetPath = file;
    if (document.getPreviewImage() == nullptr)
        return;
    // Without layers a small preset, one effect's settings, loads at once.
    if (!usesLayers() && file.getSize() / 1024 < 5000)
    {
        changeDocument([this] { loadPendingPreset(); });
        return;
    }
    // The box keeps input away until the preset has loaded and its render has ended.
    showBusyOverlay("Loading Preset", true);
    beginModalPanel(busyOverlay.get(), true);
    // Leaving the load to a timer lets this call return, so the box can be painted before the load
    // occupies the message thread.
    timers.start(presetTimer, 100);
}

void GenericAppComponent::showSavePresetDialog()
{
    askForPresetName(false);
}

// Does nothing without a photo, or before buildMainScreen has made the save flow.
void GenericAppComponent::askForPresetName(bool layerPreset)
{
    if (document.getPreviewImage() != nullptr && presetSaving != nullptr)
        presetSaving->askForName(layerPreset);
}

void GenericAppComponent::loadPendingPreset()
{
    // The render that follows the load ends the busy box; a load that leaves nothing to render
    // ends it once this change has returned.
    juce::MessageManager::callAsync(
        [safe = juce::Component::SafePointer<GenericAppComponent>(this)]
        {
            // Runs from the message queue, when the component may already be gone. If a render is
            // running by then, the box is left for its end to close.
            if (safe != nullptr && !safe->isRenderInProgress())
                safe->endBusyOverlay();
        });
    // Without layers every preset holds the settings of the effect above the photo.
    if (!usesLayers())
    {
        loadEffectPreset(pendingPresetPath);
        return;
    }
    // A preset that reads as nothing, or as no layer that could be shown, leaves the window as it was: its
    // panels and tool stay.
    const SxPropertySet stored = PresetFiles::readFile(pendingPresetPath);
    const PresetFiles::Kind kind = PresetFiles::kindOf(pendingPresetPath);
    // Checked before any tool or panel is touched, because the steps below cannot be taken back.
    if (!PresetFiles::holdsUsableLayers(stored, kind, getLayerCallback()))
    {
        presetUnreadable(pendingPresetPath);
        return;
    }
    LayerManager& layers = *getLayerStack();
    // Outside the single-layer kind the load may replace the layers whose tool is in use, so the
    // tool is let go first. The cast again picks the SxToolItem overload.
    if (kind != PresetFiles::Kind::layer)
        currentObjectChanged(static_cast<SxToolItem*>(nullptr));
    // Starts at 1 because layer 0 is the photo. The panels go before the stack is changed, while
    // the layers they belong to still exist.
    for (int i = 1; i < layers.getNumLayers(); ++i)
        layers.getLayer(i)->destroyUI();

    // Only a replaced or extended stack reaches saveUndoState below; the other two results return
    // early, so they add no undo step.
    switch (PresetFiles::apply(stored, kind, layers, getLayerCallback()))
    {
    case PresetFiles::LoadResult::nothing:
        return;
    case PresetFiles::LoadResult::replaced:
        stackRestored();
        break;
    case PresetFiles::LoadResult::appended:
        updateLayersPanel();
        break;
    case PresetFiles::LoadResult::tooManyLayers:
        updateLayersPanel();
        // Closes the box before the alert appears, rather than leaving it over the message until
        // the queued check runs.
        endBusyOverlay();
        new SxAlertComponent("ExceededLayers", "Too Many Layers",
                             "Cannot add this as it will exceed the maximum number of layers.", this);
        return;
    }
    saveUndoState();
}

// Loads settings into the one effect above the photo. The file is read completely before the
// effect is touched, so one that gives neither a property set nor text lines leaves effect and
// panels unchanged.
void GenericAppComponent::loadEffectPreset(const juce::File& file)
{
    LayerManager& layers = *getLayerStack();
    Layer* effect = layers.getFirstEffectLayer();
    if (effect == nullptr)
        return;
    // A file in none of the preset forms may still be a preset kept as text.
    const SxPropertySet stored = PresetFiles::readFile(file, PresetFiles::Kind::effect);
    const juce::StringArray lines = stored.isEmpty() ? readTextLines(file) : juce::StringArray();
    if (stored.isEmpty() && lines.isEmpty())
    {
        presetUnreadable(file);
        return;
    }
    // The panels are taken down before the settings change and shown again after, so they are
    // built from the new values.
    effect->destroyUI();
    bool taken = true;
    if (!stored.isEmpty())
        effect->loadFromPropertySet(stored, LayerSaveOptions());
    else
        taken = effect->handlesText(lines);
    // Comes before the test of taken, so text the effect refuses still leaves its panels on show.
    showLayerPanels(effect);
    if (!taken)
    {
        presetUnreadable(file);
        return;
    }
    // The render result is declared stale from this effect upwards, and the undo step is saved
    // once the new settings are in place.
    layers.invalidateLayersFrom(effect, true);
    saveUndoState();
}

void GenericAppComponent::presetUnreadable(const juce::File& file)
{
    // Said, not swallowed: the user saw "Loading Preset" come and go, and with no word the click
    // would look as if the preset had loaded and simply changed nothing.
    endBusyOverlay();
    new SxAlertComponent("presetUnreadableAlert", "Cannot Load Preset",
                         "\"" + file.getFileNameWithoutExtension() + "\" could not be read as a preset.", nullptr);
}

// This and the factories below let a layer obtain its panels, controls, tools and list row without
// naming their classes. Each returns a unique_ptr, so the caller owns the result.
std::unique_ptr<LayerPanel> GenericAppComponent::LayerAnswers::createTabPage(bool showsScrollBar)
{
    return std::make_unique<AdjustTabPage>(showsScrollBar);
}

std::unique_ptr<LayerControls> GenericAppComponent::LayerAnswers::createLayerControls(Layer& layer)
{
    return createLayerControlsFor(layer);
}

std::unique_ptr<LayerTool> GenericAppComponent::LayerAnswers::createPlacementTool(const char* name,
                                                                                  SxPlacementToolCallback& layer)
{
    // The tool receives the component's toolAnswers, the same object that the pan tool has as its
    // host.
    return createLayerPlacementTool(name, layer, owner.toolAnswers);
}

std::unique_ptr<LayerTool> GenericAppComponent::LayerAnswers::createLightTool(SxLightToolCallback& layer,
                                                                              SxShading& shading)
{
    return createLayerLightTool(layer, shading, owner.toolAnswers);
}

std::unique_ptr<LayerItemView> GenericAppComponent::LayerAnswers::createLayerItem(Layer& layer)
{
    return std::make_unique<LayerItem>(layer);
}
