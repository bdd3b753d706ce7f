/*
 * Builds the configuration of the online parts from the settings and derives request addresses
 * from it.
 */
#include "OnlineConfig.h"

#include "Folders.h"
#include "WebUrls.h"

OnlineConfig OnlineConfig::fromSettings(const juce::PropertySet& settings, const juce::String& productName,
                                        const juce::String& bundleIdentifier)
{
    OnlineConfig config;
    config.server = settings.getValue(serverKey, defaultServer).trim();
    // Paths begin with "/", so a slash left here would be doubled in urlFor. The loop removes
    // repeated ones too.
    while (config.server.endsWithChar('/'))
        config.server = config.server.dropLastCharacters(1);
    // Tested on the trimmed address, the same text that urlFor later puts before the path.
    config.enabled = settings.getBoolValue(enabledKey, true) && WebUrls::isWebUrl(config.server);
    config.productName = productName;
    config.bundleIdentifier = bundleIdentifier;
    config.applicationData = platform::applicationDataFolder();
    return config;
}

juce::String OnlineConfig::urlFor(const juce::String& path) const
{
    return enabled ? server + path : juce::String();
}

juce::String OnlineConfig::host() const
{
    return juce::URL(server).getDomain();
}
