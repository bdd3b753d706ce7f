#include "AppSettings.h"

namespace
{
    juce::PropertiesFile::Options fileOptions()
    {
        juce::PropertiesFile::Options options;
        options.applicationName = "Zarnello Pro";
        options.folderName = "Zarnello Pro";
        options.filenameSuffix = "plist";
        options.osxLibrarySubFolder = "Application Support";
        options.commonToAllUsers = false;
        options.ignoreCaseOfKeyNames = false;
        options.millisecondsBeforeSaving = 3000;
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        return options;
    }
} // namespace

AppSettings::AppSettings(const std::filesystem::path& path)
    : properties(std::make_unique<juce::PropertiesFile>(juce::File(juce::String(path.string())), fileOptions()))
{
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
    return juce::Colour(uint8_t(properties->getIntValue(backgroundColorRed, 255)),
                        uint8_t(properties->getIntValue(backgroundColorGreen, 255)),
                        uint8_t(properties->getIntValue(backgroundColorBlue, 255)),
                        uint8_t(properties->getIntValue(backgroundColorAlpha, 0)));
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
    if (value)
        properties->setValue(key, 1);
    else
        properties->setValue(key, static_cast<const juce::XmlElement*>(nullptr));
}

bool AppSettings::saveIfNeeded()
{
    return properties->saveIfNeeded();
}
