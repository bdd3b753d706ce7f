/*
 * Keeps the settings in a framework properties object used purely as a value store, while the
 * project's own code reads and writes the file. The constructor fills the store, and the getters
 * read it with their defaults. A changed value travels from the store's change message to a timer,
 * whose callback calls saveIfNeeded, which does all the writing. A damaged file that can't be
 * moved away holds the writing back until endOfStartUp has been called and a value then differs.
 */
#include "AppSettings.h"

#include "SettingsFileReading.h"
#include "SxPropertiesFileWriter.h"

#include <system_error>

namespace
{
    constexpr int millisecondsBeforeSaving = 3000;

    juce::PropertiesFile::Options fileOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Zarnello Pro";
        options.folderName = "Zarnello Pro";
        options.filenameSuffix = "plist";
        options.osxLibrarySubFolder = "Application Support";
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        // Saved here, not by the framework, whose save can put a cut-off file in place.
        options.millisecondsBeforeSaving = -1;
        options.doNotSave = true;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }
} // namespace

AppSettings::AppSettings(const std::filesystem::path& path) : location(juce::String(path.string()))
{
    // The framework's object is made on no file, so that it reads nothing; it gets what the safe reader read.
    // A damaged file is kept aside (the last one only), and what could be read of it goes into the new file
    // at once.
    const SettingsFileReading::Stored stored = SettingsFileReading::read(path);
    properties = std::make_unique<juce::PropertiesFile>(juce::File(), fileOptions());
    // Adding to the array directly sends no change message and sets no unsaved mark, so a normal
    // start writes nothing.
    properties->getAllProperties().addArray(stored.values);
    if (stored.state == SettingsFileReading::State::damaged)
    {
        damagedFileKept = !setDamagedFileAside();
        if (!damagedFileKept)
        {
            // The mark has to be set by hand, as saveIfNeeded returns at once without it.
            properties->setNeedsToBeSaved(true);
            saveIfNeeded();
        }
    }
    properties->addChangeListener(this);
}

bool AppSettings::setDamagedFileAside()
{
    const std::filesystem::path path = location.getFullPathName().toStdString();
    std::error_code error;
    std::filesystem::rename(path, damagedCopyOf(path), error);
    return !error;
}

void AppSettings::endOfStartUp()
{
    valuesAtStartUpEnd = properties->getAllProperties();
}

std::filesystem::path AppSettings::damagedCopyOf(const std::filesystem::path& path)
{
    return std::filesystem::path(path).concat(".damaged");
}

AppSettings::~AppSettings()
{
    properties->removeChangeListener(this);
    saveIfNeeded();
    // The framework's destructor would otherwise retry with its own save.
    properties->setNeedsToBeSaved(false);
}

void AppSettings::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The message arrives after the change, so a save may already have cleared the mark. Starting
    // a running timer restarts it: changes at 0 and 2000 ms give one save at about 5000 ms.
    if (properties->needsToBeSaved())
        startTimer(millisecondsBeforeSaving);
}

void AppSettings::timerCallback()
{
    // The framework's timer repeats, and saveIfNeeded returns before its own stopTimer when
    // nothing is pending.
    stopTimer();
    saveIfNeeded();
}

juce::String AppSettings::getWindowSavedState() const
{
    return properties->getValue(windowSavedState);
}

int AppSettings::getLastVersionNumber() const
{
    return properties->getIntValue(lastVersionNumber, 0);
}

bool AppSettings::getUseImageLocation() const
{
    return properties->getBoolValue(useImageLocation, true);
}

bool AppSettings::getShowToolTips() const
{
    return properties->getBoolValue(showToolTips, true);
}

juce::Colour AppSettings::getBackgroundColour() const
{
    // Clamped before the cast, which would otherwise wrap: a stored 300 gives 255, not 44.
    const auto byte = [this](const char* key, int defaultValue)
    { return uint8_t(juce::jlimit(0, 255, properties->getIntValue(key, defaultValue))); };
    return juce::Colour(byte(backgroundColorRed, 255), byte(backgroundColorGreen, 255), byte(backgroundColorBlue, 255),
                        byte(backgroundColorAlpha, 0));
}

double AppSettings::getLayerSplitterBarSize() const
{
    return properties->getDoubleValue(layerSplitterBarSize, -0.25);
}

double AppSettings::getControlSplitterBarSize() const
{
    return properties->getDoubleValue(controlSplitterBarSize, -0.75);
}

bool AppSettings::getPresetManagerOpened() const
{
    return properties->getBoolValue(presetManagerOpened, true);
}

bool AppSettings::getEffectControlComponentOpened() const
{
    return properties->getBoolValue(effectControlComponentOpened, true);
}

int AppSettings::getFreshProjectUndoCount() const
{
    return properties->getIntValue(freshProjectUndoCount, 0);
}

int AppSettings::getCurrentSaveCount() const
{
    return properties->getIntValue(currentSaveCount, 0);
}

juce::String AppSettings::getImagePath() const
{
    return properties->getValue(imagePath);
}

juce::File AppSettings::getOpenFolder() const
{
    const juce::String folder = properties->getValue(openFolder);
    // A missing, empty or relative text gives the empty File, as a File needs an absolute path.
    return juce::File::isAbsolutePath(folder) ? juce::File(folder) : juce::File();
}

int AppSettings::getLastNotifyValue() const
{
    return properties->getIntValue(lastNotifyValue, 0);
}

juce::String AppSettings::getPresetFavString() const
{
    return properties->getValue(presetFavString);
}

bool AppSettings::getShouldCloseImageList() const
{
    return properties->getBoolValue(shouldCloseImageList, true);
}

bool AppSettings::getInfoWizardShouldOpen(const juce::String& wizardName) const
{
    return properties->getBoolValue(infoWizardShouldOpenPrefix + wizardName, true);
}

OnlineConfig AppSettings::getOnlineConfig(const juce::String& productName, const juce::String& bundleIdentifier) const
{
    return OnlineConfig::fromSettings(*properties, productName, bundleIdentifier);
}

bool AppSettings::getInfoWizardPageSignedUp() const
{
    return properties->getBoolValue(infoWizardPageSignedUp, false);
}

void AppSettings::set(const juce::String& key, const juce::var& value)
{
    properties->setValue(key, value);
}

void AppSettings::setBool(const juce::String& key, bool value)
{
    // A null element is stored as an empty text, not removed. The key therefore still exists and
    // reads as false even where the getter's default is true.
    if (value)
        properties->setValue(key, 1);
    else
        properties->setValue(key, static_cast<const juce::XmlElement*>(nullptr));
}

bool AppSettings::saveIfNeeded()
{
    if (!properties->needsToBeSaved())
        return true;
    stopTimer();
    if (damagedFileKept)
    {
        // Before endOfStartUp there is nothing to compare with, so nothing is written. The
        // comparison is by value: a setting changed and then changed back still leaves the damaged
        // file alone.
        if (!valuesAtStartUpEnd || *valuesAtStartUpEnd == properties->getAllProperties())
            return true;
        setDamagedFileAside();
        damagedFileKept = false;
    }
    // Held over both the write and the clearing of the mark; a change from another thread in
    // between would otherwise count as saved.
    const juce::ScopedLock lock(properties->getLock());
    // On failure the mark stays but the timer is already stopped, so the next try comes with the
    // next change, a direct call or the destructor.
    if (!sx::writePropertiesFile(properties->getAllProperties(), location))
        return false;
    properties->setNeedsToBeSaved(false);
    return true;
}
