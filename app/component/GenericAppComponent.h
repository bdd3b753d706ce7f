#pragma once

#include "AppCommandCenter.h"
#include "AppMenus.h"
#include "AppSettings.h"
#include "EaseComponentAnimator.h"
#include "EffectCategories.h"
#include "GenericAppDocument.h"
#include "HostDetection.h"
#include "LayerManagerCallback.h"
#include "PhotoDocument.h"
#include "PhotoOpener.h"
#include "PreviewRenderer.h"
#include "ProductInfo.h"
#include "SxAppHost.h"
#include "SxInfoWizardController.h"
#include "UndoController.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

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
// It holds the open photo's document and the canvas that shows it: photos
// arrive by the open dialog, a drop, the command line or a second launch; the
// preview renders on a render thread behind a busy box; a save renders the
// full-size picture as a busy-box job and writes it where the user chooses.
// While a render or a job runs, input is blocked, render requests are dropped
// (the end of the render makes up for them) and arriving photos wait for it.
// Message thread only.
class GenericAppComponent : public juce::Component,
                            public juce::MenuBarModel,
                            public SxAppHost,
                            public SxControlChangedCallback,
                            public juce::FileDragAndDropTarget,
                            public LayerManagerCallback,
                            public PhotoDocumentOwner,
                            private AppCommandCenter::Owner,
                            private PreviewRenderer::Display,
                            private PhotoOpener::Window,
                            private juce::MultiTimer
{
public:
    GenericAppComponent();
    ~GenericAppComponent() override;

    // The living main component; null when there is none.
    static GenericAppComponent* getInstance();

    // Opens the settings file, keeps "useImageLocation", reads
    // "lastVersionNumber" and writes this build's version number there;
    // registers the layer prototypes and makes the canvas.
    virtual void initialiseSession();
    // Builds the main screen.
    virtual void buildMainScreen() {}
    // The work that waits until the window is up.
    virtual void onInitializeComplete() {}

    juce::String getProductName() override { return "GenericApp"; }
    // The short name that names the resource pack; by default the product name.
    virtual juce::String getAppShortName() { return getProductName(); }
    // The product's bundle identifier, which the news and notification
    // filters compare their tokens with.
    virtual juce::String getBundleIdentifier() { return "com.voskari.GenericApp"; }
    // The online parts' settings for this product; valid from initialiseSession on.
    OnlineConfig getOnlineConfig();
    // Opens a link in the user's browser through the program's one opener
    // (UrlOpener); anything but a web address is refused.
    virtual void openURL(const juce::String& url);
    // Opens the product information page.
    virtual void showProductInfo() {}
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
    bool isHost(int n) const { return platform::isHost(hostKind, n); }

    // The open dialog's road: asks for a photo and opens it; a cancel with the
    // image location kept empties "ImagePath".
    virtual void getPhoto();
    // Opens a photo, replacing the current work, once the file was read: then
    // "ImagePath" and the window title follow it, and a photo of the command
    // line or a second launch is fitted again 1500 ms later. An unreadable file
    // changes nothing and an alert names it. During a render or a job the
    // photo waits for its end.
    virtual void openImage(const juce::File& file, bool fromCommandLine);
    // Opens a project file; this product has none.
    virtual void openProjectFile(const juce::File& file) { juce::ignoreUnused(file); }

    // The settings, open from initialiseSession on; null before.
    AppSettings* getAppSettings() { return settings.get(); }
    // The version the settings held before this start (0 on a first start).
    int getLastVersionNumber() const { return lastVersionNumber; }

    juce::Component* getMainComponent() override { return this; }
    SxControlChangedCallback* getControlCallback() override { return this; }
    // Valid from initialiseSession on.
    juce::PropertiesFile& getSettings() override { return settings->file(); }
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
    // Whether the preview is rendered again after a full-size render.
    virtual bool keepsPreviewAfterFullSizeRender() { return true; }
    // Renders the stack at the photo's full size behind the "Saving..." busy
    // box and returns at once; `onRendered` gets the picture (null when
    // nothing rendered) once the job has ended and the preview is back.
    void renderHiRes(std::function<void(SxRef<SxImageRgbaBytes>)> onRendered);
    // The standalone save: the full-size render, then the save dialog; the
    // chosen file is written with the photo's resolution and properties. A
    // cancel writes nothing. Refused while a render runs or without a photo.
    virtual void saveImage();

    PhotoDocument& getDocument() { return document; }
    // The canvas, made by initialiseSession.
    GenericAppDocument& getCanvas() { return *canvas; }
    // The preview render's busy box while it exists; null otherwise.
    SxActivityContainer* getBusyOverlay() const { return busyOverlay.get(); }
    // The running full-size job; null otherwise.
    RenderHiResActivityThread* getFullSizeJob() const { return fullSizeJob.get(); }

    // The kit's canvas questions, answered by the canvas.
    SxImageRgbaBytes* getPreviewImage() override { return document.getPreviewImage(); }
    float getZoom() override { return canvas->getZoom(); }
    float getDetailScale() override { return canvas->getDetailScale(); }
    juce::Rectangle<float> imageToView(juce::Rectangle<float> imageArea) override;

    // PhotoDocumentOwner
    void refreshCanvas() override { canvas->repaint(); }
    void photoLoaded() override;

    void resized() override;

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

    // Product choices for the menus.
    virtual bool showsProjectMenuItems() { return false; }
    virtual bool showsNewProjectMenuItem() { return false; }
    virtual bool usesLayers() { return true; }
    virtual bool offersProductTips() { return false; }

    // What the commands' enabled flags follow.
    bool isToolbarEnabled() const { return toolbarEnabled; }
    virtual bool isInToolMode() { return false; }
    virtual bool hasImageOnCanvas() { return getPreviewImage() != nullptr; }

    // The commands' actions; those of other parts of the program do nothing
    // until their parts fill them in.
    virtual void showSavePresetDialog() {}
    // Step the layer stack back and forth through the editing history.
    virtual void undo();
    virtual void redo();
    virtual void selectAll() {}
    virtual void zoomIn() {}
    virtual void zoomOut() {}
    virtual void fitInWindow() {}
    virtual void showActualSize() {}
    virtual void toggleHiddenPanels() {}
    virtual void showProductsPage() {}
    virtual void showProductTips() {}
    virtual void openProject() {}
    virtual void saveProject() {}
    virtual void newProject() {}

    // ---- Undo
    // Adds a snapshot of the layer stack to the history after a change.
    void saveUndoState();
    // A new photo starts a new history with saveUndoState.
    UndoController& getUndoController() { return undoController; }
    // The layer stack and the callback its layers report to: the open document's.
    virtual LayerManager* getLayerStack() { return &document.getLayers(); }
    virtual LayerCallback* getLayerCallback() { return &document; }
    // The layers panel lays out its rows again; nothing here.
    virtual void updateLayersPanel() {}
    // Shows a layer's Adjust panels and tools; nothing here.
    virtual void showLayerPanels(Layer* layer) { juce::ignoreUnused(layer); }

    // ---- Preferences, about box, product folder
    // Slides the preferences panel in from the top, modal; nothing while one
    // is open.
    void showPreferences() override;
    // Slides the open panel up out of sight and, 300 ms later, ends its modal
    // state and deletes it. Refused (false) without a panel or while it moves.
    bool closePreferences();
    // The preferences panel's "cancelPreferenceButton" and
    // "savePreferenceDoneButton" close it.
    void controlChanged(juce::Component* sender) override;
    // The open preferences panel; null when none is open.
    juce::Component* getPreferencesPanel() const { return preferencesPanel.get(); }
    // Shows the about box over the canvas; it closes itself.
    void showAboutBox();
    // Empties the product's folder under the application data, keeping hidden entries.
    virtual void deleteTempFolder();

    // The main component's animator: panels that slide in and out.
    EaseComponentAnimator animator;

protected:
    int hostKind = HostKind::standalone;

    // Turns the top-bar group on or off and tells the menus.
    void setToolbarEnabled(bool enabled) override;

private:
    // The fit that follows a photo of the command line or a second launch.
    static constexpr int fitAfterCommandLineTimer = 8200;

    // PreviewRenderer::Display
    void previewRenderStarted(bool showBusy) override;
    void previewRenderFinished(SxImageRgbaBytes* rendered, const juce::Image& renderedCopy) override;
    void previewRegionRendered(SxImageRgbaBytes* rendered, const SxBounds* region) override;
    // PhotoOpener::Window
    bool isBusy() const override { return isRenderInProgress(); }
    void photoOpened(const juce::File& file, bool fromCommandLine) override;
    void photoUnreadable(const juce::File& file) override;

    void timerCallback(int timerId) override;
    void showBusyOverlay(const juce::String& text, bool show);
    void removeBusyOverlay();
    void fullSizeJobEnded(const std::function<void(SxRef<SxImageRgbaBytes>)>& onRendered);
    void writeSavedPicture(const SxImageRgbaBytes& picture, const juce::File& chosen);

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

    // AppCommandCenter::Owner
    AppCommandState getCommandState() override;
    void runCommand(juce::CommandID id, bool fromKeyPress) override;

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

    private:
        GenericAppComponent& owner;
    };

    ProductAnswers productAnswers { *this };
    WizardAnswers wizardAnswers { *this };
    UndoAnswers undoAnswers { *this };
    UndoController undoController { undoAnswers };
    AppCommandCenter commands { *this };
    std::unique_ptr<juce::Component> preferencesPanel;
    bool toolbarEnabled = false;
    std::unique_ptr<AppSettings> settings;
    // The layer prototypes this component registered live until its document has gone.
    struct RegisteredLayerTypes
    {
        ~RegisteredLayerTypes();
        bool registered = false;
    } registeredLayerTypes;
    EffectCategories effects;
    PhotoDocument document { effects };
    std::unique_ptr<GenericAppDocument> canvas;
    std::unique_ptr<SxActivityContainer> busyOverlay;
    // The canvas shows this copy while a full-size job changes the layers' pictures.
    SxRef<SxImageRgbaBytes> displayCopy;
    PhotoOpener opener { document, *this };
    // The render thread and the job go first: they use everything above.
    PreviewRenderer renderer { document, *this };
    std::unique_ptr<RenderHiResActivityThread> fullSizeJob;
    bool useImageLocation = true;
    int lastVersionNumber = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericAppComponent)
};
