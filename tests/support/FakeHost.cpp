/*
 * Builds the main component and the settings, then takes the application host's place until
 * destruction, so hosts that overlap must end in the reverse order of their making.
 */
#include "FakeHost.h"

namespace testing_support
{
    FakeHost::FakeHost() : previousHost(SxAppHost::getInstance())
    {
        mainComponent.setSize(mainWidth, mainHeight);
        effectColumn.setComponentID("effectControlComponent");
        effectColumn.setBounds(mainWidth - columnWidth, 0, columnWidth, mainHeight);
        mainComponent.addAndMakeVisible(effectColumn);

        juce::PropertiesFile::Options options;
        options.applicationName = "Zarnello Pro";
        options.filenameSuffix = "plist";
        options.storageFormat = juce::PropertiesFile::storeAsXML;
        settings = std::make_unique<juce::PropertiesFile>(
            juce::File(settingsFolder.path().string()).getChildFile("Zarnello Pro.plist"), options);

        // Comes last, so that whoever asks the new host finds its column and settings in place.
        SxAppHost::setInstance(this);
    }

    FakeHost::~FakeHost()
    {
        SxAppHost::setInstance(previousHost);
    }

    void FakeHost::controlChanged(juce::Component* sender)
    {
        // A null sender is recorded as an empty name, so the list still holds one entry per call.
        changedNames.push_back(sender != nullptr ? sender->getName() : juce::String());
    }
} // namespace testing_support
