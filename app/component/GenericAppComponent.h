#pragma once

#include "AppSettings.h"
#include "HostDetection.h"
#include "ProductInfo.h"
#include "SxAppHost.h"
#include "SxInfoWizardController.h"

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

    ProductAnswers productAnswers { *this };
    WizardAnswers wizardAnswers { *this };
    std::unique_ptr<AppSettings> settings;
    bool useImageLocation = true;
    int lastVersionNumber = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GenericAppComponent)
};
