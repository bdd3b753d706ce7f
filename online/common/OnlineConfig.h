#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <filesystem>

// What the online parts need to know of the program: whether they may ask the
// network at all, the maker's server, the product's names and the user's
// application-data folder (platform::applicationDataFolder(), so tests move
// it with XDG_CONFIG_HOME).
struct OnlineConfig
{
    // Settings keys and their defaults. The default server lies under a
    // reserved name, so an unconfigured build sends nothing anywhere real.
    static constexpr const char* enabledKey = "onlineEnabled";
    static constexpr const char* serverKey = "onlineServer";
    static constexpr const char* defaultServer = "https://www.zarnello.example";

    bool enabled = true;
    // The server's base address, without a trailing "/".
    juce::String server = defaultServer;
    // The display name: the folder of the caches and the newsletter message.
    juce::String productName;
    // What the news and notification filters compare their tokens with.
    juce::String bundleIdentifier;
    std::filesystem::path applicationData;

    // The two settings as the file holds them (a server that is no web
    // address turns the online parts off), the rest as given.
    static OnlineConfig fromSettings(const juce::PropertySet& settings, const juce::String& productName,
                                     const juce::String& bundleIdentifier);

    // The server's address followed by the path (which starts with "/"); empty
    // when the online parts are off, so that nothing is requested.
    juce::String urlFor(const juce::String& path) const;
    // The server's host name, without scheme, port or path.
    juce::String host() const;
};
