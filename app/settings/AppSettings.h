#pragma once

#include "OnlineConfig.h"

#include <juce_data_structures/juce_data_structures.h>
#include <juce_graphics/juce_graphics.h>

#include <filesystem>
#include <memory>
#include <optional>

// The program's per-user settings: one XML properties file
// ("<application data>/Zarnello Pro/Zarnello Pro.plist"), saved 3000 ms after
// the last change (and by saveIfNeeded), written through a temporary file that
// replaces it only once complete, so a failed save leaves the old file whole.
// A missing or empty file reads as every default. The file is read through the
// project's safe XML reader alone (the framework's properties object holds the
// values but never reads or writes a file); one that cannot be read whole is
// kept beside the new one as "<name>.damaged" (the last one only) and every
// value that could be read of it is kept, the rest reading as their defaults.
// When the damaged file cannot be set aside (a read-only folder, the name of
// the copy taken), it stays as it is until a setting changes after start-up
// (endOfStartUp); the program's own start-up writes do not replace it. Values are text:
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
    // While a damaged file could not be set aside, nothing is written (and true
    // answered) until a value differs from what it was at the end of start-up;
    // then the file is set aside once more, or replaced when it still cannot be.
    bool saveIfNeeded();

    // The values as start-up left them: from now on a change is the user's.
    void endOfStartUp();

    // Whether the file read at start was damaged and could not be set aside, and
    // still has not been replaced.
    bool keepsDamagedFile() const { return damagedFileKept; }

    // The values, for the parts that keep their own keys in the file.
    juce::PropertiesFile& file() { return *properties; }
    // Where the values are saved.
    juce::File getFile() const { return location; }

private:
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void timerCallback() override;
    bool setDamagedFileAside();

    const juce::File location;
    std::unique_ptr<juce::PropertiesFile> properties;
    bool damagedFileKept = false;
    std::optional<juce::StringPairArray> valuesAtStartUpEnd;
};
