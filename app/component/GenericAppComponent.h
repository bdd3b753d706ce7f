#pragma once

#include "AppSettings.h"
#include "ButtonDispatch.h"
#include "EffectCategories.h"
#include "HostDetection.h"
#include "LayerApplication.h"
#include "PhotoDocument.h"
#include "ProductInfo.h"
#include "ScreenKeys.h"
#include "SxAppHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

class AdjustColumn;
class ColumnSlide;
class CropFlow;
class LayerToolRow;
class MainScreen;
class MainScreenServices;
class NewsService;
class UrlOpenerService;
class OneShotTimers;

// The program's one main component: the main window's content and the
// controller of what the user does. Everything reaches it through
// getInstance; the kit reaches it as its SxAppHost, the imaging code as its
// ProductInfo. It draws with the process default look-and-feel (the main
// look), whatever its window uses. A product derives from it and answers the
// product facts.
// The main window drives the start-up: initialiseSession, then
// buildMainScreen, then (once the window is up) onInitializeComplete.
// Message thread only.
class GenericAppComponent : public juce::Component,
                            public juce::MenuBarModel,
                            public SxAppHost,
                            public SxControlChangedCallback,
                            public juce::Button::Listener,
                            public juce::ComponentListener,
                            public PhotoDocumentOwner,
                            public ScreenActions
{
public:
    GenericAppComponent();
    ~GenericAppComponent() override;

    // The living main component; null when there is none.
    static GenericAppComponent* getInstance();

    // Opens the settings file, keeps "useImageLocation", reads
    // "lastVersionNumber" and writes this build's version number there.
    virtual void initialiseSession();
    // Builds the main screen: top bar, tool row, Adjust column (hidden
    // beyond the right edge), style browser (hidden below the bottom edge),
    // the pan tool current and the toolbar group disabled.
    virtual void buildMainScreen();
    // The work that waits until the window is up: the style browser and the
    // Adjust column open as the settings last left them.
    virtual void onInitializeComplete();

    // Timer ids of the main component's deferred work.
    enum TimerId
    {
        presetTimer = 300,
        focusCanvasTimer = 9000,
    };

    // ---- Product facts
    virtual bool usesLayers() const { return false; }
    virtual bool usesCategories() const { return false; }
    virtual bool offersCrop() const { return true; }
    virtual bool offersCompareButton() const { return true; }
    virtual bool usesToolRow() const { return false; }
    // The largest number of layers above the photo layer; -1: no limit.
    virtual int getMaxLayerCount() const { return -1; }
    // Registers the product's layer prototypes; nothing in the base.
    virtual void registerLayerTypes(EffectCategories& categories) { juce::ignoreUnused(categories); }
    // Writes the product's shipped presets; nothing in the base.
    virtual void installDefaultPresets(bool force) { juce::ignoreUnused(force); }

    // ---- The screen's state
    // The services of the screen (the null ones unless replaced before
    // buildMainScreen).
    void setServices(std::unique_ptr<MainScreenServices> newServices);
    MainScreen* getScreen() const { return screen.get(); }
    PhotoDocument* getDocument() const { return document.get(); }
    EffectCategories& getEffectCategories() { return categories; }
    bool isToolbarEnabled() const { return toolbarEnabled; }
    bool isInToolMode() const { return inToolMode; }
    bool isShowingOriginal() const { return showingOriginal; }
    SxToolItem* getCurrentTool() const { return currentTool; }
    CropFlow* getCropFlow() const { return cropFlow.get(); }
    ColumnSlide* getColumnSlide() const { return columnSlide.get(); }
    OneShotTimers& getTimers() { return *timers; }

    // ---- Main screen operations
    virtual void enableToolbar();
    virtual void disableToolbar();
    virtual void beginToolMode(juce::Component* owner);
    virtual void endToolMode();
    void updateTooltipWindow() override;
    virtual void removeTooltipWindow();
    void closePopup() override { removeTooltipWindow(); }
    // Hands the image to the canvas; nothing until the canvas is there.
    virtual void showImage(SxImageRgbaBytes* image) { juce::ignoreUnused(image); }
    // After a photo was loaded: the toolbar group on, the focus here, the
    // style browser enabled.
    virtual void refreshAfterLoad();
    // The current tool: one at a time; null clears it.
    void currentObjectChanged(SxToolItem* tool) override;
    SxToolItem* getPanTool() override;
    juce::Array<SxToolItem*> getOwnTools() override;

    // ---- Effects
    // Makes effect `index` of the current category the new selected layer.
    virtual Layer* selectEffect(int index, bool notify);
    // Shows the layer's Adjust pages and tools (null: an empty column).
    virtual void showLayerPanels(Layer* layer);
    // The style browser's category choices; the current index changes nothing.
    virtual void categoryChosen(int index, int effectIndex, bool notify);
    virtual void categoryChosenByName(const juce::String& name, int effectIndex, bool notify);
    // Loads the preset file 100 ms later (or at once in tests: timer 300).
    virtual void presetChosen(const juce::File& file);

    // ---- ScreenActions: what the buttons do (empty until their subsystems come)
    void getPhoto() override {}
    void saveImage() override {}
    void undo() override {}
    void redo() override {}
    void applyRandomEffect() override {}
    void randomizeCurrentEffect() override;
    bool offersProductTips() override { return false; }
    void showProductTips() override {}
    void showProductInfo() override {}
    void showProductsPage() override;
    void showNews(juce::Component& newsButton) override;
    bool showColumn() override;
    bool hideColumn() override;
    bool closePreferences() override { return true; }
    bool hasPhoto() override;
    void showOriginal(bool show) override;
    bool isHost(int n) override { return platform::isHost(hostKind, n); }
    void quitWithoutApplying() override;

    // ---- Dispatch, layout and keys
    void controlChanged(juce::Component* sender) override;
    void buttonClicked(juce::Button* button) override;
    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
    void resized() override;
    void paint(juce::Graphics& g) override;
    bool keyPressed(const juce::KeyPress& key) override;
    bool keyStateChanged(bool isKeyDown) override;

    // ---- PhotoDocumentOwner
    void effectSelected(Layer& layer) override;

    juce::String getProductName() override { return "GenericApp"; }
    // The short name that names the resource pack; by default the product name.
    virtual juce::String getAppShortName() { return getProductName(); }
    // The ending of the product's project files, without the dot.
    virtual juce::String getProjectExtension() { return "vxk"; }
    // The running application's name, else the product's.
    juce::String getApplicationName() override;

    // The host that started the program (a HostKind); standalone until host
    // detection says otherwise.
    int getHostKind() const { return hostKind; }
    // Opens a photo, replacing the current work.
    virtual void openImage(const juce::File& file, bool replaceWork) { juce::ignoreUnused(file, replaceWork); }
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

    // The menu bar: no menus yet.
    juce::StringArray getMenuBarNames() override { return {}; }
    juce::PopupMenu getMenuForIndex(int, const juce::String&) override { return {}; }
    void menuItemSelected(int, int) override {}

protected:
    void setToolbarEnabled(bool enabled) override;
    // Opens a web page through the screen's link opener.
    void openURL(const juce::String& url);

    int hostKind = HostKind::standalone;

private:
    // The layers' questions, answered from this component.
    class LayerAnswers : public LayerApplication
    {
    public:
        explicit LayerAnswers(GenericAppComponent& owner) : owner(owner) {}
        int getMaxLayerCount() const override { return owner.getMaxLayerCount(); }
        bool usesToolRow() const override { return owner.usesToolRow(); }
        LayerTool* getCurrentTool() override { return dynamic_cast<LayerTool*>(owner.currentTool); }
        void clearCurrentTool() override { owner.currentTool = nullptr; }
        LayerCallback* getLayerCallback() override { return owner.document.get(); }
        std::unique_ptr<LayerPanel> createTabPage(bool showsScrollBar) override;

    private:
        GenericAppComponent& owner;
    };

    // The keys' questions, answered from this component.
    class KeyAnswers : public ScreenKeys::Target
    {
    public:
        explicit KeyAnswers(GenericAppComponent& owner) : owner(owner) {}
        bool hasImageOnCanvas() override { return owner.hasPhoto(); }
        bool isToolbarEnabled() override { return owner.toolbarEnabled; }
        bool isInToolMode() override { return owner.inToolMode; }
        bool isRenderInProgress() override { return owner.renderInProgress; }
        bool isStyleBrowserHidden() override;
        bool isColumnHidden() override;
        void showStyleBrowser() override;
        void hideStyleBrowser() override;
        void showColumn() override { owner.showColumn(); }
        void hideColumn() override { owner.hideColumn(); }
        bool layerKeyPressed(const juce::KeyPress& key) override;
        bool layerKeyStateChanged(bool isKeyDown) override;
        bool toolKeyPressed(const juce::KeyPress&) override { return false; }
        bool toolKeyStateChanged(bool) override { return false; }
        bool beginSpacePan() override;
        bool endSpacePan() override;

    private:
        GenericAppComponent& owner;
        SxToolItem* toolBeforeSpacePan = nullptr;
    };

    void loadPendingPreset();
    void afterCrop();
    Layer* getCurrentLayer() const;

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

    ProductAnswers productAnswers { *this };
    LayerAnswers layerAnswers { *this };
    std::unique_ptr<AppSettings> settings;
    bool useImageLocation = true;
    int lastVersionNumber = 0;

    EffectCategories categories;
    std::unique_ptr<PhotoDocument> document;
    std::unique_ptr<MainScreenServices> services;
    std::unique_ptr<UrlOpenerService> urlOpener;
    std::unique_ptr<NewsService> newsService;
    std::unique_ptr<LayerToolRow> toolRow;
    std::unique_ptr<OneShotTimers> timers;
    std::unique_ptr<MainScreen> screen;
    std::unique_ptr<ColumnSlide> columnSlide;
    std::unique_ptr<AdjustColumn> adjustColumn;
    std::unique_ptr<CropFlow> cropFlow;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    KeyAnswers keyAnswers { *this };
    ScreenKeys keys { keyAnswers };

    bool toolbarEnabled = false;
    bool inToolMode = false;
    juce::Component* toolModeOwner = nullptr;
    bool showingOriginal = false;
    bool renderInProgress = false;
    SxToolItem* currentTool = nullptr;
    juce::File pendingPresetPath;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericAppComponent)
};
