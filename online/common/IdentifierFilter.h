#pragma once

#include <juce_core/juce_core.h>

// The product filter of news items and notifications: a comma-separated token
// list (split at every ",", no quoting, so consecutive and trailing commas give
// empty tokens) matches a bundle identifier when any token, trimmed and
// lower-cased, is empty or occurs inside the trimmed, lower-cased identifier.
namespace IdentifierFilter
{
    juce::StringArray tokens(const juce::String& list);
    bool anyTokenMatches(const juce::StringArray& tokens, const juce::String& identifier);
    bool matches(const juce::String& list, const juce::String& identifier);
} // namespace IdentifierFilter
