#pragma once

#include "OnlineConfig.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <filesystem>
#include <memory>

// The program's per-user settings: one XML properties file
// ("<application data>/Zarnello Pro/Zarnello Pro.plist"), saved 3000 ms after
// the last change (and by saveIfNeeded), written through a temporary file that
// replaces it only once complete, so a failed save leaves the old file whole.
// A missing or empty file reads as every default. The file is read through the
// project's safe XML reader; one that cannot be read whole is kept beside the
// new one as "<name>.damaged" (the last one only) and every value that could
// be read of it is kept, the rest reading as their defaults. Values are text:
// a boolean true is stored as "1" and false as an empty text; a text of the
// wrong form reads through the framework's conversions ("abc" as the int 0).
class AppSettings : private juce::ChangeListener, private juce::Timer
{
public:
    // Keys of the file and, where read, their defaults.
    static constexpr const char* windowSavedState = "windowSavedState";
    static constexpr const char* lastVersionNumber = "lastVersionNumber";
    static constexpr const char* useImageLocation = "useImageLocation";
    static constexpr const char* showToolTips = "showToolTips";
    static constexpr const char* backgroundColorRed = "backgroundColor.red";
    static constexpr const char* backgroundColorGreen = "backgroundColor.green";
    static constexpr const char* backgroundColorBlue = "backgroundColor.blue";
    static constexpr const char* backgroundColorAlpha = "backgroundColor.alpha";
    static constexpr const char* layerSplitterBarSize = "layerSplitterBarSize";
    static constexpr const char* controlSplitterBarSize = "controlSplitterBarSize";
    static constexpr const char* presetManagerOpened = "PresetManagerOpened";
    static constexpr const char* effectControlComponentOpened = "effectControlComponentOpened";
    static constexpr const char* freshProject = "freshProject";
    static constexpr const char* freshProjectUndoCount = "freshProjectUndoCount";
    static constexpr const char* feshProject = "feshProject";
    static constexpr const char* currentSaveCount = "currentSaveCount_v2";
    static constexpr const char* needsToLoadImagePath = "NeedsToLoadImagePath";
    static constexpr const char* imagePath = "ImagePath";
    // The folder of the last photo opened, where the open dialog starts.
    static constexpr const char* openFolder = "OpenFolder";
    static constexpr const char* lastCategory = "LastCategory";
    static constexpr const char* lastNotifyValue = "lastNotifyValue";
    static constexpr const char* presetFavString = "presetFavString";
    static constexpr const char* shouldCloseImageList = "shouldCloseImageList";
    static constexpr const char* infoWizardShouldOpenPrefix = "SxInfoWizardControllerShouldOpen_";
    static constexpr const char* infoWizardPageSignedUp = "SxInfoWizardPageSignedUp";
    // Whether the news, notifications and sign-up may use the network (default
    // true) and the maker's server they use.
    static constexpr const char* onlineEnabled = OnlineConfig::enabledKey;
    static constexpr const char* onlineServer = OnlineConfig::serverKey;

    // The version this build writes into lastVersionNumber: 1.0.5 as
    // major * 65536 + minor * 256 + patch.
    static constexpr int currentVersionNumber = 65541;

    // Opens the file at path (the user's settings file unless a test names another).
    explicit AppSettings(const std::filesystem::path& path);

    // Where a damaged file at path is kept.
    static std::filesystem::path damagedCopyOf(const std::filesystem::path& path);
    ~AppSettings() override;

    juce::String getWindowSavedState() const;
    int getLastVersionNumber() const;
    bool getUseImageLocation() const;
    bool getShowToolTips() const;
    // The canvas background, (255, 255, 255, 0) by default.
    juce::Colour getBackgroundColour() const;
    double getLayerSplitterBarSize() const;
    double getControlSplitterBarSize() const;
    bool getPresetManagerOpened() const;
    bool getEffectControlComponentOpened() const;
    int getFreshProjectUndoCount() const;
    int getCurrentSaveCount() const;
    juce::String getImagePath() const;
    juce::File getOpenFolder() const;
    int getLastNotifyValue() const;
    juce::String getPresetFavString() const;
    bool getShouldCloseImageList() const;
    bool getInfoWizardShouldOpen(const juce::String& wizardName) const;
    bool getInfoWizardPageSignedUp() const;
    // The online parts' settings, for the product of that name and identifier.
    OnlineConfig getOnlineConfig(const juce::String& productName, const juce::String& bundleIdentifier) const;

    // Sets a value; booleans are stored as "1" or an empty text.
    void set(const juce::String& key, const juce::var& value);
    void setBool(const juce::String& key, bool value);

    // Writes pending changes now; false when the file could not be written.
    bool saveIfNeeded();

    // The file itself, for the parts that keep their own keys in it.
    juce::PropertiesFile& file() { return *properties; }

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void timerCallback() override;

    std::unique_ptr<juce::PropertiesFile> properties;
};
