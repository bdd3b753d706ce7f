#pragma once

#include "AppCommandCenter.h"
#include "AppMenus.h"
#include "AppSettings.h"
#include "ButtonDispatch.h"
#include "ColorHistoryAddon.h"
#include "EaseComponentAnimator.h"
#include "EffectCategories.h"
#include "GenericAppDocument.h"
#include "HostDetection.h"
#include "HostedSession.h"
#include "LayerApplication.h"
#include "LayerManagerCallback.h"
#include "MainComponentLayers.h"
#include "OneShotTimers.h"
#include "TestStateReport.h"
#include "PhotoDocument.h"
#include "PhotoOpener.h"
#include "PresetManager.h"
#include "PreviewRenderer.h"
#include "ProductInfo.h"
#include "RenderPresetImagePreviewsThread.h"
#include "ScreenKeys.h"
#include "SxAdvertisementClass.h"
#include "SxAppHost.h"
#include "SxInfoWizardController.h"
#include "SxNewsController.h"
#include "SxTooltipWindow.h"
#include "ToolHost.h"
#include "ToolModeHost.h"
#include "UndoController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

class AdjustColumn;
class ColumnSlide;
class CropFlow;
class LayerToolRow;
class MainScreen;
class MainScreenServices;
class PresetSaveFlow;
class RenderHiResActivityThread;
class SxActivityContainer;

// The program's one main component: the main window's content and the
// controller of what the user does. Everything reaches it through
// getInstance; the kit reaches it as its SxAppHost, the imaging code as its
// ProductInfo. It draws with the process default look-and-feel (the main
// look), whatever its window uses. A product derives from it and answers the
// product facts.
// The main window drives the start-up: initialiseSession, then
// buildMainScreen, then (once the window is up) onInitializeComplete.
// It owns the program's one command manager; its menus and the window's keys
// run the commands of AppCommands.
// It holds the open photo's document and the canvas that shows it, and the
// main screen around the canvas: top bar, tool row, Adjust column and style
// browser, with their buttons, keys and timers. Photos arrive by the open
// dialog, a drop, the command line or a second launch; the preview renders on
// a render thread behind a busy box; a save renders the full-size picture as a
// busy-box job and writes it where the user chooses. While a render or a job
// runs, input is blocked, render requests are dropped (the end of the render
// makes up for them) and arriving photos and document changes wait for it.
// Message thread only.
class GenericAppComponent : public juce::Component,
                            public juce::MenuBarModel,
                            public SxAppHost,
                            public SxControlChangedCallback,
                            public juce::Button::Listener,
                            public juce::ComponentListener,
                            public juce::FileDragAndDropTarget,
                            public LayerManagerCallback,
                            public PhotoDocumentOwner,
                            public PresetManagerCallback,
                            public ScreenActions,
                            public SxNewsControllerCallback,
                            public SxAdvertisementCallback,
                            private PresetPreviewTarget,
                            private AppCommandCenter::Owner,
                            private HostedSession::Owner,
                            private PreviewRenderer::Display,
                            private PhotoOpener::Window
{
public:
    GenericAppComponent();
    ~GenericAppComponent() override;

    // The living main component; null when there is none.
    static GenericAppComponent* getInstance();

    // Detects the host that started the program (when the product does), opens
    // the settings file, keeps "useImageLocation", reads "lastVersionNumber"
    // and writes this build's version number there, registers the layer
    // prototypes, writes the shipped presets and makes the canvas. A filter
    // host other than the plug-in whose files are missing or unusable ends the
    // process with 174 here, before the window shows.
    virtual void initialiseSession();
    // Builds the main screen: top bar, tool row, Adjust column (hidden
    // beyond the right edge), style browser (hidden below the bottom edge),
    // the canvas placed between them, the news and notification controllers,
    // the pan tool current and the toolbar group disabled.
    virtual void buildMainScreen();
    // The work that waits until the window is up: the style browser and the
    // Adjust column open as the settings last left them, "lastNotifyValue" is
    // read, and in a host loadExchangeImageAtStart runs 325 ms later.
    virtual void onInitializeComplete();
    // A filter host's picture is loaded; in any host, unless a recorded
    // action is replayed, the picture is fitted into the canvas.
    virtual void loadExchangeImageAtStart();
    // The program came back from being suspended; nothing in this product.
    virtual void applicationResumed() {}
    // Whether the program asks who started it; the base never does.
    virtual bool isHostDetectionEnabled() { return false; }

    // Timer ids of the main component's deferred work.
    enum TimerId
    {
        presetTimer = 300,
        // Loads the photo host's stored settings once, after the first render.
        hostSettingsTimer = 304,
        // The style browser lists the presets again after one was saved.
        presetListTimer = 500,
        // The fit that follows a photo of the command line or a second launch.
        fitAfterCommandLineTimer = 8200,
        // Gives the canvas the keyboard focus after the main screen was built.
        focusCanvasTimer = 9000,
        // loadExchangeImageAtStart, once the window is up.
        exchangeImageTimer = 8300,
        // Renders the presets' thumbnails over the photo, when the product does.
        presetPreviewTimer = 3005,
        // Deferred commands a product may start: a random effect, the first
        // effect of the current category, and the save.
        randomEffectTimer = 301,
        firstEffectTimer = 302,
        saveTimer = 3000,
        // Places the open save-preset dialog at the top, 600 x 200, centred.
        placePresetDialogTimer = 400,
    };

    // ---- Product facts
    bool usesLayers() const override { return false; }
    virtual bool usesCategories() const { return false; }
    // Whether timer 3005 renders the presets' thumbnails over the photo.
    virtual bool refreshesPresetPreviews() const { return false; }
    virtual bool offersCrop() const { return true; }
    virtual bool offersCompareButton() const { return true; }
    virtual bool usesToolRow() const { return false; }
    // The largest number of layers above the photo layer; -1: no limit.
    virtual int getMaxLayerCount() const { return -1; }
    // Registers the product's layer prototypes; nothing in the base.
    virtual void registerLayerTypes(EffectCategories& categories) { juce::ignoreUnused(categories); }
    // Writes the product's shipped presets; nothing in the base. Only a product
    // with layers is asked; without, each effect prototype writes its own.
    virtual void installDefaultPresets(bool force) { juce::ignoreUnused(force); }
    // The settings version below which the default presets are written again at
    // start, and the one below which the temporary folder is deleted; -1: never.
    virtual int getPresetResetVersion() const { return -1; }
    virtual int getTempResetVersion() const { return -1; }
    // A stored XML property list's set (empty when the file holds none) and a text
    // file's lines (none for an XML document); nothing calls them in this product.
    virtual SxPropertySet readPropertyListFile(const juce::File& file);
    virtual juce::StringArray readTextLines(const juce::File& file);
    // How photos are taken in; the document is given these answers at the
    // start of the session. An opened photo wider or taller than the size
    // limit is scaled down to it when the product limits the size; the preview
    // is fitted into the preview box, drawn with box averaging when the product
    // wants a high-quality preview (else bilinear), and sharpened when it
    // blurs the preview.
    virtual bool limitsImageSize() const { return false; }
    virtual int getImageSizeLimit() const { return 4096; }
    // The largest photo box of the product; the opening does not consult it.
    virtual SxBounds getMaxImageRect() const { return { 0.0f, 0.0f, 3199.0f, 3199.0f }; }
    virtual SxBounds getMaxPreviewRect() const { return { 0.0f, 0.0f, 1024.0f, 1024.0f }; }
    virtual bool useHighQualityPreview() const { return false; }
    virtual bool blursPreview() const { return false; }
    // The answers above, as the document takes them.
    PhotoIntake getPhotoIntake() const;
    // Product choices for the menus.
    virtual bool showsProjectMenuItems() { return false; }
    virtual bool showsNewProjectMenuItem() { return false; }

    juce::String getProductName() override { return "GenericApp"; }
    // The maker's name; this product keeps the base's.
    virtual juce::String getCompanyName() { return "Voskari"; }
    // The short name that names the resource pack; by default the product name.
    virtual juce::String getAppShortName() { return getProductName(); }
    // The product's bundle identifier, which the news and notification
    // filters compare their tokens with.
    virtual juce::String getBundleIdentifier() { return "com.voskari.GenericApp"; }
    // The online parts' settings for this product; valid from initialiseSession on.
    OnlineConfig getOnlineConfig();
    // Opens a link in the user's browser through the program's one opener
    // (UrlOpener); anything but a web address is refused. The news and the
    // notifications open their links here too.
    void openURL(juce::String url) override;
    // The info wizard as a modal panel on this component; onClosed runs once
    // it has closed.
    void showInfoWizard(std::vector<juce::Image> pages, const juce::String& key, const juce::String& link,
                        juce::Point<float> pageSize, std::function<void()> onClosed) override;
    // The ending of the product's project files, without the dot.
    virtual juce::String getProjectExtension() { return "vxk"; }
    // The running application's name, else the product's.
    juce::String getApplicationName() override;

    // The host that started the program (a HostKind); standalone until host
    // detection says otherwise.
    int getHostKind() const { return hostKind; }
    // platform::isHost on the host kind: 1 any host, 0 standalone.
    bool isHost(int n) const override { return platform::isHost(hostKind, n); }

    // ---- The screen's state
    // The services of the screen (the null ones unless replaced before
    // buildMainScreen).
    void setServices(std::unique_ptr<MainScreenServices> newServices);
    MainScreen* getScreen() const { return screen.get(); }
    EffectCategories& getEffectCategories() { return effects; }
    bool isShowingOriginal() const { return showingOriginal; }
    SxToolItem* getCurrentTool() const { return currentTool; }
    CropFlow* getCropFlow() const { return cropFlow.get(); }
    ColumnSlide* getColumnSlide() const { return columnSlide.get(); }
    OneShotTimers& getTimers() { return timers; }
    // The news controller and the notifications, made by buildMainScreen.
    SxNewsController* getNewsController() const { return newsController.get(); }
    SxAdvertisementClass* getAdvertisement() const { return advertisement.get(); }

    // ---- Main screen operations
    virtual void enableToolbar();
    virtual void disableToolbar();
    // A panel that takes over the canvas (a layer's, through LayerApplication):
    // the toolbar group and the thumbnails stay off, the zoom commands on,
    // until endToolMode.
    virtual void beginToolMode(juce::Component* owner);
    virtual void endToolMode();
    void updateTooltipWindow() override;
    virtual void removeTooltipWindow();
    void closePopup() override { removeTooltipWindow(); }
    // Hands the image to the canvas.
    virtual void showImage(SxImageRgbaBytes* image);
    // After a photo was loaded: the toolbar group on, the focus here, the
    // style browser enabled.
    virtual void refreshAfterLoad();
    // The current tool: one at a time; null clears it. A selected layer may
    // refuse the change.
    void currentObjectChanged(SxToolItem* tool) override;
    // A layer's tool, as the document passes it on.
    void currentObjectChanged(LayerTool* tool) override;
    SxToolItem* getPanTool() override;
    juce::Array<SxToolItem*> getOwnTools() override;
    // Whether the tool is one of this component's own or of the selected layer's.
    bool isLiveTool(SxToolItem* tool);
    // What the canvas tools made for the layers ask of this component.
    ToolHost& getToolHost() { return toolAnswers; }
    // Shows the news button when there are items, with the unviewed count as its badge.
    void newsCountChanged(int total, int unviewed) override;

    // ---- Effects
    // What a newly loaded photo gets above its photo layer when the product
    // uses layers: the first effect of the current category, selected, then
    // a render.
    virtual void newDocument();
    // Makes effect `index` of the current category the new selected layer.
    Layer* selectEffect(int index, bool notify) override;
    // Shows the layer's Adjust pages and tools (null: an empty column).
    virtual void showLayerPanels(Layer* layer);
    // The style browser's category choices; the current index changes nothing.
    void categoryChosen(int index, int effectIndex, bool notify) override;
    void categoryChosenByName(const juce::String& name, int effectIndex, bool notify) override;
    // Loads the preset file 100 ms later (timer 300) behind the busy box;
    // without layers a file below 5000 KB loads at once.
    void presetChosen(const juce::File& file) override;
    // The style browser's reports: each stops the thumbnail renderer and has
    // timer 3005 start it again later.
    void presetsChanged() override;
    void previewsChanged() override;
    void appChosen(int effectIndex) override;
    // The one selected layer (without layers: the effect above the photo)
    // takes random settings and renders again; one undo step, whatever the
    // selection.
    void randomizeEffect() override;
    juce::Array<juce::Image> getCategoryImages() override;
    juce::StringArray getCategoryNames() override;
    std::vector<Layer*> getCurrentCategoryEffects() override;

    // ---- Thumbnails rendered over the photo
    // Stops and deletes the thumbnail renderer, if any; its pictures still
    // on their way are dropped.
    void stopPresetPreviewThread();
    // Stops the renderer and starts a new one over the current preview.
    void stopPresetPreviews();
    RenderPresetImagePreviewsThread* getPresetPreviewThread() const { return presetPreviewThread.get(); }

    // ---- What the buttons and commands do; those of other parts of the
    // program do nothing until their parts fill them in.
    // The open dialog's road: asks for a photo, starting in the folder of the
    // last one opened, and opens it; a cancel with the image location kept
    // empties "ImagePath".
    void getPhoto() override;
    // The standalone save: the full-size render, then the save dialog; the
    // chosen file is written with the photo's resolution and properties. A
    // cancel writes nothing. Refused while a render runs or without a photo.
    void saveImage() override;
    // Step the layer stack back and forth through the editing history.
    void undo() override;
    void redo() override;
    // A random effect of the current category on top of the stack (none past the maximum of
    // rows), then every layer takes random settings; one undo step.
    void applyRandomEffect() override;
    // A uniformly drawn index below the number of effects of the current category.
    int pickRandomEffectIndex() const;
    void randomizeCurrentEffect() override;
    bool offersProductTips() override { return false; }
    void showProductTips() override {}
    // Opens the product information page; nothing in the base.
    void showProductInfo() override {}
    // The maker's products page.
    void showProductsPage() override;
    void showNews(juce::Component& newsButton) override;
    bool showColumn() override;
    bool hideColumn() override;
    // Slides the open preferences panel up out of sight and, 300 ms later,
    // ends its modal state and deletes it. Refused (false) without a panel or
    // while it moves.
    bool closePreferences() override;
    bool hasImageOnCanvas() override { return getPreviewImage() != nullptr; }
    // Compare: the untouched preview while shown, else the stack's render.
    void showOriginal(bool show) override;
    void quitWithoutApplying() override;
    // Asks for a name and saves the stack as an effect preset; only with a photo.
    void showSavePresetDialog() override;
    // Asks for a name and saves the whole stack (effect preset) or the selected
    // layers (layer preset) into the effect-preset folder; only with a photo.
    void askForPresetName(bool layerPreset);
    // Hands Ctrl+A to the current tool as if typed on the canvas: only with an
    // image shown, a selected canvas tool, no render running and no modal
    // component.
    virtual void selectAll();
    // The canvas's zoom steps, fit (not animated) and actual size.
    virtual void zoomIn();
    virtual void zoomOut();
    virtual void fitInWindow();
    virtual void showActualSize();
    // As the Tab key: shows both panels when both are hidden, else hides them.
    virtual void toggleHiddenPanels();
    virtual void openProject() {}
    virtual void saveProject() {}
    virtual void newProject() {}

    // ---- Dispatch, layout and keys
    // The crop's button, apply button and box, then the button names
    // (ButtonDispatch).
    void controlChanged(juce::Component* sender) override;
    void buttonClicked(juce::Button* button) override;
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    // Focus passes over what the kit hides by transparency (the column's arrows among them).
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    bool keyStateChanged(bool isKeyDown) override;

    // ---- Opening
    // Opens a photo, replacing the current work, once the file was read: then
    // "ImagePath" and the window title follow it, and a photo of the command
    // line or a second launch is fitted again 1500 ms later. An unreadable file
    // changes nothing and an alert names it. During a render or a job the
    // photo waits for its end.
    virtual void openImage(const juce::File& file, bool fromCommandLine);
    // A list of files the application object was handed; this product opens
    // none of them (a second launch's photo comes through openImage).
    virtual void openFiles(const juce::StringArray& files) { juce::ignoreUnused(files); }
    // Standalone: true. In a host: shows "Quit or Apply?" and returns false.
    // Either way the window is quitting from now on: open pop-overs stay as they
    // are instead of being dismissed into a window that is being taken down.
    bool confirmQuitWhileHosted() override;
    bool isQuitting() override { return quitting; }
    // The session with the host that started the program; null standalone.
    HostedSession* getHostedSession() { return hostedSession.get(); }
    // Opens a project file; this product has none.
    virtual void openProjectFile(const juce::File& file) { juce::ignoreUnused(file); }
    // Asks the running application to quit as the system does: in a host the
    // quit alert decides.
    virtual void requestQuit();
    // What the host is given back: `source` (the host's picture) drawn over
    // `image` through `mask` (255 keeps the picture), then image's alpha
    // multiplied by the picture's. Only in a host; standalone nothing changes.
    void composeForHost(SxImageRgbaBytes& image, const SxImageRgbaBytes& source, const SxImageAlphaByte& mask) override;

    // The settings, open from initialiseSession on; null before.
    AppSettings* getAppSettings() { return settings.get(); }
    // The version the settings held before this start (0 on a first start).
    int getLastVersionNumber() const { return lastVersionNumber; }
    // "lastNotifyValue" as the start read it (0 before, and by default).
    int getLastNotifyValue() const { return lastNotifyValue; }

    juce::Component* getMainComponent() override { return this; }
    SxControlChangedCallback* getControlCallback() override { return this; }
    // Valid from initialiseSession on.
    juce::PropertiesFile& getSettings() override { return settings->file(); }
    juce::File getSettingsFile() override { return settings->getFile(); }
    bool saveSettings() override { return settings->saveIfNeeded(); }
    // The save button of the Photos host ("Apply to Photo") in place of the
    // top bar's; the program then counts as started by Photos.
    void updateSaveButtonForHost();
    // The file in which the Photos host keeps an edit's settings; empty (none)
    // unless set.
    void setHostSettingsFile(const juce::String& path) { hostSettingsFile = path; }
    // HostedSession::Owner: the stack's settings as a "VER2" file at
    // hostSettingsFile; nothing while that is empty.
    void writeHostSettings() override;
    const juce::String& getHostSettingsFile() const { return hostSettingsFile; }
    // The recent colours, loaded once at start-up.
    ColorHistoryAddon* getColorHistory() override { return &colorHistory; }
    bool getUseImageLocation() override { return useImageLocation; }
    void setUseImageLocation(bool use) override { useImageLocation = use; }

    // Drops: see PhotoDrops; only the first file of a drop is opened.
    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    // ---- Rendering
    // The stack asks for a render: a preview render on the render thread,
    // dropped while a render or a job runs.
    void layerStackChanged(bool showBusy, const SxBounds* region) override;
    // The photo layer's longer side / 1024; 1 without a photo.
    float getRenderScale() override;
    void renderPreviewAsync() { layerStackChanged(true, nullptr); }
    // Renders a region (null: all) at once; false, with nothing drawn, while a render or a job runs.
    bool renderPreviewRegion(const SxBounds* region, bool interactive);
    void renderPreviewRegion(juce::Rectangle<int> imageArea) override;
    // True from the start of a preview render or a full-size job until its end.
    bool isRenderInProgress() const;
    // The next preview render shows no busy box (input is still blocked).
    void skipBusyOnce() { renderer.skipBusyOnce(); }
    // Whether the render that follows an undo or redo of one layer's settings shows the busy box.
    virtual bool showsBusyWhileRendering() const { return true; }
    // Whether the preview is rendered again after a full-size render (with
    // layers it always is).
    virtual bool keepsPreviewAfterFullSizeRender() { return true; }
    // Renders the stack at the photo's full size behind the "Saving..." busy
    // box and returns at once; `onRendered` gets the picture (null when
    // nothing rendered) once the job has ended and the preview is back. The
    // job starts as a document change (see changeDocument): asked during a
    // preview render, it starts when that render has ended; asked during a
    // job, nothing is rendered. No preview renders while the job runs.
    void renderHiRes(std::function<void(SxRef<SxImageRgbaBytes>)> onRendered) override;
    // Runs `change` on the document once no preview render or full-size job
    // uses it: at once when none runs, else when it has ended, in the order
    // asked. Preview renders are held back while it runs, so no render ever
    // reads a stack that is half rebuilt; the layers it leaves marked are
    // rendered afterwards, unless it started a full-size job. A change asked
    // within a change is part of it and runs at once.
    void changeDocument(std::function<void()> change) override;

    PhotoDocument& getDocument() { return document; }
    // The canvas, made by initialiseSession.
    GenericAppDocument& getCanvas() { return *canvas; }
    // Gives the canvas the keyboard focus, which lands on this component.
    void focusCanvas();
    // The preview render's busy box while it exists; null otherwise.
    SxActivityContainer* getBusyOverlay() const { return busyOverlay.get(); }
    // The running full-size job; null otherwise.
    RenderHiResActivityThread* getFullSizeJob() const { return fullSizeJob.get(); }

    // The kit's canvas questions, answered by the canvas.
    SxImageRgbaBytes* getPreviewImage() override { return document.getPreviewImage(); }
    float getZoom() override { return canvas->getZoom(); }
    float getDetailScale() override { return canvas->getDetailScale(); }
    juce::Rectangle<float> imageToView(juce::Rectangle<float> imageArea) override;

    // ---- PhotoDocumentOwner
    void refreshCanvas() override { canvas->repaint(); }
    // The photo layer is in place: the canvas shows the new preview fitted,
    // the style browser forgets its thumbnails, after the run's first photo
    // the toolbar group turns on, a new editing history starts, and after more
    // than five saves ("currentSaveCount_v2") the notifications are checked.
    void photoLoaded() override;
    void effectSelected(Layer& layer) override;
    // The layers panel shows the stack's layers anew, and the Adjust column the
    // selected layer's pages unless that is the photo.
    void stackRestored() override;

    // ---- Commands and menus
    // The manager whose key mappings the main window listens to.
    juce::ApplicationCommandManager& getCommandManager() { return commands.getManager(); }
    // The command target: this component's commands and the application's.
    juce::ApplicationCommandTarget& getCommandTarget() { return commands; }
    // "File", "Edit", "Window", "Help", made of the commands (AppMenus).
    juce::StringArray getMenuBarNames() override { return AppMenus::names(); }
    juce::PopupMenu getMenuForIndex(int index, const juce::String& name) override;
    // Menu items are commands: the command manager performs them.
    void menuItemSelected(int, int) override {}

    // What the commands' enabled flags follow.
    bool isToolbarEnabled() const { return toolbarEnabled; }
    bool isInToolMode() const { return inToolMode; }

    // ---- Undo
    // Adds a snapshot of the layer stack to the history after a change.
    void saveUndoState() override;
    // Each photo (opened, cropped or handed over) starts a new history whose
    // first snapshot follows its first render.
    UndoController& getUndoController() { return undoController; }
    // The layer stack and the callback its layers report to: the open document's.
    LayerManager* getLayerStack() override { return &document.getLayers(); }
    virtual LayerCallback* getLayerCallback() { return &document; }
    // The layers panel lays out its rows again and shows the selected row.
    virtual void updateLayersPanel();
    // What the layers panel asks of this component.
    LayerControllerDelegate& getLayersDelegate() { return layersDelegate; }

    // ---- Preferences, about box, product folder
    // Slides the preferences panel in from the top, modal; nothing while one
    // is open.
    void showPreferences() override;
    // The open preferences panel; null when none is open.
    juce::Component* getPreferencesPanel() const { return preferencesPanel.get(); }
    // Shows the about box over the canvas; it closes itself.
    void showAboutBox();
    // Empties the product's folder under the application data, keeping hidden entries.
    virtual void deleteTempFolder();
    // Writes the shipped presets again (with layers the product's, without
    // them every effect prototype's) and rebuilds the style browser.
    void refreshPresets() override;

    // The main component's animator: panels that slide in and out.
    EaseComponentAnimator animator;

protected:
    // Works for the host of that kind from now on, through the exchange files at paths.
    void startHostSession(int kind, const ExchangePaths& paths);

    // Turns the top-bar group on or off and tells the menus.
    void setToolbarEnabled(bool enabled) override;

    int hostKind = HostKind::standalone;

private:
    // PresetPreviewTarget
    int getPresetPreviewRun() const override { return presetPreviewRun; }
    void presetPreviewRendered(const juce::String& path, const SxImageRgbaBytes& picture) override;
    // Timer 3005.
    void refreshPresetPreviews();
    // The photo, a preset save's start and its end, as the thumbnail renderer sees them.
    void presetPhotoLoaded();
    void presetSaveStarting();
    void presetSaved(const juce::File& preset);
    // The folder new effect presets are saved into: the style browser's.
    juce::File getPresetFolder();

    // PreviewRenderer::Display
    void previewRenderStarted(bool showBusy) override;
    void previewRenderFinished(SxImageRgbaBytes* rendered, const juce::Image& renderedCopy) override;
    void previewRegionRendered(SxImageRgbaBytes* rendered, const SxBounds* region) override;
    // PhotoOpener::Window
    bool isBusy() const override { return isRenderInProgress(); }
    void photoOpened(const juce::File& file, bool fromCommandLine) override;
    void photoUnreadable(const juce::File& file, ImageFileStatus status) override;
    void photoDamaged(const juce::File& file) override;

    void showBusyOverlay(const juce::String& text, bool show);
    // For the Photos host, once per run after the first finished render:
    // timer 304 loads hostSettingsFile as a preset, when there is such a file.
    void schedulePreviewRender();
    void removeBusyOverlay();
    // The modal busy box goes: input reaches the window again.
    void endBusyOverlay();
    void startFullSizeJob(std::function<void(SxRef<SxImageRgbaBytes>)> onRendered);
    void fullSizeJobEnded(const std::function<void(SxRef<SxImageRgbaBytes>)>& onRendered);
    // A render or job has ended: the changes that waited run, then a waiting photo opens.
    void documentFreed();
    // A new photo starts a new history; its first snapshot is taken once the
    // load has returned and no render uses the document.
    void startHistory();
    // The undo and redo buttons and commands: enabled with the toolbar group,
    // and only while the history can step that way. Tells the menus.
    void updateHistoryControls();
    void writeSavedPicture(const SxImageRgbaBytes& picture, const juce::File& chosen);
    // Says that a full-size render has not got the memory it needs, with the
    // figures when they are known.
    void showOutOfMemoryAlert(const juce::String& figures);
    // HostedSession::Owner
    PhotoDocument& getPhotoDocument() override { return document; }
    // Outside the host's selection the preview keeps the host's picture.
    void hostPhotoReady() override;
    void quitWith(int exitCode) override;
    // A host kind other than the plug-in's, for which the exchange files must be there.
    void checkFilterHostFiles(const ExchangePaths& paths) const;
    void loadPendingPreset();
    // Without layers: the effect above the photo takes the preset's settings,
    // or the lines of a preset kept as text.
    void loadEffectPreset(const juce::File& file);
    // Says that the chosen preset could not be read, once the busy box has gone.
    void presetUnreadable(const juce::File& file);
    void afterCrop();
    // The layer the keys and the tool changes go to: the selected layer, or
    // without layers the effect above the photo; null when there is none.
    Layer* getCurrentLayer();

    // AppCommandCenter::Owner
    AppCommandState getCommandState() override;
    void runCommand(juce::CommandID id, bool fromKeyPress) override;

    // Answers the imaging code's product questions from this component.
    class ProductAnswers : public ProductInfo
    {
    public:
        explicit ProductAnswers(GenericAppComponent& owner) : owner(owner) {}
        juce::String getProductName() const override { return owner.getProductName(); }
        juce::String getAppShortName() const override { return owner.getAppShortName(); }

    private:
        GenericAppComponent& owner;
    };

    // The canvas tools' questions, answered from this component.
    class ToolAnswers : public ToolHost
    {
    public:
        explicit ToolAnswers(GenericAppComponent& owner) : owner(owner) {}
        void currentObjectChanged(SxToolItem* tool) override
        {
            static_cast<SxAppHost&>(owner).currentObjectChanged(tool);
        }
        bool isHost(int kind) const override { return owner.isHost(kind); }
        void renderPreviewRegion(const SxBounds& region, bool interactive) override
        {
            owner.renderPreviewRegion(&region, interactive);
        }
        bool isRenderInProgress() const override { return owner.isRenderInProgress(); }
        void saveUndoState() override { owner.saveUndoState(); }

    private:
        GenericAppComponent& owner;
    };

    // The layers' questions, answered from this component.
    class LayerAnswers : public LayerApplication
    {
    public:
        explicit LayerAnswers(GenericAppComponent& owner) : owner(owner) {}
        int getMaxLayerCount() const override { return owner.getMaxLayerCount(); }
        bool usesToolRow() const override { return owner.usesToolRow(); }
        bool showsBusyWhileRendering() const override { return owner.showsBusyWhileRendering(); }
        LayerTool* getCurrentTool() override { return dynamic_cast<LayerTool*>(owner.currentTool); }
        void clearCurrentTool() override
        {
            owner.currentTool = nullptr;
            owner.canvas->setCurrentTool(nullptr);
        }
        LayerCallback* getLayerCallback() override { return owner.getLayerCallback(); }
        std::unique_ptr<LayerPanel> createTabPage(bool showsScrollBar) override;
        void beginToolMode(LayerPanel& panel) override { owner.beginToolMode(dynamic_cast<juce::Component*>(&panel)); }
        void endToolMode() override { owner.endToolMode(); }
        void renderPreviewRegion(const SxBounds& region, bool interactive) override
        {
            owner.renderPreviewRegion(&region, interactive);
        }
        std::unique_ptr<LayerControls> createLayerControls(Layer& layer) override;
        std::unique_ptr<LayerItemView> createLayerItem(Layer& layer) override;
        std::unique_ptr<LayerTool> createPlacementTool(const char* name, SxPlacementToolCallback& owner) override;
        std::unique_ptr<LayerTool> createLightTool(SxLightToolCallback& owner, SxShading& shading) override;

    private:
        GenericAppComponent& owner;
    };

    // A panel that takes over the canvas, answered from this component.
    class ToolModeAnswers : public ToolModeHost
    {
    public:
        explicit ToolModeAnswers(GenericAppComponent& owner) : owner(owner) {}
        void beginToolMode(juce::Component& panel) override { owner.beginToolMode(&panel); }
        void endToolMode() override { owner.endToolMode(); }

    private:
        GenericAppComponent& owner;
    };

    // Answers the info wizard's questions from this component: a drop is
    // opened as a photo.
    class WizardAnswers : public SxInfoWizardCallback
    {
    public:
        explicit WizardAnswers(GenericAppComponent& owner) : owner(owner) {}
        void showProductInfo() override { owner.showProductInfo(); }
        void openURL(juce::String url) override { owner.openURL(url); }
        bool isInterestedInFileDrag(const juce::StringArray& files) override { return !files.isEmpty(); }
        void filesDropped(const juce::StringArray& files, int, int) override
        {
            owner.openImage(juce::File(files[0]), true);
        }

    private:
        GenericAppComponent& owner;
    };

    // Answers the undo controller from this component.
    class UndoAnswers : public UndoController::Owner
    {
    public:
        explicit UndoAnswers(GenericAppComponent& owner) : owner(owner) {}
        SxImageRgbaBytes* getPreviewImage() override { return owner.getPreviewImage(); }
        LayerManager* getLayerStack() override { return owner.getLayerStack(); }
        bool isRenderInProgress() override { return owner.isRenderInProgress(); }
        AppSettings& getUndoSettings() override { return *owner.settings; }
        LayerCallback* getLayerCallback() override { return owner.getLayerCallback(); }
        void clearCurrentTool() override { static_cast<SxAppHost&>(owner).currentObjectChanged(nullptr); }
        void updateLayersPanel() override { owner.updateLayersPanel(); }
        void showLayerPanels(Layer* layer) override { owner.showLayerPanels(layer); }
        bool usesLayers() override { return owner.usesLayers(); }
        std::vector<Layer*> getCurrentCategoryEffects() override { return owner.getCurrentCategoryEffects(); }
        void selectEffect(int index) override { owner.selectEffect(index, false); }
        void historyChanged() override { owner.updateHistoryControls(); }

    private:
        GenericAppComponent& owner;
    };

    // The keys' questions, answered from this component.
    class KeyAnswers : public ScreenKeys::Target
    {
    public:
        explicit KeyAnswers(GenericAppComponent& owner) : owner(owner) {}
        bool hasImageOnCanvas() override { return owner.hasImageOnCanvas(); }
        bool isToolbarEnabled() override { return owner.toolbarEnabled; }
        bool isInToolMode() override { return owner.inToolMode; }
        bool isRenderInProgress() override { return owner.isRenderInProgress(); }
        bool isStyleBrowserHidden() override;
        bool isColumnHidden() override;
        void showStyleBrowser() override;
        void hideStyleBrowser() override;
        void showColumn() override { owner.showColumn(); }
        void hideColumn() override { owner.hideColumn(); }
        bool layerKeyPressed(const juce::KeyPress& key) override;
        bool layerKeyStateChanged(bool isKeyDown) override;
        bool toolKeyPressed(const juce::KeyPress& key) override;
        bool toolModeOwnerKeyPressed(const juce::KeyPress& key) override;
        bool toolKeyStateChanged(bool isKeyDown) override;
        bool beginSpacePan() override;
        bool endSpacePan() override;

    private:
        GenericAppComponent& owner;
        SxToolItem* toolBeforeSpacePan = nullptr;
    };

    ProductAnswers productAnswers { *this };
    LayerAnswers layerAnswers { *this };
    ToolModeAnswers toolModeAnswers { *this };
    WizardAnswers wizardAnswers { *this };
    UndoAnswers undoAnswers { *this };
    UndoController undoController { undoAnswers };
    std::unique_ptr<juce::Component> preferencesPanel;
    std::unique_ptr<AppSettings> settings;
    ColorHistoryAddon colorHistory { 27 };
    juce::String hostSettingsFile;
    bool hostSettingsScheduled = false;
    // The layer prototypes this component registered live until its document has gone.
    struct RegisteredLayerTypes
    {
        ~RegisteredLayerTypes();
        bool registered = false;
    } registeredLayerTypes;
    EffectCategories effects;
    PhotoDocument document { effects };
    bool toolbarEnabled = false;
    bool inToolMode = false;
    // Registering the commands reads the state above (getCommandState).
    AppCommandCenter commands { *this };
    std::unique_ptr<GenericAppDocument> canvas;
    std::unique_ptr<SxActivityContainer> busyOverlay;
    // The canvas shows this copy while a full-size job changes the layers'
    // pictures and, when the job renders no preview, until the next preview render.
    SxRef<SxImageRgbaBytes> displayCopy;
    PhotoOpener opener { document, *this };
    // The render thread, the job and the host session go first: they use everything above.
    PreviewRenderer renderer { document, *this };
    std::unique_ptr<RenderHiResActivityThread> fullSizeJob;
    std::unique_ptr<RenderPresetImagePreviewsThread> presetPreviewThread;
    // Counts the renderers stopped, so that their pictures still on the way are dropped.
    int presetPreviewRun = 0;
    // Document changes asked while a render or job ran, oldest first.
    std::vector<std::function<void()>> waitingChanges;
    bool changingDocument = false;
    bool quitting = false;
    std::unique_ptr<HostedSession> hostedSession;
    bool useImageLocation = true;
    int lastVersionNumber = 0;
    int lastNotifyValue = 0;

    std::unique_ptr<MainScreenServices> services;
    std::unique_ptr<LayerToolRow> toolRow;
    std::unique_ptr<MainScreen> screen;
    std::unique_ptr<ColumnSlide> columnSlide;
    std::unique_ptr<AdjustColumn> adjustColumn;
    std::unique_ptr<CropFlow> cropFlow;
    std::unique_ptr<PresetSaveFlow> presetSaving;
    std::unique_ptr<SxAdvertisementClass> advertisement;
    std::unique_ptr<SxNewsController> newsController;
    std::unique_ptr<SxTooltipWindow> tooltipWindow;
    // Made only when a test asks for it.
    std::unique_ptr<TestStateReport> testReport;
    KeyAnswers keyAnswers { *this };
    ToolAnswers toolAnswers { *this };
    MainComponentLayers layersDelegate { *this };
    ScreenKeys keys { keyAnswers };
    OneShotTimers timers;

    juce::Component* toolModeOwner = nullptr;
    bool showingOriginal = false;
    bool afterLoadRefreshed = false;
    SxToolItem* currentTool = nullptr;
    juce::File pendingPresetPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericAppComponent)
};
