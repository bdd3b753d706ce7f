#pragma once

#include <juce_core/juce_core.h>

// What counts as a web address for the online parts: every address they fetch
// or open, and every address that the maker's server hands them, must pass.
namespace WebUrls
{
    // An absolute "http://" or "https://" address (scheme in any letter case)
    // with a host, no control characters, no blanks, and none of the
    // characters a shell or an argument list could misread: quotes, backticks,
    // "$", backslash.
    bool isWebUrl(const juce::String& url);

    // The text when it is a web address, else the empty text.
    juce::String webUrlOrEmpty(const juce::String& url);

    // Where a redirect from `current` to `location` leads: `location` itself
    // when it is absolute, or the same scheme and host with location's path
    // when it starts with a single "/". Empty for anything else.
    juce::String resolveRedirect(const juce::String& current, const juce::String& location);
} // namespace WebUrls
