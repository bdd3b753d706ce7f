#pragma once

#include "AppSettings.h"
#include "HostDetection.h"
#include "ProductInfo.h"
#include "SxAppHost.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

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
                            public SxControlChangedCallback
{
public:
    GenericAppComponent();
    ~GenericAppComponent() override;

    // The living main component; null when there is none.
    static GenericAppComponent* getInstance();

    // Opens the settings file, keeps "useImageLocation", reads
    // "lastVersionNumber" and writes this build's version number there.
    virtual void initialiseSession();
    // Builds the main screen.
    virtual void buildMainScreen() {}
    // The work that waits until the window is up.
    virtual void onInitializeComplete() {}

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
    // platform::isHost on the host kind: 1 any host, 0 standalone.
    bool isHost(int n) const { return platform::isHost(hostKind, n); }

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
    int hostKind = HostKind::standalone;

private:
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
    std::unique_ptr<AppSettings> settings;
    bool useImageLocation = true;
    int lastVersionNumber = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericAppComponent)
};
